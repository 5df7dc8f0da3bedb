"""The interface pieces of the club, in the floor's style (style.py): cream panels with a teal
or coral frame, rounded buttons with their four interaction looks, check boxes, sliders, and
one icon per service kind (the wish balloon, the shop and the rules pages share them).

Interaction looks come in the engine's state order: 0 disabled, 1 normal, 2 highlighted (the
pointer over it), 3 pressed / selected.

Reproducible: no clock, no unseeded randomness.
"""

import math

import cairo

from tools.art import style as S
from tools.art.style import PALETTE as P

from tools.art.sets import services as SV  # (the rental items, dart boards and coins of the floor)

FRAMES = {"teal": P["teal"], "coral": P["coral"], "sun": P["sun"], "violet": P["violet"]}
INK = P["slate"]
STATES = ("disabled", "normal", "hover", "pressed")


def grey(c, t=0.75):
    g = sum(c) / 3.0
    return S.mix(c, (g * 0.9 + 0.08,) * 3, t)


# ---------------------------------------------------------------- panels and plates

def panel(ctx, x, y, w, h, frame="teal", r=16, border=5, fill=None, shadow=True):
    """A cream panel with a coloured frame, a light inner line and a soft drop shadow."""
    fc = FRAMES.get(frame, frame) if isinstance(frame, str) else frame
    fill = fill or P["cream"]
    if shadow:
        for grow, a in ((4, 0.06), (2, 0.08), (0, 0.12)):
            S.rounded_rect(ctx, x + 3 - grow, y + 5 - grow, w + 2 * grow, h + 2 * grow, r + grow)
            ctx.set_source_rgba(*S.SHADOW, a)
            ctx.fill()
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source_rgb(*fc)
    ctx.fill()
    S.rounded_rect(ctx, x + 0.5, y + 0.5, w - 1, h - 1, r)
    ctx.set_source_rgb(*S.darken(fc))
    ctx.set_line_width(2)
    ctx.stroke()
    # highlight band along the frame's top
    ctx.save()
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.clip()
    ctx.rectangle(x, y, w, border * 0.6 + 1)
    ctx.set_source_rgba(*S.lighten(fc, 0.4), 0.9)
    ctx.fill()
    ctx.restore()
    ri = max(2, r - border)
    S.rounded_rect(ctx, x + border, y + border, w - 2 * border, h - 2 * border, ri)
    ctx.set_source_rgb(*fill)
    ctx.fill()
    S.rounded_rect(ctx, x + border, y + border, w - 2 * border, h - 2 * border, ri)
    ctx.set_source_rgb(*S.darken(fc, 0.2))
    ctx.set_line_width(1.5)
    ctx.stroke()
    S.rounded_rect(ctx, x + border + 2, y + border + 2, w - 2 * border - 4, h - 2 * border - 4,
                   max(1, ri - 2))
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.set_line_width(1.2)
    ctx.stroke()


def plate(ctx, x, y, w, h, colour, r=None, line=None):
    """A raised rounded plate: fill, top highlight, bottom shade, outline."""
    r = h / 2 if r is None else r
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.save()
    ctx.clip_preserve()
    ctx.set_source_rgb(*colour)
    ctx.fill()
    ctx.rectangle(x, y, w, h * 0.38)
    ctx.set_source_rgba(*S.lighten(colour, 0.35), 1)
    ctx.fill()
    ctx.rectangle(x, y + h * 0.78, w, h * 0.22 + 1)
    ctx.set_source_rgba(*S.darken(colour, 0.15), 1)
    ctx.fill()
    ctx.restore()
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source_rgb(*(line or S.darken(colour)))
    ctx.set_line_width(2)
    ctx.stroke()


