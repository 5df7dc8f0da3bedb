#!/usr/bin/env python3
"""Draws the images of the resource archive and writes them as PNG files.

    /usr/bin/python3 -m tools.make_resource_images [--out DIR] [--check]   (from the root)

Writes sysbtn.png (the button frame sheet: 3 columns by 2 rows, one row per look) and
logo.png (the loading screen's logo) below resources/; the window icons there are drawn by
tools/art/make_pictures.py. Only the standard library is used and nothing depends on the
clock, so every run writes the same bytes.
"""

import math
import os
import struct
import sys
import zlib

from tools import gencheck

SUPER = 4  # samples per pixel along each axis


def png_bytes(width, height, rgba):
    """RGBA rows (a list of bytearrays) as a PNG file: 8-bit colour with alpha, no filter."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def render(width, height, shade):
    """Supersampled picture: shade(x, y) gives (r, g, b, a) floats 0..1 for a point."""
    rows = []
    n = SUPER * SUPER
    for py in range(height):
        row = bytearray()
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(SUPER):
                for sx in range(SUPER):
                    cr, cg, cb, ca = shade(px + (sx + 0.5) / SUPER, py + (sy + 0.5) / SUPER)
                    # Premultiplied sums, so transparent samples add no colour.
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            if a > 0:
                r, g, b = r / a, g / a, b / a
            a /= n
            row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))
        rows.append(row)
    return rows


def rounded_rect(x, y, left, top, right, bottom, radius):
    """Signed distance of (x, y) to a rounded rectangle (negative inside)."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) - radius


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def rgb(hex_colour):
    return tuple(((hex_colour >> s) & 0xFF) / 255.0 for s in (16, 8, 0))


CLEAR = (0.0, 0.0, 0.0, 0.0)


# ---- button sheet --------------------------------------------------------------------------

FRAME_W, FRAME_H = 24, 48
# Per row: border colour, fill at the top, fill at the bottom.
BUTTON_LOOKS = [
    (rgb(0xD8E4F0), rgb(0x4A6A94), rgb(0x1E3352)),  # normal
    (rgb(0xFFFFFF), rgb(0x7FA6D8), rgb(0x335A8C)),  # highlighted
]


def button_sheet():
    width, height = 3 * FRAME_W, len(BUTTON_LOOKS) * FRAME_H

    def shade(x, y):
        look = min(int(y // FRAME_H), len(BUTTON_LOOKS) - 1)
        border, top, bottom = BUTTON_LOOKS[look]
        y0 = look * FRAME_H
        # One pill over the whole row: the left column holds its left end, the middle column
        # a straight piece that tiles, the right column its right end.
        d = rounded_rect(x, y, 1, y0 + 1, width - 1, y0 + FRAME_H - 1, 16)
        if d > 0:
            return CLEAR
        if d > -2.5:
            return border + (1.0,)
        t = (y - y0 - 3) / (FRAME_H - 6)
        fill = mix(top, bottom, t)
        # A soft gloss over the upper half.
        if y - y0 < FRAME_H / 2:
            fill = mix(fill, (1.0, 1.0, 1.0), 0.18 * (1 - 2 * (y - y0) / FRAME_H))
        return fill + (1.0,)

    return width, height, render(width, height, shade)


# ---- logo ----------------------------------------------------------------------------------

def logo():
    width, height = 256, 128
    dark, light = rgb(0x2A1140), rgb(0x6B2D8F)
    ring = rgb(0xFFC83D)
    bars = [rgb(0xFF5E7A), rgb(0xFFC83D), rgb(0x4FD1C5), rgb(0x7FA6D8), rgb(0xFF5E7A)]

    def shade(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, 24)
        if d > 0:
            return CLEAR
        if d > -3:
            return rgb(0xF2E6FF) + (1.0,)
        colour = mix(light, dark, y / height)
        # A disc with a ring on the left.
        r = math.hypot(x - 64, y - 64)
        if r < 40:
            colour = mix(ring, rgb(0xFF8A3D), r / 40) if r < 30 else rgb(0xF2E6FF)
        # Level-meter bars on the right, each a rounded column.
        for i, c in enumerate(bars):
            left = 120 + i * 24
            tall = (0.45, 0.8, 0.6, 0.95, 0.5)[i]
            top = 108 - tall * 84
            if rounded_rect(x, y, left, top, left + 16, 108, 6) < 0:
                colour = mix(c, (1.0, 1.0, 1.0), 0.25 * (108 - y) / 84)
        return colour + (1.0,)

    return width, height, render(width, height, shade)


# ---- window icons --------------------------------------------------------------------------


IMAGES = {
    "sysbtn.png": button_sheet,
    "logo.png": logo,
}


def write(root):
    for name, make in IMAGES.items():
        width, height, rows = make()
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png_bytes(width, height, rows))
        print(f"{name}: {width}x{height}")


def main(argv):
    return gencheck.run(argv, "make_resource_images", os.path.join(gencheck.ROOT, "resources"), write)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
