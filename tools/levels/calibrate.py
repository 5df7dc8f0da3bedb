#!/usr/bin/python3
"""Sets the goals of the level table from what paced players score.

    taskset -c 2-7 /usr/bin/python3 -m tools.levels.calibrate DATACHECK [-j JOBS]

DATACHECK is the built data check (build/<yours>/tests/datacheck). A paced player makes one
click every so many ms of game time, in the order a person clicks (datacheck --pace MS), and
its score holds everything the game pays, the chain bonus too. Goal, expert and master of every
level are set near what one click per 3 s, 2 s and 1.3 s earn, so a first-time player reaches
the goal, a good one expert, a fast one master, and neighbouring paces differ by one grade.

The chain bonus is a share of the shown target (goal, then expert, then master), so a score
depends on the goals it is measured against: each round plays every level at the three paces
with the goals of the round before and solves score = base + chains x (new goal / old goal) for
the new goal. After the rounds the levels are played once more at every pace of the table, with
the goals set, and the table is printed and written to tools/levels/paces.tsv (level, score at
each pace, goal, expert, master, grade reached at each pace); the goals go into
tools/levels/levels.tsv and the level files are made again (make_levels.py). A threshold that
a pace still fell short of on that last night is lowered below its score and the levels it
changed are played again (at most REPAIRS times); what stays short is printed.

The curve: the goals never fall from one level to the next over all 57 levels (neighbours
that would are pooled; a level is never asked more than CAP of its own paced score, and a
lower later level pulls the earlier ones down, so every level stays passable at its pace),
expert and master likewise. Mountain and ship levels ask for a larger share of the
paced scores (harder by design) but still below them. Levels run in parallel processes, JOBS
of them (default: the processors this process may use)."""

import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "tools", "levels", "levels.tsv")
PACES_TABLE = os.path.join(ROOT, "tools", "levels", "paces.tsv")
DATA = os.path.join(ROOT, "data")
LEVELS = list(range(1, 58))
# The pace (ms a click) each threshold is set from: goal, expert, master.
AIMS = (3000, 2000, 1300)
# Paces of the printed table: the three above and one on either side.
PACES = (1000, 1300, 2000, 3000, 4000)
# Shares of the mean paced score a threshold asks for: basic, mountain and ship levels. Well
# below 1: the nights of one pace differ (wishes and arrivals are random) by about a fifth, and
# a pace must keep its grade on a poor night too.
# The goal pace, the slowest, differs most from night to night and asks the smallest share.
SHARES = {"basic": (0.55, 0.65, 0.65), "mountain": (0.62, 0.72, 0.72), "ship": (0.62, 0.72, 0.72)}
ROUNDS = 2
# Nights played per level and pace in the last round: their mean evens out a night's luck.
SAMPLES = 2
# A threshold stays at or below this share of its own level's mean paced score, however the
# curve around it runs.
CAP = 0.85
# Times a threshold a pace fell short of on the last night is lowered and its levels replayed.
REPAIRS = 2
# The smallest step between goal, expert and master.
GAP = 1.15
NOTE = re.compile(r"screen/game/level\.(\d+)\.xml: paced play at (\d+) ms scored (\d+) "
                  r"\(cash \d+, tips \d+, chains (\d+); goal (\d+), expert (\d+), master (\d+)\), grade (\d)")


def group(n):
    return "basic" if n <= 46 else "mountain" if n <= 54 else "ship"


