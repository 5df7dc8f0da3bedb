#!/usr/bin/python3
"""Contact sheets of the drawn pictures, for looking at them (the output is not committed).

    /usr/bin/python3 -m tools.art.preview [--images data/images] [--prefix services/]
        [--out /tmp/contact.png] [--width 1600] [--bg sand|dark|sea]

Every catalogue picture whose path starts with the prefix is shown frame by frame on the
chosen floor colour, its anchor marked with a small cross, its path written under it. Glow
sheets are shown over frame A of their service, as the game shows them.

    /usr/bin/python3 -m tools.art.preview --edges [--prefix services/]

lists the frames whose drawing touches the frame's edge (cut off, most likely); tiles, sea
and backgrounds are meant to and are left out.
"""

import argparse
import os
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BGS = {"sand": (0.93, 0.85, 0.69), "dark": (0.20, 0.22, 0.27), "sea": (0.21, 0.76, 0.78)}


def read_catalogue(images):
    out = []
    with open(os.path.join(images, "catalogue.txt"), encoding="utf-8") as f:
        for ln in f:
            if ln.startswith("#") or not ln.strip():
                continue
            p = ln.rstrip("\n").split("\t")
            out.append((p[0], int(p[1]), int(p[2]), int(p[3]), int(p[4]), int(p[5]), int(p[6]),
                        p[7]))
    return out


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--images", default=os.path.join(ROOT, "data", "images"))
    ap.add_argument("--prefix", default="")
    ap.add_argument("--out", default="/tmp/contact.png")
    ap.add_argument("--width", type=int, default=1600)
    ap.add_argument("--bg", default="sand")
    ap.add_argument("--max-frames", type=int, default=8)
    ap.add_argument("--edges", action="store_true")
    a = ap.parse_args(argv)
    if a.edges:
        return edges(a)
    cells = []
    for path, w, h, cols, rows, ax, ay, what in read_catalogue(a.images):
        if not path.startswith(a.prefix):
            continue
        img = cairo.ImageSurface.create_from_png(os.path.join(a.images, path))
        fw, fh = w // cols, h // rows
        base = None
        if path.endswith("-glow.png"):
            base = cairo.ImageSurface.create_from_png(
                os.path.join(a.images, path.replace("-glow.png", ".png")))
        for i in range(min(cols * rows, a.max_frames)):
            if base is not None and i == 0:
                continue
            cells.append((path, img, base, fw, fh, cols, i, ax, ay))
    # shelf layout
    x = y = 0
    row_h = 0
    places = []
    for c in cells:
        fw, fh = c[3], c[4] + 16
        if x + fw > a.width:
            x, y = 0, y + row_h + 6
            row_h = 0
        places.append((x, y))
        x += fw + 6
        row_h = max(row_h, fh)
    height = y + row_h + 6
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, a.width, max(height, 10))
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(*BGS[a.bg])
    ctx.paint()
    for (path, img, base, fw, fh, cols, i, ax, ay), (px, py) in zip(cells, places):
        sx, sy = (i % cols) * fw, (i // cols) * fh
        ctx.save()
        ctx.rectangle(px, py, fw, fh)
        ctx.clip()
        if base is not None:
            ctx.set_source_surface(base, px, py)
            ctx.paint()
        ctx.set_source_surface(img, px - sx, py - sy)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgba(1, 0, 0, 0.8)
        ctx.set_line_width(1)
        ctx.move_to(px + ax - 3, py + ay + 0.5)
        ctx.line_to(px + ax + 4, py + ay + 0.5)
        ctx.move_to(px + ax + 0.5, py + ay - 3)
        ctx.line_to(px + ax + 0.5, py + ay + 4)
        ctx.stroke()
        ctx.set_source_rgb(0.1, 0.1, 0.1) if a.bg != "dark" else ctx.set_source_rgb(1, 1, 1)
        ctx.select_font_face("DejaVu Sans")
        ctx.set_font_size(10)
        ctx.move_to(px, py + fh + 11)
        ctx.show_text("%s #%d" % (os.path.basename(path), i))
    surf.write_to_png(a.out)
    print(a.out, a.width, height, len(cells), "frames")


FULL_BLEED = ("floor/tile-", "floor/club-", "floor/sea", "services/bar/timebar",
              "services/cashdesk/timebar", "services/rent/timebar")


def edges(a):
    found = 0
    for path, w, h, cols, rows, _ax, _ay, _what in read_catalogue(a.images):
        if not path.startswith(a.prefix) or path.startswith(FULL_BLEED):
            continue
        img = cairo.ImageSurface.create_from_png(os.path.join(a.images, path))
        data, stride = img.get_data(), img.get_stride()
        fw, fh = w // cols, h // rows
        sides = set()
        for f in range(cols * rows):
            x0, y0 = (f % cols) * fw, (f // cols) * fh
            for x in range(x0, x0 + fw):
                for y, side in ((y0, "top"), (y0 + fh - 1, "bottom")):
                    if data[y * stride + x * 4 + 3] > 8:
                        sides.add((f, side))
            for y in range(y0, y0 + fh):
                for x, side in ((x0, "left"), (x0 + fw - 1, "right")):
                    if data[y * stride + x * 4 + 3] > 8:
                        sides.add((f, side))
        if sides:
            found += 1
            print(path, " ".join("%d:%s" % s for s in sorted(sides)))
    print("%d pictures touch a frame edge" % found)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
