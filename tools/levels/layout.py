"""Where each level's pieces stand once its floor is settled.

    /usr/bin/python3 -m tools.levels.layout [--steps N] [--tries T] [--out FILE] [LEVEL...]
    /usr/bin/python3 -m tools.levels.layout --check [--out FILE]

The crowded floors take a long search (floor_layout.anneal), so its results are kept in
tools/levels/floors.tsv, one line a level: the level, the floor's pieces with their levels (the
key: a floor whose pieces changed is settled again) and where each stands. The level tool reads
them; this command runs the search again for the given levels (default: all) and writes the
table, keeping a level's old cells when the new search finds no fewer faults, so a run never
makes a floor worse. A kept floor that breaks a rule (after a rule or a picture changed) is
also mended from its own cells, and of the floors with the fewest faults the one that moves
the fewest pieces stands. --check searches nothing: it fails unless the table is what this
command writes, and names the levels whose floors the level tool settles itself."""

import argparse
import functools
import os
import sys

from tools.levels import floor_layout as fl
from tools.levels.table import GRID_H, GRID_W, KILL, ROOT, SPAWN, TIPSBOY, offers, pieces_of, place_of, read_table

# The cells the guests need free: where they come in and go out, and the tips boy's corner.
BLOCKED = frozenset((SPAWN, KILL, TIPSBOY))
FLOORS = os.path.join(ROOT, "tools", "levels", "floors.tsv")


def key_of(pieces):
    """The floor's pieces and their levels, as the table keys a level's cells."""
    return " ".join("%s:%d" % (name, lv) for name, _, lv, _ in sorted(pieces))


@functools.lru_cache(maxsize=None)
def stored():
    """The table's floors: level -> (key, name -> cell)."""
    out = {}
    if not os.path.exists(FLOORS):
        return out
    with open(FLOORS, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            n, key, cells = line.rstrip("\n").split("\t")
            at = {}
            for item in cells.split():
                name, cell = item.split("=")
                c, r = cell.split(",")
                at[name] = (int(c), int(r))
            out[int(n)] = (key, at)
    return out


@functools.lru_cache(maxsize=None)
def _offered():
    """Each kind's upgrades as the levels offer them: kind -> ((level, upgrade level), ...)."""
    out = {}
    for r in read_table():
        for kind, lv in offers(r):
            out.setdefault(kind, []).append((r["n"], lv))
    return out


def owned_level(kind, n, start=1):
    """The level of `kind` a player owns at level n who bought every upgrade offered before,
    as the data check plays it."""
    return max([start] + [lv for m, lv in _offered().get(kind, ()) if m < n])


def pieces_at_usual(row):
    """The floor's pieces on their usual cells, the queue and the cash desk at the levels the
    player owns by then (they grow with the shop's upgrades, not with the table's row)."""
    n = row["n"]
    pieces = fl.level_pieces(n, pieces_of(row), place_of(n), owned_level("line", n))
    return [(p[0], p[1], owned_level("cashdesk", n) if p[1] == "cashdesk" else p[2], p[3]) for p in pieces]


def cost(pieces, at):
    return fl.floor_cost(pieces, at, GRID_W, GRID_H, BLOCKED, SPAWN, KILL)


def layout_of(row):
    """Where the pieces of a level stand: the usual places, with the pieces that would break the
    floor's rules (floor_layout.py) moved to the nearest cells that keep them, or to the cells
    the search found (floors.tsv) for the same pieces."""
    n = row["n"]
    place = place_of(n)
    pieces = pieces_at_usual(row)
    kept = stored().get(n)
    if kept and kept[0] == key_of(pieces) and set(kept[1]) == {p[0] for p in pieces}:
        place.update(kept[1])
    else:
        place.update(fl.settle(pieces, GRID_W, GRID_H, BLOCKED, SPAWN, KILL))
    return place


def table_text(table):
    """floors.tsv's text for a table of level -> (key, name -> cell)."""
    lines = ["# level\tpieces:level\tpiece=column,row (written by python3 -m tools.levels.layout)\n"]
    for n in sorted(table):
        key, at = table[n]
        lines.append("%d\t%s\t%s\n" % (n, key, " ".join("%s=%d,%d" % (m, c[0], c[1]) for m, c in sorted(at.items()))))
    return "".join(lines)


def check(path=FLOORS):
    """--check, with no search: the table is the text this command writes for its floors, each
    a floor of a level of the level table. A level whose pieces changed since its floor was
    searched is named, not failed: the level tool settles such a floor itself (layout_of).
    Answers the exit status."""
    table = dict(stored())
    levels = {row["n"]: row for row in read_table()}
    found = ["level %d is not in the level table" % n for n in sorted(set(table) - set(levels))]
    if not os.path.exists(path) or open(path, encoding="utf-8").read() != table_text(table):
        found.append("the table is not the text this command writes")
    for line in found:
        print("layout --check: %s: %s" % (path, line), file=sys.stderr)
    if found:
        print("layout --check: run python3 -m tools.levels.layout", file=sys.stderr)
        return 1
    settled = [n for n, row in sorted(levels.items())
               if table.get(n, ("",))[0] != key_of(pieces_at_usual(row))]
    if settled:
        print("layout --check: the floors of levels %s are settled by the level tool, their pieces "
              "having changed since the search" % ",".join(map(str, settled)))
    print("layout --check: the floor table is what this command writes")
    return 0


def arguments(argv):
    ap = argparse.ArgumentParser(prog="layout", description="Settles the levels' floors again (floors.tsv).")
    ap.add_argument("levels", nargs="*", type=int, metavar="LEVEL", help="levels to settle (default: all)")
    ap.add_argument("--steps", type=int, default=fl.SEARCH_STEPS, help="search steps (default: %(default)s)")
    ap.add_argument("--tries", type=int, default=1, help="searches a floor (default: %(default)s)")
    ap.add_argument("--out", default=FLOORS, help="the table written (default: floors.tsv)")
    ap.add_argument("--check", "--verify", dest="check", action="store_true",
                    help="check the table against the level table, searching nothing")
    return ap.parse_args(argv)


def main(argv=None):
    args = arguments(sys.argv[1:] if argv is None else argv)
    if args.check:
        return check(args.out)
    steps, tries, out, levels = args.steps, args.tries, args.out, args.levels
    table = dict(stored())
    for row in read_table():
        n = row["n"]
        pieces = pieces_at_usual(row)
        old = table.get(n)
        if levels and n not in levels:
            continue
        at = fl.settle(pieces, GRID_W, GRID_H, BLOCKED, SPAWN, KILL, steps, tries)
        at = {p[0]: at[p[0]] for p in pieces}
        if old and old[0] == key_of(pieces) and set(old[1]) == set(at):
            # The kept floor mended from its own cells: the pieces a player knows stay where
            # they stood unless they break a rule there.
            mended = fl.settle([(p[0], p[1], p[2], old[1][p[0]]) for p in pieces], GRID_W, GRID_H, BLOCKED,
                               SPAWN, KILL, steps, tries)
            mended = {p[0]: mended[p[0]] for p in pieces}
            moved = lambda a: sum(a[m] != old[1][m] for m in a)
            at = min((old[1], mended, at), key=lambda a: (cost(pieces, a), moved(a)))
        table[n] = (key_of(pieces), at)
        print("level %d: fault weight %d" % (n, cost(pieces, at)), flush=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(table_text(table))
    return 0


if __name__ == "__main__":
    sys.exit(main())
