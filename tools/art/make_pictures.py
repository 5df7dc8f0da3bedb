#!/usr/bin/python3
"""Draws every picture of the club and writes data/images/catalogue.txt.

    /usr/bin/python3 -m tools.art.make_pictures [--out DIR] [--only NAME[,NAME...]] [--check]

(from the repository's root)

Runs every picture set tools/art/sets/*.py in name order. A set has `make(out)`, which writes
its PNG files below `out` (default data/images) and answers a list of catalogue entries
(style.Entry). The catalogue lists one picture a line, sorted by path:

    path  width  height  cols  rows  anchor-x  anchor-y  what it is

(tab-separated; width and height of the whole file; cols x rows its sprite-sheet cut; the
anchor is the pixel of one frame where the footprint origin cell's centre, or a person's feet,
lies). Every run writes the same bytes: nothing depends on the clock or unseeded randomness.
With --only the named sets are redrawn and their catalogue lines replaced; the other lines
stay as they were. With --check (or --verify) everything is drawn into a temporary folder and
compared byte for byte with the committed pictures and catalogue; differences are listed and
the exit status is 1 (tools/gencheck.py).

A set may also have `make_archive(out)`, which writes pictures that travel inside the program
(the window icons) below `out` (default resources/, packed into the program's resource
archive) and answers their relative paths. They are not in the catalogue (that lists the data
folder's pictures) but are redrawn and checked like every other picture.
"""

import importlib
import os
import struct
import sys
import tempfile

from tools import gencheck

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

HEADER = ("# Pictures of the club, written by tools/art/make_pictures.py; do not edit.\n"
          "# path\twidth\theight\tcols\trows\tanchor-x\tanchor-y\twhat\n")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(path + ": not a PNG file")
    return struct.unpack(">II", head[16:24])


def load_set(path):
    name = os.path.splitext(os.path.basename(path))[0]
    return name, importlib.import_module("tools.art.sets." + name)


def check(out, entries, owner):
    for e in entries:
        full = os.path.join(out, e.path)
        w, h = png_size(full)
        if (w, h) != (e.width, e.height):
            raise ValueError("%s: %s is %dx%d, the catalogue says %dx%d"
                             % (owner, e.path, w, h, e.width, e.height))
        if e.cols < 1 or e.rows < 1 or w % e.cols or h % e.rows:
            raise ValueError("%s: %s (%dx%d) does not cut into %d x %d frames"
                             % (owner, e.path, w, h, e.cols, e.rows))
        if "\t" in e.what or "\n" in e.what:
            raise ValueError("%s: %s: the description holds a tab or a line break"
                             % (owner, e.path))


def line_of(e):
    return "\t".join(str(v) for v in (e.path, e.width, e.height, e.cols, e.rows, e.ax, e.ay,
                                       e.what)) + "\n"


def main(argv):
    ap = gencheck.parser("make_pictures", os.path.join(ROOT, "data", "images"), __doc__.splitlines()[0])
    ap.add_argument("--archive", default=os.path.join(ROOT, "resources"),
                    help="folder of the pictures packed into the program")
    ap.add_argument("--only", default="", help="comma-separated set names (file names)")
    args = ap.parse_args(argv)
    if args.check:
        with tempfile.TemporaryDirectory(prefix="pictures-") as tmp:
            images, packed = os.path.join(tmp, "images"), os.path.join(tmp, "archive")
            draw(images, packed, "")
            return gencheck.compare("make_pictures", [(images, args.out), (packed, args.archive)])
    return draw(args.out, args.archive, args.only)


def draw(out, archive, only_sets):
    """Runs the sets (all, or the comma-separated names only_sets) into out and archive."""
    only = [n for n in only_sets.split(",") if n]
    sets_dir = os.path.join(HERE, "sets")
    paths = sorted(os.path.join(sets_dir, f) for f in os.listdir(sets_dir)
                   if f.endswith(".py") and not f.startswith("_"))
    lines = {}
    cat_path = os.path.join(out, "catalogue.txt")
    if only and os.path.exists(cat_path):
        # keep the lines of the sets not redrawn (the owner is the path's first folder)
        with open(cat_path, encoding="utf-8") as f:
            for ln in f:
                if ln.startswith("#") or not ln.strip():
                    continue
                lines[ln.split("\t", 1)[0]] = ln
    seen = {}
    archived = {}
    for path in paths:
        name, module = load_set(path)
        if only and name not in only:
            continue
        entries = module.make(out)
        check(out, entries, name)
        for e in entries:
            if e.path in seen:
                raise ValueError("%s and %s both write %s" % (seen[e.path], name, e.path))
            seen[e.path] = name
            lines[e.path] = line_of(e)
        if hasattr(module, "make_archive"):
            for rel in module.make_archive(archive):
                png_size(os.path.join(archive, rel))
                if rel in archived:
                    raise ValueError("%s and %s both write %s" % (archived[rel], name, rel))
                archived[rel] = name
        print("%-12s %4d pictures" % (name, len(entries)))
    os.makedirs(out, exist_ok=True)
    with open(cat_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER)
        for key in sorted(lines):
            f.write(lines[key])
    # pictures on disk that no set made any more are reported, never deleted silently
    known = set(lines)
    stale = []
    for base, _dirs, files in os.walk(out):
        for fn in files:
            if fn.endswith(".png"):
                rel = os.path.relpath(os.path.join(base, fn), out).replace(os.sep, "/")
                if rel not in known:
                    stale.append(rel)
    for rel in sorted(stale):
        print("not in the catalogue (stale?): " + rel)
    print("catalogue: %d pictures; %d more in the program's archive" % (len(lines), len(archived)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
