#!/usr/bin/python3
"""Sets the goals of the level table from what paced players score over several nights.

    taskset -c 2-7 /usr/bin/python3 -m tools.levels.calibrate DATACHECK [-j JOBS] [--rounds R]
    python3 -m tools.levels.calibrate DATACHECK [-j JOBS] --table
    python3 -m tools.levels.calibrate DATACHECK [-j JOBS] --levels N,N,... [--nights K]
    python3 -m tools.levels.calibrate --check

DATACHECK is the built data check (build/<yours>/tests/datacheck). A paced player makes one
click every so many ms of game time, in the order a person clicks (datacheck --pace MS), and
its score holds everything the game pays, the chain bonus too. A night's arrivals and wishes
are random: one pace scores about a fifth more or less from night to night, so every level is
played on NIGHTS repeatable nights (datacheck --seed 1, 2, ...) and the thresholds are set from
the spread of those nights, not from one:

- each threshold is reached at its pace (goal 3 s a click, or the level table's slower goal
  pace on the first levels, expert 2 s, master 1.3 s) on all nights but the poorest one, with a margin (REACH below the second-poorest night); the goal
  asks the curve's share of that reach (curve(): 70 % on the first night rising to 90 % on the
  last beach night, 93 % on the mountain, 95 % on the ship), so the goal pace's score over the
  goal falls gently over the levels and sits lowest on the mountain and the ship;
- where the nights leave room, it lies above what the next slower pace (twice the goal pace
  for the goal, 3 s for expert, 2 s for master) scores on all nights but its best one (MISS above the
  second-best), in the middle between the two in ratio, so that neighbouring paces are one
  grade apart;
- the goals never fall from one level to the next (neighbours that would are pooled, and a
  lower later level pulls the earlier ones down, each level kept within its own reach).

The chain bonus is a share of the shown target, so a score depends on the thresholds it is
measured against: ROUNDS rounds (--rounds R) play every level with the thresholds of the round
before and set new ones. A last night set is played with the thresholds found; a threshold missed at its
pace on more than one night is lowered to that set's reach and its level played again (at most
REPAIRS times). The table (level, the median score at each pace, goal, expert, master, the grade
most nights reach at each pace, 0 failed .. 3 master, the median share of the guests served at
each pace, the tips' share of the score at the goal pace and the digest of the files its
nights were played from, tools/levels/pace_inputs.py) is printed and written to
tools/levels/paces.tsv; the goals go into tools/levels/levels.tsv (its goal, expert and master
columns only) and the level files are made again (make_levels.py). `datacheck --aims` holds
the committed goals against the same nights. Levels run in parallel processes, JOBS of them
(default: the processors this process may use).

--table plays the committed data with its goals as they are and writes only the pace table
(the data check's PacedLevelData test plays sample levels again and holds their rows to it);
--levels plays only the levels named, on K nights (default NIGHTS), and prints their rows,
writing nothing: a quick look while tuning the data. --check plays nothing: it fails unless
every row of the committed pace table was played from today's files and holds the level
table's goals."""

import argparse
import collections
import math
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from tools.levels import pace_inputs

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "tools", "levels", "levels.tsv")
PACES_TABLE = os.path.join(ROOT, "tools", "levels", "paces.tsv")
DATA = os.path.join(ROOT, "data")
LEVELS = list(range(1, 58))
# The pace (ms a click) each threshold is set for (goal, expert, master), and the slower pace
# it should stay out of reach of; a level's goal may be set for a slower pace of its own (the
# table's goal pace column, goal_pace()), the next slower then twice that.
AIMS = (3000, 2000, 1300)
SLOWER = (6000, 3000, 2000)
PACES = (1300, 2000, 3000, 6000)
# Nights a level and pace are played on: the seeds 1..NIGHTS (as datacheck --aims plays them).
NIGHTS = 6
REACH = 0.96
MISS = 1.04
ROUNDS = 2
REPAIRS = 2
# The smallest step between goal, expert and master.
GAP = 1.15
# The goal curve, all its fractions here: (level, the share of the goal pace's reach its goal
# asks); the beach levels rise in a line from the first to the last beach level, the mountain's
# and the ship's levels (from the level named on) ask one share each.
CURVE = {"first": (1, 0.70), "last beach": (46, 0.90), "mountain": (47, 0.93), "ship": (55, 0.95)}
NOTE = re.compile(r"screen/game/level\.(\d+)\.xml: paced play at (\d+) ms scored (\d+) "
                  r"\(cash \d+, tips (\d+), chains (\d+); goal (\d+), expert (\d+), master (\d+)\), grade (\d), "
                  r"(\d+) clients, (\d+) lost")


