#!/usr/bin/python3
"""Sets the goals of the level table from what a quick player scores.

    /usr/bin/python3 tools/levels/calibrate.py DATACHECK [ROUNDS]

DATACHECK is the built data check (build/<yours>/tests/datacheck). It makes the level files
(make_levels.py), lets the data check's quick player play every level twice (datacheck -v prints
what it earned), and writes goal, expert and master into tools/levels/levels.tsv as shares of the
money the quick player took from services, bills and tips. The chain tips are left out: they are
shares of the shown target (a goal derived from them would feed itself), and they are what lifts
a good player from the goal to expert and master. The quick player acts at once on everything,
which no person does, and the more clients an evening brings the further a person stays behind
it, so the shares fall from the first level to the last basic one; mountain and ship levels ask
for larger shares than the last basic levels. The table is then made into level files again."""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "tools", "levels", "levels.tsv")
MAKE = os.path.join(ROOT, "tools", "levels", "make_levels.py")
GROUPS = [range(1, 47), range(47, 55), range(55, 58)]
# (goal, expert, master) shares of the quick player's money: first and last basic level,
# mountain, ship.
FIRST, LAST = (0.35, 0.55, 0.75), (0.22, 0.36, 0.50)
MOUNTAIN, SHIP = (0.26, 0.42, 0.58), (0.28, 0.45, 0.62)


def shares(n):
    if n <= 46:
        t = (n - 1) / 45.0
        return tuple(a + (b - a) * t for a, b in zip(FIRST, LAST))
    return MOUNTAIN if n <= 54 else SHIP


def rounded(x):
    step = 10 if x < 2000 else 50 if x < 20000 else 100
    return int(round(x / step) * step)


def scores(datacheck):
    files = [os.path.join(ROOT, "data", "screen", "game", "level.%d.xml" % n) for n in range(1, 58)]
    got = {}
    for _ in range(2):
        out = subprocess.run([datacheck, "--data", os.path.join(ROOT, "data"), "-v"] + files,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            m = re.match(r"screen/game/level\.(\d+)\.xml: quick play scored \d+ \(cash (\d+), tips (\d+)", line)
            if m:
                got.setdefault(int(m.group(1)), []).append(int(m.group(2)) + int(m.group(3)))
    if sorted(got) != list(range(1, 58)):
        sys.exit("the data check did not play every level:\n" + out)
    return {n: sum(v) / len(v) for n, v in got.items()}


def smoothed(avg):
    out = {}
    for g in GROUPS:
        g = list(g)
        for i, n in enumerate(g):
            near = sorted(avg[g[j]] for j in range(max(0, i - 1), min(len(g), i + 2)))
            out[n] = near[len(near) // 2]
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    for _ in range(rounds):
        subprocess.run(["/usr/bin/python3", MAKE], check=True)
        s = smoothed(scores(sys.argv[1]))
        lines = open(TABLE, encoding="utf-8").read().split("\n")
        out, prev, last_basic = [], (0, 0, 0), (0, 0, 0)
        for line in lines:
            if line.startswith("#") or not line.strip():
                out.append(line)
                continue
            c = line.split("\t")
            n = int(c[0])
            if n in (47, 55):
                prev = (0, 0, 0)
            new = tuple(max(rounded(s[n] * k), p) for k, p in zip(shares(n), prev))
            if n == 46:
                last_basic = new
            elif n > 46:
                # Never easier than the last basic level.
                new = tuple(max(v, rounded(b * 1.05)) for v, b in zip(new, last_basic))
            prev = new
            c[5], c[6], c[7] = (str(v) for v in new)
            out.append("\t".join(c))
        open(TABLE, "w", encoding="utf-8").write("\n".join(out))
    subprocess.run(["/usr/bin/python3", MAKE], check=True)


if __name__ == "__main__":
    main()
