"""The club's drawing style: palette, outlines, shading, shadows and the isometric floor.

Every picture set in tools/art/sets/ draws through these helpers so the club looks like one
place: flat fills with one highlight and one shade band, 2 px outlines in a darkened tone of the
fill (never black), one light from the upper left and a soft shadow to the lower right.

The floor is isometric 2:1. One cell is a 48 x 24 px diamond on screen. Cell coordinates are
(c, r) = (column, row) as the level grid counts them: a column step goes up and to the right on
screen (24, -12), a row step up and to the left (-24, -12), so the walk poses match the steps
(column + 1 walks "RU", row + 1 walks "LU"). The footprint origin cell (0, 0) is therefore the
front (lowest) cell of a footprint, and a w x h footprint (w columns, h rows) is the diamond
whose bottom corner lies 12 px below the origin cell's centre.

Pictures are placed by their anchor: the pixel of the picture (of one frame of a sheet) where
the centre of the footprint origin cell, or a person's feet, lies.

Reproducible: nothing here reads the clock or unseeded randomness; use rng(seed).
"""

import collections
import math
import os
import random

import cairo

from tools.art import geometry

CELL_W = 48
CELL_H = 24
HALF_W = CELL_W // 2
HALF_H = CELL_H // 2
OUTLINE = 2.0

# ---------------------------------------------------------------- palette (r, g, b) 0..1

def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


PALETTE = {
    # floors
    "sand": hexc("#EED9B0"), "sand2": hexc("#E6CB98"), "sand3": hexc("#F3E4C4"),
    "coral_floor": hexc("#F0B49A"), "coral_floor2": hexc("#E9A285"),
    "grout": hexc("#D7BC8C"),
    # sea and green
    "sea": hexc("#35C3C6"), "sea_deep": hexc("#1E9FB0"), "foam": hexc("#F4FFFD"),
    "leaf": hexc("#4DB560"), "leaf_dark": hexc("#2F8A48"), "grass": hexc("#7CC96A"),
    "trunk": hexc("#A9784F"),
    # furniture
    "white": hexc("#FBFAF5"), "cream": hexc("#F5EBD3"), "wood": hexc("#C98F5A"),
    "wood_light": hexc("#DFAE78"), "wood_dark": hexc("#9C6A3F"), "stone": hexc("#D9D2C5"),
    "steel": hexc("#B8C4CC"), "chrome": hexc("#DDE6EA"), "slate": hexc("#3D4A5C"),
    "gold": hexc("#F2C14E"), "glass": hexc("#CFF3F4"), "black_soft": hexc("#3A3440"),
    "wall": hexc("#F2E2C6"), "wall_top": hexc("#FFF6E6"),
    # service accents
    "coral": hexc("#FF6F61"), "sun": hexc("#FFC93C"), "teal": hexc("#1FB5A6"),
    "violet": hexc("#8E5BD9"), "pink": hexc("#FF7EB6"), "sky": hexc("#4AA8F0"),
    "lime": hexc("#8BD346"), "orange": hexc("#FF9B3D"), "red": hexc("#E8473F"),
    "green_felt": hexc("#3DBA6F"),
}

# One accent per service kind, so each reads by colour at a glance.
ACCENT = {
    "bar": PALETTE["violet"], "cafe": PALETTE["coral"], "rent": PALETTE["sky"],
    "rentexit": PALETTE["sky"], "machine": PALETTE["sky"],
    "mgolf": PALETTE["lime"], "ahockey": PALETTE["teal"], "darts": PALETTE["red"],
    "concert": PALETTE["pink"], "line": PALETTE["sun"], "cashdesk": PALETTE["sun"],
    "guard": PALETTE["slate"], "decor": PALETTE["leaf"],
}


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def darken(c, f=0.35):
    """The outline tone of a fill: the same hue, darker and a little more saturated."""
    d = tuple(max(0.0, v * (1.0 - f)) for v in c)
    grey = sum(d) / 3.0
    return tuple(max(0.0, min(1.0, grey + (v - grey) * 1.15)) for v in d)


