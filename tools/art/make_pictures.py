#!/usr/bin/python3
"""Draws every picture of the club and writes data/images/catalogue.txt.

    /usr/bin/python3 -m tools.art.make_pictures [--out DIR] [--only NAME[,NAME...]] [--verify]

(from the repository's root)

Runs every picture set tools/art/sets/*.py in name order. A set has `make(out)`, which writes
its PNG files below `out` (default data/images) and answers a list of catalogue entries
(style.Entry). The catalogue lists one picture a line, sorted by path:

    path  width  height  cols  rows  anchor-x  anchor-y  what it is

(tab-separated; width and height of the whole file; cols x rows its sprite-sheet cut; the
anchor is the pixel of one frame where the footprint origin cell's centre, or a person's feet,
lies). Every run writes the same bytes: nothing depends on the clock or unseeded randomness.
With --only the named sets are redrawn and their catalogue lines replaced; the other lines
stay as they were. With --verify everything is drawn into a temporary folder and compared
byte for byte with the committed pictures and catalogue; differences are listed and the exit
status is 1.

A set may also have `make_archive(out)`, which writes pictures that travel inside the program
(the window icons) below `out` (default resources/, packed into the program's resource
archive) and answers their relative paths. They are not in the catalogue (that lists the data
folder's pictures) but are redrawn and verified like every other picture.
"""

import argparse
import filecmp
import importlib
import os
import shutil
import struct
import sys
import tempfile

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
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "data", "images"))
    ap.add_argument("--archive", default=os.path.join(ROOT, "resources"),
                    help="folder of the pictures packed into the program")
    ap.add_argument("--only", default="", help="comma-separated set names (file names)")
    ap.add_argument("--verify", action="store_true",
                    help="draw into a temporary folder and compare with --out")
    args = ap.parse_args(argv)
    if args.verify:
        return verify(args.out, args.archive)
    only = [n for n in args.only.split(",") if n]
    sets_dir = os.path.join(HERE, "sets")
    paths = sorted(os.path.join(sets_dir, f) for f in os.listdir(sets_dir)
                   if f.endswith(".py") and not f.startswith("_"))
    lines = {}
    cat_path = os.path.join(args.out, "catalogue.txt")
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
        entries = module.make(args.out)
        check(args.out, entries, name)
        for e in entries:
            if e.path in seen:
                raise ValueError("%s and %s both write %s" % (seen[e.path], name, e.path))
            seen[e.path] = name
            lines[e.path] = line_of(e)
        if hasattr(module, "make_archive"):
            for rel in module.make_archive(args.archive):
                png_size(os.path.join(args.archive, rel))
                if rel in archived:
                    raise ValueError("%s and %s both write %s" % (archived[rel], name, rel))
                archived[rel] = name
        print("%-12s %4d pictures" % (name, len(entries)))
    os.makedirs(args.out, exist_ok=True)
    with open(cat_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER)
        for key in sorted(lines):
            f.write(lines[key])
    # pictures on disk that no set made any more are reported, never deleted silently
    known = set(lines)
    stale = []
    for base, _dirs, files in os.walk(args.out):
        for fn in files:
            if fn.endswith(".png"):
                rel = os.path.relpath(os.path.join(base, fn), args.out).replace(os.sep, "/")
                if rel not in known:
                    stale.append(rel)
    for rel in sorted(stale):
        print("not in the catalogue (stale?): " + rel)
    print("catalogue: %d pictures; %d more in the program's archive" % (len(lines), len(archived)))
    return 0


def compare(fresh_root, committed, label, bad):
    for base, _dirs, files in os.walk(fresh_root):
        for fn in files:
            fresh = os.path.join(base, fn)
            rel = os.path.relpath(fresh, fresh_root)
            old = os.path.join(committed, rel)
            if not os.path.exists(old):
                bad.append("missing: " + label + rel)
            elif not filecmp.cmp(fresh, old, shallow=False):
                bad.append("differs: " + label + rel)


def verify(committed, archive):
    tmp = tempfile.mkdtemp(prefix="pictures-")
    try:
        images, packed = os.path.join(tmp, "images"), os.path.join(tmp, "archive")
        main(["--out", images, "--archive", packed])
        bad = []
        compare(images, committed, "", bad)
        compare(packed, archive, "archive: ", bad)
        for line in sorted(bad):
            print(line)
        print("verify: %d differences" % len(bad))
        return 1 if bad else 0
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
