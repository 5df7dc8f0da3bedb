#!/usr/bin/python3
"""Makes the club's level files from the level table.

    /usr/bin/python3 -m tools.levels.make_levels [--check] [--out DIR]   (from the repository's root)

Reads tools/levels/levels.tsv (one row a level) and writes data/screen/game/level.<n>.xml and the
shared definitions every level includes: data/screen/game/common/club.xml (client templates,
balloons, bills, signs, the HUD) and data/screen/game/common/services.xml (every service kind at
every level with its states A, B, C). Footprints, anchors and the projection come from
tools/art/footprints.py. With --check the files are made into a temporary folder and compared
byte for byte with what is on disk (exit 1 when they differ); --out DIR writes them below DIR
(paths as below the repository's root).

The tool's sections are modules of this package: `table` (the level table and what it reads
with it), `rules` (the table's own rules and the game's ranges), `definitions` (the shared
definitions), `level_files` (one level file a row) and `texts` (names and HUD texts)."""

import os
import sys

from tools import gencheck
from tools.levels.table import ROOT, read_table
from tools.levels.rules import check_floors, check_limits, check_table
from tools.levels.definitions import club_defs, service_defs
from tools.levels.level_files import level_file
from tools.levels.texts import locale_files
from tools.levels import picture_extent as pe


def outputs():
    rows = read_table()
    files = {"data/screen/game/common/services.xml": service_defs(),
             "data/screen/game/common/club.xml": club_defs()}
    for r in rows:
        files["data/screen/game/level.%d.xml" % r["n"]] = level_file(r)[0]
    files.update(locale_files(rows))
    # The pictures' drawn strips the definitions and the floors were made with.
    files["tools/levels/picture_extents.tsv"] = pe.table_text()
    return rows, files


def write(out):
    """Checks the table and writes every file it makes below out (the repository's root by default)."""
    rows, files = outputs()
    if len(rows) != 57 or [r["n"] for r in rows] != list(range(1, 58)):
        sys.exit("the table must hold the levels 1 to 57 in order")
    problems = check_table(rows) + check_limits(files)
    if problems:
        sys.exit("\n".join(problems))
    # What the settling leaves is shown here; the data check refuses pictures that meet.
    for p in check_floors(rows):
        print("floor: " + p, file=sys.stderr)
    for path, text in sorted(files.items()):
        full = os.path.join(out, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def main(argv):
    return gencheck.run(argv, "make_levels", ROOT, write, __doc__.splitlines()[0])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