def lighten(c, f=0.35):
    return mix(c, (1.0, 1.0, 1.0), f)


def rng(seed):
    """A seeded generator; every random choice in a picture goes through one of these."""
    return random.Random(seed)


# ---------------------------------------------------------------- isometric geometry

def iso(c, r, z=0.0):
    """Screen offset of the point (c, r) of the grid (cell centres at whole numbers) at height z
    px above the floor, relative to the centre of the origin cell."""
    return (HALF_W * (c - r), -HALF_H * (c + r) - z)


def corner(c, r, z=0.0):
    """Lattice corner: cell (i, j) spans the corners i..i+1, j..j+1."""
    return iso(c - 0.5, r - 0.5, z)


def diamond(c0, r0, w, h, z=0.0):
    """Corners of the area of w x h cells starting at cell (c0, r0): bottom, right, top, left."""
    return [corner(c0, r0, z), corner(c0 + w, r0, z), corner(c0 + w, r0 + h, z),
            corner(c0, r0 + h, z)]


def idiamond(c0, r0, c1, r1, z=0.0):
    """The floor area between the grid coordinates c0..c1 and r0..r1 (cell k spans k - 0.5 to
    k + 0.5): bottom, right, top, left corners."""
    return [iso(c0, r0, z), iso(c1, r0, z), iso(c1, r1, z), iso(c0, r1, z)]


def footprint_extent(w, h):
    """Pixel bounds (left, top, right, bottom) of a w x h footprint's diamond."""
    pts = diamond(0, 0, w, h)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


# ---------------------------------------------------------------- pictures and sheets

Entry = collections.namedtuple("Entry", "path width height cols rows ax ay what")


class Sheet:
    """A sprite sheet of cols x rows equal frames, each frame_w x frame_h, every frame drawn
    with its origin (0, 0) at the anchor (ax, ay) of the frame."""

    def __init__(self, frame_w, frame_h, cols=1, rows=1, ax=0, ay=0):
        self.fw, self.fh, self.cols, self.rows = int(frame_w), int(frame_h), cols, rows
        self.ax, self.ay = int(ax), int(ay)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.fw * cols, self.fh * rows)

    @property
    def width(self):
        return self.fw * self.cols

    @property
    def height(self):
        return self.fh * self.rows

    def frame(self, index):
        """A context drawing into frame `index` (row by row), origin at the frame's anchor,
        clipped to the frame."""
        col, row = index % self.cols, index // self.cols
        ctx = cairo.Context(self.surface)
        ctx.rectangle(col * self.fw, row * self.fh, self.fw, self.fh)
        ctx.clip()
        ctx.translate(col * self.fw + self.ax, row * self.fh + self.ay)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        return ctx

    def frame_surface(self, index):
        """Frame `index` alone, as a new surface (for glows and contact sheets)."""
        col, row = index % self.cols, index // self.cols
        out = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.fw, self.fh)
        ctx = cairo.Context(out)
        ctx.set_source_surface(self.surface, -col * self.fw, -row * self.fh)
        ctx.paint()
        return out

    def save(self, out, relpath, what):
        """Writes the sheet as out/relpath and answers its catalogue entry."""
        path = os.path.join(out, relpath)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.surface.flush()
        self.surface.write_to_png(path)
        return Entry(relpath.replace(os.sep, "/"), self.width, self.height, self.cols,
                     self.rows, self.ax, self.ay, what)


def picture(w, h, ax=0, ay=0):
    """A single picture (a 1 x 1 sheet)."""
    return Sheet(w, h, 1, 1, ax, ay)


# ---------------------------------------------------------------- paths and fills

def poly(ctx, pts, close=True):
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def curve(ctx, a, c1, c2, b):
    """A new path: one curve from a to b with the control points c1 and c2."""
    ctx.new_path()
    ctx.move_to(*a)
    ctx.curve_to(*c1, *c2, *b)