def nine_sheet(piece, draw):
    """A 3 x 3 sheet for nine-part tiling: `draw(ctx, w, h)` draws the whole thing at
    3 piece x 3 piece; corners keep, edges and centre are tiled by the engine."""
    sh = S.Sheet(piece, piece, 3, 3, 0, 0)
    ctx = cairo.Context(sh.surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    draw(ctx, 3 * piece, 3 * piece)
    return sh


# ---------------------------------------------------------------- buttons

def button_face(ctx, x, y, w, h, colour, state, r=None):
    """A rounded push button in one of the four interaction looks."""
    r = h / 2.0 if r is None else r
    if state == 0:
        colour = grey(colour)
    elif state == 2:
        colour = S.lighten(colour, 0.18)
    elif state == 3:
        colour = S.darken(colour, 0.12)
    dy = 2 if state == 3 else 0
    # the button's own depth (a darker base under it) and shadow
    S.rounded_rect(ctx, x + 2, y + 5, w - 2, h - 2, r)
    ctx.set_source_rgba(*S.SHADOW, 0.18)
    ctx.fill()
    S.rounded_rect(ctx, x, y + 3, w, h - 3, r)
    ctx.set_source_rgb(*S.darken(colour, 0.3))
    ctx.fill()
    plate(ctx, x, y + dy, w, h - 3, colour, r=r)
    if state == 2:
        S.rounded_rect(ctx, x - 2, y - 2 + dy, w + 4, h + 1, r + 2)
        ctx.set_source_rgba(1, 1, 1, 0.85)
        ctx.set_line_width(2)
        ctx.stroke()
    return dy


def button_sheet(w, h, colour, icon=None, pad=6, r=None):
    """A 4-frame picture button (VImgButton): disabled, normal, hover, pressed;
    `icon(ctx, cx, cy, state)` draws the symbol on it (no text: labels come from the fonts)."""
    sh = S.Sheet(w + 2 * pad, h + 2 * pad + 4, 4, 1, 0, 0)
    for s in range(4):
        ctx = sh.frame(s)
        dy = button_face(ctx, pad, pad, w, h, colour, s, r)
        if icon:
            icon(ctx, pad + w / 2.0, pad + dy + (h - 3) / 2.0, s)
    return sh


def tiled_button_sheet(piece, h, colour, pad=4):
    """A 3-column x 4-row sheet for three-part row tiling (VTiledButton): one row per
    interaction state, left end, middle, right end."""
    fw = piece
    fh = h + 2 * pad + 4
    sh = S.Sheet(fw, fh, 3, 4, 0, 0)
    for s in range(4):
        ctx = cairo.Context(sh.surface)
        ctx.translate(0, s * fh)
        ctx.rectangle(0, 0, 3 * fw, fh)
        ctx.clip()
        button_face(ctx, pad, pad, 3 * fw - 2 * pad, h, colour, s, r=min(h / 2.0, piece - pad))
    return sh


# ---------------------------------------------------------------- small symbols

def symbol_stroke(ctx, colour=(1, 1, 1), width=4.0, outline=None):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    path = ctx.copy_path()
    ctx.set_source_rgb(*(outline or S.darken(INK, 0.1)))
    ctx.set_line_width(width + 3)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()


def symbol_fill(ctx, colour=(1, 1, 1), outline=None):
    path = ctx.copy_path()
    ctx.set_source_rgb(*(outline or S.darken(INK, 0.1)))
    ctx.set_line_width(3.5)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgb(*colour)
    ctx.fill()


def arrow_symbol(ctx, cx, cy, s, direction="right", colour=(1, 1, 1)):
    """A fat arrow of size s pointing left, right, up or down."""
    ang = {"right": 0, "down": math.pi / 2, "left": math.pi, "up": -math.pi / 2}[direction]
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(ang)
    pts = [(-s * 0.5, -s * 0.17), (0, -s * 0.17), (0, -s * 0.42), (s * 0.5, 0), (0, s * 0.42),
           (0, s * 0.17), (-s * 0.5, s * 0.17)]
    S.poly(ctx, pts)
    ctx.restore()
    symbol_fill(ctx, colour)


def star_path(ctx, x, y, r, points=5, inner=0.45, rot=-math.pi / 2):
    ctx.new_path()
    for k in range(points * 2):
        rr = r if k % 2 == 0 else r * inner
        a = rot + k * math.pi / points
        (ctx.move_to if k == 0 else ctx.line_to)(x + rr * math.cos(a), y + rr * math.sin(a))
    ctx.close_path()


def star(ctx, x, y, r, colour=None, line=None, points=5, inner=0.45):
    colour = colour or P["sun"]
    star_path(ctx, x, y, r, points, inner)
    ctx.set_source_rgb(*colour)
    ctx.fill_preserve()
    ctx.set_source_rgb(*(line or S.darken(colour)))
    ctx.set_line_width(max(1.0, r * 0.12))
    ctx.stroke()
    star_path(ctx, x - r * 0.08, y - r * 0.1, r * 0.45, points, inner)
    ctx.set_source_rgba(*S.lighten(colour, 0.6), 0.8)
    ctx.fill()


def sparkle(ctx, x, y, r, colour=(1, 1, 1), alpha=1.0):
    """A four-pointed glint."""
    star_path(ctx, x, y, r, 4, 0.22, rot=0)
    ctx.set_source_rgba(*colour, alpha)
    ctx.fill()
    ctx.new_path()
    ctx.arc(x, y, r * 0.25, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


def coin(ctx, x, y, r, squash=1.0):
    """A gold coin, seen straight or turning (squash < 1 narrows it)."""
    rx = max(1.0, r * abs(squash))
    S.ellipse(ctx, x, y, rx, r, P["gold"], line=S.darken(P["gold"], 0.4), hl=0.4)
    if abs(squash) > 0.45:
        S.ellipse(ctx, x, y, rx * 0.7, r * 0.7, S.lighten(P["gold"], 0.15),
                  line=S.darken(P["gold"], 0.25), width=1.2)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(abs(squash), 1)
        dollar(ctx, 0, 0, r * 1.0, S.darken(P["gold"], 0.45))
        ctx.restore()


def dollar(ctx, x, y, h, colour):
    """A drawn dollar mark of height h (a shape, not a font glyph)."""
    ctx.save()
    ctx.translate(x, y)
    s = h / 20.0
    ctx.scale(s, s)
    ctx.new_path()
    ctx.move_to(5, -5)
    ctx.curve_to(4, -8, -5, -8, -5, -3.5)
    ctx.curve_to(-5, 0, 5, 0, 5, 3.5)
    ctx.curve_to(5, 8, -4, 8, -5, 5)
    ctx.move_to(0, -9)
    ctx.line_to(0, 9)
    ctx.restore()
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(max(1.5, h * 0.14))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def banknote(ctx, x, y, w, h, colour=None, angle=0.0):
    """A banknote centred on (x, y)."""
    colour = colour or S.hexc("#6CCB7A")
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    S.rounded_rect(ctx, -w / 2, -h / 2, w, h, 3)
    S.fill_stroke(ctx, colour, line=S.darken(colour, 0.45))
    S.rounded_rect(ctx, -w / 2 + 3, -h / 2 + 3, w - 6, h - 6, 2)
    ctx.set_source_rgb(*S.darken(colour, 0.25))
    ctx.set_line_width(1.2)
    ctx.stroke()
    S.ellipse(ctx, 0, 0, h * 0.3, h * 0.3, S.lighten(colour, 0.45), line=S.darken(colour, 0.3),
              width=1.2)
    dollar(ctx, 0, 0, h * 0.5, S.darken(colour, 0.5))
    ctx.restore()


def frown(ctx, x, y, r, colour=None):
    """A round face with a frown (a client leaving unhappy)."""
    colour = colour or S.hexc("#FF8A5C")
    S.ellipse(ctx, x, y, r, r, colour, line=S.darken(colour, 0.45), hl=0.35, width=2)
    for dx in (-0.35, 0.35):
        S.ellipse(ctx, x + dx * r, y - 0.15 * r, r * 0.11, r * 0.16, INK, line=INK, width=1)
        S.line(ctx, (x + dx * r - 0.18 * r * (1 if dx < 0 else -1), y - 0.48 * r),
               (x + dx * r + 0.14 * r * (1 if dx < 0 else -1), y - 0.38 * r), INK, 1.8)
    ctx.new_path()
    ctx.arc(x, y + 0.62 * r, 0.36 * r, math.pi * 1.15, math.pi * 1.85)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(max(2, r * 0.12))
    ctx.stroke()


def smile(ctx, x, y, r, colour=None):
    colour = colour or P["sun"]
    S.ellipse(ctx, x, y, r, r, colour, line=S.darken(colour, 0.45), hl=0.35, width=2)
    for dx in (-0.35, 0.35):
        S.ellipse(ctx, x + dx * r, y - 0.18 * r, r * 0.11, r * 0.16, INK, line=INK, width=1)
    ctx.new_path()
    ctx.arc(x, y + 0.05 * r, 0.5 * r, math.pi * 0.15, math.pi * 0.85)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(max(2, r * 0.12))
    ctx.stroke()


# ---------------------------------------------------------------- service icons

ICON_KINDS = ["bar", "cafe", "rent", "rentexit", "machine", "mgolf", "ahockey", "darts",
              "concert", "pay"]


def service_icon(ctx, kind, cx, cy, s=1.0):
    """One clear symbol per service kind in its accent colour, about 36 px tall at s = 1,
    centred on (cx, cy)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    acc = S.ACCENT.get(kind, P["sun"])
    if kind == "bar":
        # cocktail glass with a straw and a lime slice
        S.line(ctx, (6, -12), (14, -20), P["red"], 2.5)
        S.poly(ctx, [(-13, -13), (13, -13), (1.5, 2), (-1.5, 2)])
        S.fill_stroke(ctx, S.lighten(acc, 0.1), line=S.darken(acc, 0.4))
        S.poly(ctx, [(-10, -10.5), (10, -10.5), (6, -6), (-6, -6)])
        ctx.set_source_rgba(*S.lighten(acc, 0.55), 1)
        ctx.fill()
        S.line(ctx, (0, 2), (0, 12), S.darken(acc, 0.4), 3)
        S.ellipse(ctx, 0, 13, 8, 2.8, S.lighten(acc, 0.4), line=S.darken(acc, 0.4), width=1.6)
        S.ellipse(ctx, -12, -14, 4.5, 4.5, P["lime"], hl=0.4, width=1.5)
    elif kind == "cafe":
        # cup on a saucer with steam
        S.ellipse(ctx, 0, 10, 15, 4.5, P["white"], line=S.darken(acc, 0.35))
        ctx.new_path()
        ctx.move_to(-11, -6)
        ctx.line_to(11, -6)
        ctx.curve_to(11, 6, 6, 9, 0, 9)
        ctx.curve_to(-6, 9, -11, 6, -11, -6)
        ctx.close_path()
        S.fill_stroke(ctx, acc, line=S.darken(acc, 0.4))
        ctx.new_path()
        ctx.arc(12, 0, 4.5, -math.pi / 2, math.pi / 2)
        ctx.set_source_rgb(*S.darken(acc, 0.4))
        ctx.set_line_width(3)
        ctx.stroke()
        S.ellipse(ctx, 0, -6, 11, 2.8, S.hexc("#8A5A3A"), line=S.darken(acc, 0.4), width=1.5)
        for dx in (-5, 1, 7):
            ctx.new_path()
            ctx.move_to(dx - 1, -10)
            ctx.curve_to(dx + 3, -13, dx - 4, -16, dx, -20)
            ctx.set_source_rgba(*S.darken(P["steel"], 0.15), 1)
            ctx.set_line_width(2)
            ctx.stroke()
    elif kind == "rent":
        SV.draw_item(ctx, "surfboard", -5, 16, 1.05)
        SV.draw_item(ctx, "beachball", 8, 16, 0.8)
    elif kind == "rentexit":
        # an item going back into the return bin
        S.rounded_rect(ctx, -14, 0, 28, 15, 3)
        S.fill_stroke(ctx, S.lighten(acc, 0.3), line=S.darken(acc, 0.4))
        S.rounded_rect(ctx, -16, -2, 32, 5, 2)
        S.fill_stroke(ctx, acc, line=S.darken(acc, 0.4))
        arrow_symbol(ctx, 0, -10, 20, "down", P["lime"])
    elif kind == "machine":
        SV.draw_item(ctx, "kite", -3, 12, 1.0)
        SV.draw_item(ctx, "skates", 9, 17, 0.7)
    elif kind == "mgolf":
        S.ellipse(ctx, 0, 10, 16, 6, P["grass"], line=S.darken(P["grass"], 0.45), hl=0.25)
        S.ellipse(ctx, 4, 10, 3.5, 1.5, INK, line=INK, width=1)
        S.line(ctx, (4, 10), (4, -17), P["white"], 2.2)
        S.line(ctx, (4, 10), (4, -17), S.darken(P["steel"], 0.3), 1.0)
        S.poly(ctx, [(4, -18), (16, -13), (4, -8)])
        S.fill_stroke(ctx, P["red"], width=1.5)
        S.ellipse(ctx, -8, 8, 3.5, 3.5, P["white"], line=S.darken(P["steel"], 0.4), width=1.4)
    elif kind == "ahockey":
        S.ellipse(ctx, 6, 9, 10, 4.5, INK, line=S.darken(INK, 0.3), width=1.5)
        S.ellipse(ctx, 6, 7, 10, 4.5, S.lighten(INK, 0.25), line=S.darken(INK, 0.3), width=1.5)
        S.ellipse(ctx, -6, 2, 11, 6, S.darken(acc, 0.1), line=S.darken(acc, 0.45))
        S.ellipse(ctx, -6, -1, 11, 6, acc, line=S.darken(acc, 0.45), hl=0.3)
        S.rounded_rect(ctx, -11, -17, 10, 16, 5)
        S.fill_stroke(ctx, S.lighten(acc, 0.15), line=S.darken(acc, 0.45))
        S.ellipse(ctx, -6, -15, 6, 4, S.lighten(acc, 0.3), line=S.darken(acc, 0.45), width=1.5)
    elif kind == "darts":
        SV.board(ctx, 0, 0, 16)
        S.line(ctx, (3, -3), (16, -14), INK, 2.5)
        S.poly(ctx, [(13, -12), (19, -20), (20, -11)])
        S.fill_stroke(ctx, P["sun"], width=1.2)
    elif kind == "concert":
        # two notes and a microphone
        for x0, y0, col in ((-8, 8, acc), (8, 4, P["violet"])):
            S.ellipse(ctx, x0, y0, 5.5, 4.2, col, line=S.darken(col, 0.45), width=1.6)
            S.line(ctx, (x0 + 4.5, y0 - 1), (x0 + 4.5, y0 - 22), S.darken(col, 0.45), 2.6)
        S.poly(ctx, [(-3.5, -15), (12.5, -19), (12.5, -13), (-3.5, -9)])
        S.fill_stroke(ctx, S.darken(P["violet"], 0.2), width=1.5)
    elif kind == "pay":
        banknote(ctx, -3, -3, 30, 17, angle=-0.25)
        coin(ctx, 9, 9, 8.5)
    ctx.restore()