def rounded(x):
    step = 10 if x < 2000 else 50 if x < 20000 else 100
    return max(step, int(x // step) * step)


def play(datacheck, paces, jobs, samples=1, levels=LEVELS):
    """{(level, pace): (score, chains, [goal, expert, master] played against, grade)}, the
    means of `samples` nights; one data check process plays a share of the levels at one pace
    (starting a process costs about as much as playing three levels)."""
    runs = [(p, n) for p in paces for _ in range(samples) for n in levels]
    items = max(1, 2 * jobs)
    size = -(-len(runs) // items)
    work = []
    for i in range(0, len(runs), size):
        part = runs[i:i + size]
        for p in sorted({p for p, _ in part}):
            work.append((p, [n for q, n in part if q == p]))

    def one(item):
        pace, levels = item
        files = [os.path.join(DATA, "screen", "game", "level.%d.xml" % n) for n in levels]
        out = subprocess.run([datacheck, "--data", DATA, "-v", "--pace", str(pace)] + files,
                             capture_output=True, text=True).stdout
        got = []
        for m in NOTE.finditer(out):
            n, p, score, chains = (int(m.group(i)) for i in range(1, 5))
            got.append(((n, p), (score, chains, [int(m.group(i)) for i in (5, 6, 7)], int(m.group(8)))))
        if len(got) != len(levels):
            sys.exit("the data check played %d of %d levels at %d ms:\n%s" % (len(got), len(levels), pace, out))
        return got

    nights = {}
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for got in pool.map(one, work):
            for key, night in got:
                nights.setdefault(key, []).append(night)
    results = {}
    for key, all_ in nights.items():
        k = len(all_)
        results[key] = (sum(x[0] for x in all_) / k, sum(x[1] for x in all_) / k, all_[0][2],
                        min(x[3] for x in all_))
    return results


def solve(score, chains, old):
    """The threshold that is SHARE of the score it is measured against: the chain bonus grows
    with the threshold, the rest of the score does not."""
    return lambda share: share * (score - chains) / max(0.3, 1.0 - share * chains / max(1, old))


def monotone(values, caps):
    """Never falling along the group: pooled neighbours where one falls, then each value held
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


def thresholds(results, old):
    """New (goal, expert, master) per level from the paced runs."""
    wanted = {}
    for n in LEVELS:
        wanted[n] = []
        for k, pace in enumerate(AIMS):
            score, chains, measured, _ = results[(n, pace)]
            wanted[n].append(solve(score, chains, measured[k])(SHARES[group(n)][k]))
    new = {n: [0, 0, 0] for n in LEVELS}
    for k in range(3):
        wish = [wanted[n][k] for n in LEVELS]
        caps = [wanted[n][k] / SHARES[group(n)][k] * CAP for n in LEVELS]
        for n, v in zip(LEVELS, monotone(wish, caps)):
            new[n][k] = v
    for n in LEVELS:
        goal, expert, master = new[n]
        s3, s2, s13 = (results[(n, p)][0] for p in AIMS)
        # Neighbouring paces one grade apart: the goal pace stays short of expert and the
        # expert pace short of master where the scores leave room for it.
        expert = max(expert, goal * GAP, min(s3 * 1.4, s2 * CAP))
        master = max(master, expert * GAP, min(s2 * 1.4, s13 * CAP))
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


def grade(score, t):
    return 3 if score >= t[2] else 2 if score >= t[1] else 1 if score >= t[0] else 0


def raise_cliffs(results, goals):
    """Raises expert where the goal pace reaches it and master where the expert pace does, when
    the faster pace keeps a margin over the raised value on that level and every later one;
    answers the levels changed."""
    changed = set()
    for k in (1, 2):
        slow, fast = AIMS[k - 1], AIMS[k]
        for i, n in enumerate(LEVELS):
            if results[(n, slow)][0] < goals[n][k]:
                continue
            target = rounded(results[(n, slow)][0] * GAP) + 10
            later = [m for m in LEVELS[i:] if goals[m][k] < target]
            if any(results[(m, fast)][0] * 0.9 < target for m in later):
                continue
            # A raised expert lifts master with it: the master pace must still reach that.
            if k == 1 and any(results[(m, AIMS[2])][0] * 0.9 < max(target + 10, goals[m][2]) for m in later):
                continue
            for m in later:
                if goals[m][k] < target:
                    goals[m][k] = target
                    changed.add(m)
            for m in later:
                goals[m][2] = max(goals[m][2], goals[m][1] + 10)
    return sorted(changed)


def main():
    args = sys.argv[1:]
    if not args or args[0] in ("-h", "--help"):
        sys.exit(__doc__)
    datacheck = os.path.abspath(args[0])
    jobs = len(os.sched_getaffinity(0))
    if "-j" in args:
        jobs = max(1, int(args[args.index("-j") + 1]))
    if not os.access(datacheck, os.X_OK):
        sys.exit("not a program: " + datacheck)
    lines, goals = read_table()
    # The rounds start from the table's goals, made to keep the level tool's curve rules
    # (never falling) so that its level files can be made.
    top = [0, 0, 0]
    for n in LEVELS:
        top = [max(a, b) for a, b in zip(top, goals[n])]
        goals[n] = list(top)
    write_table(lines, goals)
    for r in range(ROUNDS):
        results = play(datacheck, AIMS, jobs, SAMPLES if r == ROUNDS - 1 else 1)
        goals = thresholds(results, goals)
        write_table(lines, goals)
        lines, goals = read_table()
        print("round %d of %d done" % (r + 1, ROUNDS), file=sys.stderr)
    results = play(datacheck, PACES, jobs)
    # A poor night can leave a pace short of its threshold: that threshold is lowered below the
    # night's score (the ones before it with it, so the curve never falls) and the levels it
    # changed are played again at every pace.
    for _ in range(REPAIRS):
        short = [(n, k) for n in LEVELS for k, p in enumerate(AIMS) if results[(n, p)][3] < k + 1]
        if not short:
            break
        before = {n: list(t) for n, t in goals.items()}
        for n, k in short:
            goals[n][k] = min(goals[n][k], rounded(results[(n, AIMS[k])][0] * 0.9))
        for k in range(3):
            for i in range(len(LEVELS) - 2, -1, -1):
                goals[LEVELS[i]][k] = min(goals[LEVELS[i]][k], goals[LEVELS[i + 1]][k])
        for n in LEVELS:
            goals[n][1] = max(goals[n][1], goals[n][0] + 10)
            goals[n][2] = max(goals[n][2], goals[n][1] + 10)
        changed = [n for n in LEVELS if goals[n] != before[n]]
        print("lowered %s on levels %s" % ([(n, ("goal", "expert", "master")[k]) for n, k in short], changed),
              file=sys.stderr)
        write_table(lines, goals)
        lines, goals = read_table()
        results.update(play(datacheck, PACES, jobs, levels=changed))
    # Where the slower of two aimed paces already reaches the faster one's grade (a cliff: 3 s
    # at expert, or 2 s at master), that threshold rises past the slower pace's score, and the
    # later levels with it so the curve never falls, as long as every faster pace still
    # reaches it with room to spare.
    for _ in range(REPAIRS):
        changed = raise_cliffs(results, goals)
        if not changed:
            break
        print("raised thresholds on levels %s" % changed, file=sys.stderr)
        write_table(lines, goals)
        lines, goals = read_table()
        results.update(play(datacheck, PACES, jobs, levels=changed))
    header = ["level"] + ["score_%d" % p for p in PACES] + ["goal", "expert", "master"] + \
             ["grade_%d" % p for p in PACES]
    rows = ["\t".join(header)]
    misses = []
    for n in LEVELS:
        t = goals[n]
        scores = [results[(n, p)][0] for p in PACES]
        grades = [results[(n, p)][3] for p in PACES]
        rows.append("\t".join(str(v) for v in [n] + scores + t + grades))
        for p, g in zip(PACES, grades):
            if p in AIMS and g < 1 + AIMS.index(p):
                misses.append("level %d at %d ms: grade %d" % (n, p, g))
        if any(a - b > 1 for a, b in zip(grades, grades[1:])):
            misses.append("level %d: neighbouring paces two grades apart: %s" % (n, grades))
    text = "\n".join(rows) + "\n"
    with open(PACES_TABLE, "w", encoding="utf-8") as f:
        f.write("# Paced players over the level table (tools/levels/calibrate.py): the score of one click\n"
                "# every MS ms (score_MS), the goals set from them, the grade each pace reached (0 failed,\n"
                "# 1 goal, 2 expert, 3 master).\n")
        f.write(text)
    print(text, end="")
    for m in misses:
        print("short of its aim: " + m)
    print("%d levels, %d short of their aims" % (len(LEVELS), len(misses)))


if __name__ == "__main__":
    main()