def arch(ctx, a, c1, c2, b):
    """A new closed path: the curve from a to b (a parasol's canopy, a dome) and its chord."""
    curve(ctx, a, c1, c2, b)
    ctx.close_path()


def ground(ctx, a, c1, c2, b, bottom):
    """A new closed path: the curve from a to b (a shore line) and everything below it down to
    the row `bottom`."""
    curve(ctx, a, c1, c2, b)
    ctx.line_to(b[0], bottom)
    ctx.line_to(a[0], bottom)
    ctx.close_path()


def paint_fill(ctx, colour, alpha=1.0):
    """Fills the current path with a flat colour."""
    ctx.set_source_rgba(*colour, alpha)
    ctx.fill()


def paint_stroke(ctx, colour, width, alpha=1.0):
    """Strokes the current path in a flat colour."""
    ctx.set_source_rgba(*colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def vertical_gradient(ctx, x, y, w, h, top, bottom, span=None):
    """Fills the rectangle (x, y, w, h) with a vertical gradient from `top` to `bottom`: the two
    colours lie on the rectangle's upper and lower edges, or on the rows span = (y0, y1)."""
    y0, y1 = span or (y, y + h)
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    ctx.rectangle(x, y, w, h)
    ctx.set_source(g)
    ctx.fill()


def ripple(ctx, x, y, half, colour, alpha, width=2):
    """A small crest on water around (x, y), `half` px to each side and 4 px high at most."""
    curve(ctx, (x - half, y), (x - 4, y - 4), (x + 4, y - 4), (x + half, y))
    paint_stroke(ctx, colour, width, alpha)


def fill_stroke(ctx, fill, line=None, width=OUTLINE, alpha=1.0):
    """Fills the current path with `fill` and outlines it in its darkened tone."""
    ctx.set_source_rgba(*fill, alpha)
    ctx.fill_preserve()
    ctx.set_source_rgba(*(line or darken(fill)), alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def leaf(ctx, a, b, wdt, colour, width=1.5):
    """A pointed leaf from a to b, wdt wide at its widest, filled and outlined."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy) or 1
    nx, ny = -dy / ln * wdt, dx / ln * wdt
    ctx.new_path()
    ctx.move_to(*a)
    ctx.curve_to(a[0] + dx * 0.3 + nx, a[1] + dy * 0.3 + ny, a[0] + dx * 0.7 + nx,
                 a[1] + dy * 0.7 + ny, *b)
    ctx.curve_to(a[0] + dx * 0.7 - nx, a[1] + dy * 0.7 - ny, a[0] + dx * 0.3 - nx,
                 a[1] + dy * 0.3 - ny, *a)
    fill_stroke(ctx, colour, width=width)


def face(ctx, pts, fill, hl=None, sh=None, line=None, band=0.28):
    """A flat face: fill, one highlight band along the first edge (pts[0]→pts[1]) and one
    shade band along the opposite side, then the outline. hl/sh are fractions (0 = none)."""
    poly(ctx, pts)
    ctx.save()
    ctx.clip_preserve()
    ctx.set_source_rgb(*fill)
    ctx.fill_preserve()
    if hl:
        _band(ctx, pts[0], pts[1], pts, band, lighten(fill, hl))
    if sh:
        _band(ctx, pts[-1], pts[-2] if len(pts) > 3 else pts[1], pts, band, darken(fill, sh),
              opposite=True)
    ctx.restore()
    poly(ctx, pts)
    ctx.set_source_rgb(*(line or darken(fill)))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()


def _band(ctx, a, b, pts, frac, colour, opposite=False):
    """A band along edge a-b covering `frac` of the face's depth, drawn inside the clip."""
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    # move the edge toward the centre by frac of the way
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    dx, dy = (cx - mx) * 2 * frac, (cy - my) * 2 * frac
    poly(ctx, [a, b, (b[0] + dx, b[1] + dy), (a[0] + dx, a[1] + dy)])
    ctx.set_source_rgb(*colour)
    ctx.fill()


def ellipse_path(ctx, cx, cy, rx, ry):
    ctx.new_path()
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def ellipse(ctx, cx, cy, rx, ry, fill, line=None, hl=0.0, width=OUTLINE, alpha=1.0):
    """A filled ellipse with an optional highlight crescent to the upper left."""
    ellipse_path(ctx, cx, cy, rx, ry)
    ctx.set_source_rgba(*fill, alpha)
    ctx.fill()
    if hl:
        ctx.save()
        ellipse_path(ctx, cx, cy, rx, ry)
        ctx.clip()
        ellipse_path(ctx, cx - rx * 0.28, cy - ry * 0.32, rx * 0.72, ry * 0.6)
        ctx.set_source_rgba(*lighten(fill, hl), alpha)
        ctx.fill()
        ctx.restore()
    ellipse_path(ctx, cx, cy, rx, ry)
    ctx.set_source_rgba(*(line or darken(fill)), alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def line(ctx, a, b, colour, width=OUTLINE, alpha=1.0):
    ctx.new_path()
    ctx.move_to(*a)
    ctx.line_to(*b)
    ctx.set_source_rgba(*colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


# ---------------------------------------------------------------- shadows

SHADOW = (0.25, 0.16, 0.10)


def shadow_poly(ctx, pts, height, strength=1.0):
    """A soft shadow of an object standing on the floor polygon `pts` and `height` px tall:
    the polygon swept toward the lower right, in three translucent growing layers."""
    off = (0.45 * height + 3, 0.22 * height + 2)
    hull = _hull(pts + [(x + off[0], y + off[1]) for x, y in pts])
    for grow, alpha in ((4.0, 0.06), (2.0, 0.07), (0.0, 0.10)):
        poly(ctx, hull)
        ctx.set_source_rgba(*SHADOW, alpha * strength)
        ctx.set_line_width(grow * 2 if grow else 0.1)
        ctx.fill_preserve()
        if grow:
            ctx.stroke()
        else:
            ctx.new_path()


def shadow_box(ctx, c0, r0, w, h, height, strength=1.0):
    shadow_poly(ctx, diamond(c0, r0, w, h), height, strength)


def shadow_ellipse(ctx, cx, cy, rx, ry, height, strength=1.0):
    pts = [(cx + rx * math.cos(a * math.pi / 12), cy + ry * math.sin(a * math.pi / 12))
           for a in range(24)]
    shadow_poly(ctx, pts, height, strength)


def _hull(pts):
    # Rounded first, so points a float step apart count as one.
    return geometry.hull((round(x, 3), round(y, 3)) for x, y in pts)


# ---------------------------------------------------------------- iso solids

def box(ctx, c0, r0, w, h, z0, z1, fill, top=None, left=None, right=None, bands=True):
    """A prism standing on the w x h cell area at (c0, r0), from height z0 to z1 px: the two
    front faces and the top. Light from the upper left: top lightest, the left face (facing
    down-left) the fill, the right face (facing down-right) shaded."""
    b0, rr0, t0, l0 = diamond(c0, r0, w, h, z0)
    b1, rr1, t1, l1 = diamond(c0, r0, w, h, z1)
    top = top or lighten(fill, 0.18)
    left = left or fill
    right = right or darken(fill, 0.16)
    # left face: from the left corner to the bottom corner
    face(ctx, [l1, b1, b0, l0], left, hl=0.2 if bands else None, sh=0.12 if bands else None)
    face(ctx, [b1, rr1, rr0, b0], right, hl=0.15 if bands else None, sh=0.12 if bands else None)
    face(ctx, [l1, t1, rr1, b1], top, hl=0.35 if bands else None, band=0.2)
    return (b1, rr1, t1, l1)


def ibox(ctx, c0, r0, c1, r1, z0, z1, fill, **kw):
    """box() over the grid coordinates c0..c1, r0..r1 (cell k spans k - 0.5 to k + 0.5)."""
    return box(ctx, c0 + 0.5, r0 + 0.5, c1 - c0, r1 - r0, z0, z1, fill, **kw)


def ishadow(ctx, c0, r0, c1, r1, height, strength=1.0):
    shadow_poly(ctx, idiamond(c0, r0, c1, r1), height, strength)


def cylinder(ctx, cx, cy, rx, ry, z0, z1, fill, top=None):
    """An upright cylinder around the floor point (cx, cy), from z0 to z1 px."""
    top = top or lighten(fill, 0.2)
    ctx.new_path()
    ctx.save()
    ctx.move_to(cx - rx, cy - z1)
    ctx.line_to(cx - rx, cy - z0)
    ctx.translate(cx, cy - z0)
    ctx.scale(rx, ry)
    ctx.arc_negative(0, 0, 1, math.pi, 0)
    ctx.restore()
    ctx.line_to(cx + rx, cy - z1)
    ctx.close_path()
    ctx.save()
    ctx.clip_preserve()
    ctx.set_source_rgb(*fill)
    ctx.fill_preserve()
    ctx.rectangle(cx + rx * 0.35, cy - z1 - ry, rx, z1 - z0 + 2 * ry + 2)
    ctx.set_source_rgb(*darken(fill, 0.15))
    ctx.fill()
    ctx.rectangle(cx - rx * 0.75, cy - z1 - ry, rx * 0.3, z1 - z0 + 2 * ry + 2)
    ctx.set_source_rgb(*lighten(fill, 0.25))
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    ctx.move_to(cx - rx, cy - z1)
    ctx.line_to(cx - rx, cy - z0)
    ctx.save()
    ctx.translate(cx, cy - z0)
    ctx.scale(rx, ry)
    ctx.arc_negative(0, 0, 1, math.pi, 0)
    ctx.restore()
    ctx.line_to(cx + rx, cy - z1)
    ctx.set_source_rgb(*darken(fill))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    ellipse(ctx, cx, cy - z1, rx, ry, top, line=darken(fill), hl=0.3)


# ---------------------------------------------------------------- aiming glow

def glow(src, colour, width=None, height=None):
    """The aiming outline of a picture: a dark rim, the accent colour and a white inner line
    around the picture's silhouette, readable on light and dark floors alike. `src` is a
    cairo surface of one frame; answers a surface of the same size holding only the outline."""
    w = width or src.get_width()
    h = height or src.get_height()
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(out)
    for radius, rgba in ((6, (*darken(colour, 0.55), 0.55)), (4, (*colour, 1.0)),
                         (1.5, (1.0, 1.0, 1.0, 1.0))):
        ctx.set_source_rgba(*rgba)
        steps = 16
        for i in range(steps):
            a = 2 * math.pi * i / steps
            ctx.mask_surface(src, radius * math.cos(a), radius * math.sin(a))
    # cut the silhouette itself out, so the glow lies around the picture and never over it
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    ctx.set_source_rgba(0, 0, 0, 1)
    ctx.mask_surface(src, 0, 0)
    out.flush()
    return out


def glow_sheet(sheet, frame, colour, what_frames=2):
    """A 2-frame sheet the size of `sheet`'s frames: frame 0 empty, frame 1 the glow around
    frame `frame` of `sheet`; shown as a state picture (the second look is the aimed-at one)."""
    g = Sheet(sheet.fw, sheet.fh, what_frames, 1, sheet.ax, sheet.ay)
    src = sheet.frame_surface(frame)
    ctx = cairo.Context(g.surface)
    ctx.set_source_surface(glow(src, colour), sheet.fw * (what_frames - 1), 0)
    ctx.paint()
    return g


# ---------------------------------------------------------------- text on pictures

def text(ctx, x, y, s, size=14, colour=(1, 1, 1), outline=PALETTE["slate"], bold=True,
         align="center"):
    """White text with a dark outline, in the game's heavy font (never below 13 px)."""
    size = max(13, size)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    tx = x - (ext.width / 2 + ext.x_bearing if align == "center" else 0)
    ctx.new_path()
    ctx.move_to(tx, y)
    ctx.text_path(s)
    ctx.set_source_rgb(*outline)
    ctx.set_line_width(3)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*colour)
    ctx.fill()