# What one paced night gave: its score, grade, the share of its guests served and the tips'
# share of its score, both in whole percent (rounded down).
Night = collections.namedtuple("Night", "score grade served tips")


def served_share(clients, lost):
    return max(0, 100 * (clients - lost) // clients) if clients > 0 else 100


def tips_share(tips, score):
    return 100 * tips // score if score > 0 else 0


def curve(n):
    """The share of the goal pace's reach a level's goal asks: a little more level by level as
    the player learns (so the score over the goal falls gently), more on the mountain and the
    ship than on any beach night (CURVE)."""
    if n >= CURVE["ship"][0]:
        return CURVE["ship"][1]
    if n >= CURVE["mountain"][0]:
        return CURVE["mountain"][1]
    (n0, first), (n1, last) = CURVE["first"], CURVE["last beach"]
    return first + (last - first) * (n - n0) / (n1 - n0)


_GOAL_PACES = {}


def goal_pace(n):
    """The pace level n's goal is set for: the level table's goal pace column (3 s without)."""
    if not _GOAL_PACES:
        for line in open(TABLE, encoding="utf-8"):
            if line.startswith("#") or not line.strip():
                continue
            c = line.rstrip("\n").split("\t")
            _GOAL_PACES[int(c[0])] = int(c[23]) if len(c) > 23 and c[23] else AIMS[0]
    return _GOAL_PACES.get(n, AIMS[0])


def aim(n, k):
    """The pace threshold k of level n is set for."""
    return goal_pace(n) if k == 0 else AIMS[k]


def slower(n, k):
    """The slower pace threshold k of level n stays out of reach of."""
    return 2 * goal_pace(n) if k == 0 else SLOWER[k]


def paces_of(n):
    """Every pace level n is played at: the table's paces and its own goal pace's two."""
    return sorted(set(PACES) | {aim(n, 0), slower(n, 0)})


def rounded(x):
    step = 10 if x < 2000 else 50 if x < 20000 else 100
    return max(step, int(x // step) * step)


def play(datacheck, jobs, levels=LEVELS):
    """{(level, pace): [(score, grade) of night 1, night 2, ...]}; one data check process plays
    a share of the levels at one pace and seed."""
    work = []
    chunks = max(1, (2 * jobs) // (len(PACES) * NIGHTS) + 1)
    for p in sorted({p for n in levels for p in paces_of(n)}):
        at = [n for n in levels if p in paces_of(n)]
        size = -(-len(at) // chunks)
        for seed in range(1, NIGHTS + 1):
            for i in range(0, len(at), size):
                work.append((p, seed, at[i:i + size]))

    def one(item):
        pace, seed, part = item
        files = [os.path.join(DATA, "screen", "game", "level.%d.xml" % n) for n in part]
        out = subprocess.run([datacheck, "--data", DATA, "-v", "--pace", str(pace), "--seed", str(seed)] + files,
                             capture_output=True, text=True).stdout
        got = []
        for m in NOTE.finditer(out):
            score, tips, clients, lost = int(m.group(3)), int(m.group(4)), int(m.group(10)), int(m.group(11))
            got.append(((int(m.group(1)), pace), seed,
                         Night(score, int(m.group(9)), served_share(clients, lost), tips_share(tips, score))))
        if len(got) != len(part):
            sys.exit("the data check played %d of %d levels at %d ms:\n%s" % (len(got), len(part), pace, out))
        return got

    nights = {}
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for got in pool.map(one, work):
            for key, seed, night in got:
                nights.setdefault(key, []).append((seed, night))
    return {key: [night for _, night in sorted(all_)] for key, all_ in nights.items()}


def reach(results, n, k):
    """The highest threshold k that its pace reaches on all nights of level n but the poorest."""
    scores = sorted(night.score for night in results[(n, aim(n, k))])
    return scores[1 if len(scores) > 2 else 0] * REACH


def miss(results, n, k):
    """The lowest threshold k that the next slower pace misses on all nights but its best."""
    scores = sorted(night.score for night in results[(n, slower(n, k))])
    return scores[-2 if len(scores) > 2 else -1] * MISS


def monotone(values, caps):
    """Never falling along the levels: pooled neighbours where one falls, then each value held
    at or below its own cap and at or below every later one."""
    blocks = []
    for v in values:
        blocks.append([v, 1])
        while len(blocks) > 1 and blocks[-2][0] > blocks[-1][0]:
            v2, w2 = blocks.pop()
            v1, w1 = blocks.pop()
            blocks.append([(v1 * w1 + v2 * w2) / (w1 + w2), w1 + w2])
    out = [v for v, w in blocks for _ in range(w)]
    out = [min(v, c) for v, c in zip(out, caps)]
    for i in range(len(out) - 2, -1, -1):
        out[i] = min(out[i], out[i + 1])
    return out


def thresholds(results):
    """New (goal, expert, master) per level from the nights played."""
    new = {}
    for n in LEVELS:
        t = []
        for k in range(3):
            r, m = reach(results, n, k), miss(results, n, k)
            if k == 0:
                # The goal: the curve's share of the reach, kept above what the next slower
                # pace scores where the nights leave room.
                t.append(max(r * curve(n), m) if m < r else r)
            else:
                t.append(math.sqrt(r * m) if m < r else r)
        new[n] = t
    goals = monotone([new[n][0] for n in LEVELS], [reach(results, n, 0) for n in LEVELS])
    for n, g in zip(LEVELS, goals):
        new[n][0] = g
    for n in LEVELS:
        goal, expert, master = new[n]
        # Expert and master a step above the threshold below, where their pace leaves room.
        expert = max(expert, min(goal * GAP, reach(results, n, 1)))
        master = max(master, min(expert * GAP, reach(results, n, 2)))
        new[n] = [rounded(goal), rounded(expert), rounded(master)]
        if new[n][1] <= new[n][0]:
            new[n][1] = new[n][0] + 10
        if new[n][2] <= new[n][1]:
            new[n][2] = new[n][1] + 10
    return new


def read_table():
    lines = open(TABLE, encoding="utf-8").read().split("\n")
    goals = {}
    for line in lines:
        if line.startswith("#") or not line.strip():
            continue
        c = line.split("\t")
        goals[int(c[0])] = [int(c[5]), int(c[6]), int(c[7])]
    return lines, goals


def write_table(lines, goals):
    out = []
    for line in lines:
        if line.startswith("#") or not line.strip():
            out.append(line)
            continue
        c = line.split("\t")
        c[5], c[6], c[7] = (str(v) for v in goals[int(c[0])])
        out.append("\t".join(c))
    open(TABLE, "w", encoding="utf-8").write("\n".join(out))
    subprocess.run(["/usr/bin/python3", "-m", "tools.levels.make_levels"], cwd=ROOT, check=True)


def most(grades):
    """The grade most nights reach (at least half of them and one more)."""
    g = sorted(grades)
    return g[(len(g) - 1) // 2]


def median(scores):
    s = sorted(scores)
    return (s[(len(s) - 1) // 2] + s[len(s) // 2]) / 2


HEADER = (["level"] + ["score_%d" % p for p in PACES] + ["goal", "expert", "master"] +
          ["grade_%d" % p for p in PACES] + ["served_%d" % p for p in PACES] + ["tips_%d" % AIMS[0]] +
          ["goal_pace", "score_goal_pace", "grade_goal_pace", "served_goal_pace"] + ["inputs"])


def row_of(results, n, goals):
    """A level's line of the pace table: the median score at each pace, the goals, the grade
    most nights reach, the median served share (percent) at each pace, the median tips share of
    the score at the goal pace, and the digest of the files its nights were played from (taken
    once the nights are played, from the files as they are written)."""
    at = lambda p: results[(n, p)]
    g = aim(n, 0)
    return ([n] + [median([x.score for x in at(p)]) for p in PACES] + list(goals) +
            [most([x.grade for x in at(p)]) for p in PACES] +
            [median([x.served for x in at(p)]) for p in PACES] + [median([x.tips for x in at(AIMS[0])])] +
            [g, median([x.score for x in at(g)]), most([x.grade for x in at(g)]),
             median([x.served for x in at(g)])] +
            [pace_inputs.digest(n)])


def write_paces(results, goals, levels=LEVELS):
    """Writes tools/levels/paces.tsv from the nights played; answers its table's text."""
    rows = ["\t".join(HEADER)] + ["\t".join(str(v) for v in row_of(results, n, goals[n])) for n in levels]
    text = "\n".join(rows) + "\n"
    with open(PACES_TABLE, "w", encoding="utf-8") as f:
        f.write("# Paced players over the level table (tools/levels/calibrate.py), %d nights a level and pace\n"
                "# (seeds 1..%d): the median score of one click every MS ms (score_MS), the goals set from\n"
                "# them, the grade most nights reach at each pace (0 failed, 1 goal, 2 expert, 3 master), the\n"
                "# median share of the guests served (served_MS, percent), the tips' median share of the\n"
                "# score at 3 s (tips_%d, percent), the level's goal pace with its median score, grade and\n"
                "# served share there (goal_pace, score_goal_pace, grade_goal_pace, served_goal_pace) and\n"
                "# the digest of the files the row's nights were played from (inputs,\n"
                "# tools/levels/pace_inputs.py).\n" % (NIGHTS, NIGHTS, AIMS[0]))
        f.write(text)
    return text


def off_aims(results):
    misses = []
    for n in LEVELS:
        for k in range(3):
            p = aim(n, k)
            missed = sum(1 for x in results[(n, p)] if x.grade < k + 1)
            if missed > 1:
                misses.append("level %d: the %s is missed at %d ms on %d of %d nights"
                              % (n, ("goal", "expert", "master")[k], p, missed, NIGHTS))
            slow = sum(1 for x in results[(n, slower(n, k))] if x.grade >= k + 1)
            if 2 * slow > NIGHTS:
                misses.append("level %d: the %s is reached at %d ms on %d of %d nights"
                              % (n, ("goal", "expert", "master")[k], slower(n, k), slow, NIGHTS))
    return misses


def read_paces(paces_table=PACES_TABLE):
    """The pace table's header (its column names) and its rows by level, each a dict of its
    columns."""
    rows = {}
    with open(paces_table, encoding="utf-8") as f:
        header = None
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            if header is None:
                header = cells
                continue
            rows[int(cells[0])] = dict(zip(header, cells))
    return header, rows


def check(paces_table=PACES_TABLE):
    """--check: the pace table as the calibration leaves it, without playing a night: a row for
    every level, each played from today's files (its digest, pace_inputs.py) and holding the
    level table's goals. Answers the exit status, naming each stale row."""
    _, goals = read_table()
    header, rows = read_paces(paces_table)
    found = []
    if header != HEADER:
        found.append("its columns are not the calibration's")
    for n in LEVELS:
        row = rows.get(n)
        if row is None:
            found.append("level %d has no row" % n)
            continue
        if row.get("inputs") != pace_inputs.digest(n):
            found.append("level %d's row was not played from today's files" % n)
        if [row.get(k) for k in ("goal", "expert", "master")] != [str(v) for v in goals.get(n, ())]:
            found.append("level %d's goals differ from the level table's" % n)
    found += ["level %d is not in the level table" % n for n in sorted(set(rows) - set(LEVELS))]
    for line in found:
        print("calibrate --check: %s: %s" % (paces_table, line), file=sys.stderr)
    if found:
        print("calibrate --check: run the calibration (--table to keep the goals)", file=sys.stderr)
        return 1
    print("calibrate --check: every row of the pace table was played from today's files")
    return 0


def arguments(argv):
    ap = argparse.ArgumentParser(prog="calibrate", description=__doc__.split("\n")[0])
    ap.add_argument("datacheck", nargs="?", help="the built data check (build/<yours>/tests/datacheck)")
    ap.add_argument("-j", dest="jobs", type=lambda v: max(1, int(v)), default=len(os.sched_getaffinity(0)))
    ap.add_argument("--rounds", type=lambda v: max(1, int(v)), default=ROUNDS)
    ap.add_argument("--table", action="store_true", help="write only the pace table, the goals kept")
    ap.add_argument("--levels", type=lambda v: [int(x) for x in v.split(",")],
                    help="play only these levels (N,N,...) and print their rows")
    ap.add_argument("--nights", type=lambda v: max(1, int(v)), help="nights a level with --levels")
    ap.add_argument("--check", "--verify", dest="check", action="store_true",
                    help="check the committed pace table against today's files, playing nothing")
    args = ap.parse_args(argv)
    if not args.check and not args.datacheck:
        ap.error("DATACHECK is needed")
    return args


def main():
    args = arguments(sys.argv[1:])
    if args.check:
        sys.exit(check())
    datacheck = os.path.abspath(args.datacheck)
    jobs = args.jobs
    rounds = args.rounds
    if not os.access(datacheck, os.X_OK):
        sys.exit("not a program: " + datacheck)
    lines, goals = read_table()
    if args.levels:
        # A sample while tuning: the levels named, played with the table's goals, only printed.
        global NIGHTS
        if args.nights:
            NIGHTS = args.nights
        sample = args.levels
        results = play(datacheck, jobs, levels=sample)
        print("\t".join(HEADER))
        for n in sample:
            print("\t".join(str(v) for v in row_of(results, n, goals[n])))
        return
    if args.table:
        # The pace table of the committed data, its goals kept.
        results = play(datacheck, jobs)
        print(write_paces(results, goals), end="")
        misses = off_aims(results)
        for m in misses:
            print("off its aim: " + m)
        print("%d levels, %d thresholds off their aims" % (len(LEVELS), len(misses)))
        return
    # The rounds start from the table's goals, made to keep the level tool's curve rules
    # (never falling) so that its level files can be made.
    top = [0, 0, 0]
    for n in LEVELS:
        top = [max(a, b) for a, b in zip(top, goals[n])]
        goals[n] = list(top)
    write_table(lines, goals)
    for r in range(rounds):
        results = play(datacheck, jobs)
        goals = thresholds(results)
        write_table(lines, goals)
        lines, goals = read_table()
        print("round %d of %d done" % (r + 1, rounds), file=sys.stderr)
    results = play(datacheck, jobs)
    # A threshold its pace missed on more than one night of the last set is lowered to that
    # set's reach (the goals before it with it, so the curve never falls) and its level played
    # again.
    for _ in range(REPAIRS):
        short = [(n, k) for n in LEVELS for k in range(3)
                 if sum(1 for night in results[(n, aim(n, k))] if night.grade < k + 1) > 1]
        if not short:
            break
        before = {n: list(t) for n, t in goals.items()}
        for n, k in short:
            goals[n][k] = min(goals[n][k], rounded(reach(results, n, k)))
        for i in range(len(LEVELS) - 2, -1, -1):
            goals[LEVELS[i]][0] = min(goals[LEVELS[i]][0], goals[LEVELS[i + 1]][0])
        for n in LEVELS:
            goals[n][1] = max(goals[n][1], goals[n][0] + 10)
            goals[n][2] = max(goals[n][2], goals[n][1] + 10)
        changed = [n for n in LEVELS if goals[n] != before[n]]
        print("lowered %s on levels %s" % ([(n, ("goal", "expert", "master")[k]) for n, k in short], changed),
              file=sys.stderr)
        write_table(lines, goals)
        lines, goals = read_table()
        results.update(play(datacheck, jobs, levels=changed))
    text = write_paces(results, goals)
    print(text, end="")
    misses = off_aims(results)
    for m in misses:
        print("off its aim: " + m)
    print("%d levels, %d thresholds off their aims" % (len(LEVELS), len(misses)))


if __name__ == "__main__":
    main()
