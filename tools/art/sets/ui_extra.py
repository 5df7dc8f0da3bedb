"""Tutorial arrows and hint frame (ui/tutorial/), and the music-style cards (ui/style/).
No text on them.
"""

import math

from tools.art import style as S
from tools.art import ui_kit as K
from tools.art.style import PALETTE as P

ARROWS = {"arrow-vert": "down", "arrow-diag-left-u": -3 * math.pi / 4,
          "arrow-diag-left-d": 3 * math.pi / 4, "arrow-diag-right-u": -math.pi / 4,
          "arrow-diag-right-d": math.pi / 4}


def tut_arrow(direction):
    """A big bobbing pointer; its tip is the anchor."""
    sh = S.Sheet(136, 136, 1, 1, 68, 68)
    ctx = sh.frame(0)
    ang = math.pi / 2 if direction == "down" else direction
    # drawn so the tip lies at the anchor: the body extends away from the tip
    ctx.translate(-math.cos(ang) * 30, -math.sin(ang) * 30)
    ctx.save()
    ctx.rotate(ang)
    S.poly(ctx, [(-28, -9), (4, -9), (4, -20), (30, 0), (4, 20), (4, 9), (-28, 9)])
    ctx.restore()
    K.symbol_fill(ctx, P["sun"], outline=S.darken(P["coral"], 0.3))
    return sh


def note(ctx, x, y, s, colour):
    """An eighth note."""
    S.ellipse(ctx, x, y + 14 * s, 6.5 * s, 5 * s, colour, line=S.darken(colour, 0.4), width=1.6)
    S.line(ctx, (x + 5.5 * s, y + 13 * s), (x + 5.5 * s, y - 14 * s), S.darken(colour, 0.4),
           2.6)
    ctx.new_path()
    ctx.move_to(x + 5.5 * s, y - 14 * s)
    ctx.curve_to(x + 12 * s, y - 8 * s, x + 14 * s, y - 4 * s, x + 11 * s, y + 2 * s)
    ctx.set_source_rgb(*S.darken(colour, 0.4))
    ctx.set_line_width(2.6)
    ctx.stroke()


def microphone(ctx, acc):
    """A stage microphone on a short stand."""
    S.ellipse(ctx, 0, 44, 22, 6, P["slate"], line=S.darken(P["slate"], 0.3))
    S.line(ctx, (0, 44), (0, 10), S.darken(P["steel"], 0.35), 4)
    S.poly(ctx, [(-7, 14), (7, 14), (5, -12), (-5, -12)])
    S.fill_stroke(ctx, P["slate"])
    S.rounded_rect(ctx, -9, -14, 18, 6, 2)
    S.fill_stroke(ctx, P["chrome"], width=1.5)
    S.ellipse(ctx, 0, -32, 19, 19, S.lighten(acc, 0.15), line=S.darken(acc, 0.4), hl=0.35)
    ctx.save()
    S.ellipse_path(ctx, 0, -32, 17, 17)
    ctx.clip()
    for k in range(-4, 5):
        S.line(ctx, (k * 6, -52), (k * 6 + 12, -12), S.darken(acc, 0.25), 1.1)
        S.line(ctx, (k * 6, -52), (k * 6 - 12, -12), S.darken(acc, 0.25), 1.1)
    ctx.restore()


def guitar(ctx, body_col):
    """An electric guitar lying on a slant: body, pickguard, neck, headstock, strings."""
    ctx.save()
    ctx.translate(-2, 14)
    ctx.scale(0.8, 0.8)
    ctx.rotate(-0.7)
    # neck and headstock
    S.rounded_rect(ctx, -4, -78, 8, 56, 2)
    S.fill_stroke(ctx, P["wood_dark"])
    for y in range(-72, -26, 8):
        S.line(ctx, (-4, y), (4, y), P["chrome"], 1)
    S.poly(ctx, [(-6, -80), (6, -80), (8, -96), (-4, -98)])
    S.fill_stroke(ctx, S.darken(P["wood_dark"], 0.1))
    for k in range(3):
        S.ellipse(ctx, -7, -84 - k * 5, 2, 2, P["chrome"], width=1)
        S.ellipse(ctx, 9, -84 - k * 5, 2, 2, P["chrome"], width=1)
    # body: two horns at the top, round at the bottom
    ctx.new_path()
    ctx.move_to(0, -22)
    ctx.curve_to(6, -22, 10, -36, 18, -34)
    ctx.curve_to(26, -32, 20, -16, 22, -8)
    ctx.curve_to(40, 8, 32, 36, 0, 36)
    ctx.curve_to(-32, 36, -40, 8, -22, -8)
    ctx.curve_to(-22, -20, -28, -30, -18, -30)
    ctx.curve_to(-10, -30, -6, -22, 0, -22)
    ctx.close_path()
    S.fill_stroke(ctx, body_col, width=2.5)
    ctx.new_path()
    ctx.move_to(-14, -14)
    ctx.curve_to(-26, 4, -20, 24, -4, 26)
    ctx.line_to(6, 8)
    ctx.line_to(4, -16)
    ctx.close_path()
    S.fill_stroke(ctx, P["white"], line=S.darken(P["white"], 0.3), width=1.5)
    for y in (-6, 6):
        S.rounded_rect(ctx, -9, y - 3, 18, 6, 1.5)
        S.fill_stroke(ctx, P["slate"], width=1)
    S.rounded_rect(ctx, -8, 18, 16, 5, 1.5)
    S.fill_stroke(ctx, P["chrome"], width=1)
    for k in (-2.4, -0.8, 0.8, 2.4):
        S.line(ctx, (k, -96), (k, 20), S.lighten(P["steel"], 0.3), 0.7)
    S.ellipse(ctx, 20, 20, 3.5, 3.5, P["sun"], width=1)
    S.ellipse(ctx, 24, 10, 3.5, 3.5, P["sun"], width=1)
    ctx.restore()


def bolt(ctx, x, y, colour):
    S.poly(ctx, [(x + 4, y - 18), (x - 8, y + 2), (x, y + 2), (x - 4, y + 18), (x + 9, y - 4),
                 (x + 1, y - 4)])
    S.fill_stroke(ctx, colour, line=S.darken(colour, 0.45))


def hat(ctx, col):
    """A cowboy hat: a crown with a dent, a band, a brim curling up at the sides."""
    ctx.new_path()
    ctx.move_to(-62, 2)
    ctx.curve_to(-56, 18, -30, 26, 0, 26)
    ctx.curve_to(30, 26, 56, 18, 62, 2)
    ctx.curve_to(52, 8, 40, 12, 30, 10)
    ctx.line_to(-30, 10)
    ctx.curve_to(-40, 12, -52, 8, -62, 2)
    ctx.close_path()
    S.fill_stroke(ctx, S.darken(col, 0.1), width=2.5)
    ctx.new_path()
    ctx.move_to(-30, 12)
    ctx.curve_to(-34, -16, -26, -34, -12, -32)
    ctx.curve_to(-6, -30, -2, -24, 0, -24)
    ctx.curve_to(2, -24, 6, -30, 12, -32)
    ctx.curve_to(26, -34, 34, -16, 30, 12)
    ctx.curve_to(10, 16, -10, 16, -30, 12)
    ctx.close_path()
    S.fill_stroke(ctx, col, width=2.5)
    ctx.new_path()
    ctx.move_to(-31, 0)
    ctx.curve_to(-10, 5, 10, 5, 31, 0)
    ctx.line_to(30, 10)
    ctx.curve_to(10, 15, -10, 15, -30, 10)
    ctx.close_path()
    S.fill_stroke(ctx, P["coral"], width=1.5)
    ctx.new_path()
    ctx.move_to(-20, -18)
    ctx.curve_to(-18, -26, -14, -28, -10, -28)
    ctx.set_source_rgba(*S.lighten(col, 0.5), 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    K.star(ctx, 0, 5, 5, P["sun"])


def style_card(name):
    acc = {"pop": P["pink"], "rock": P["violet"], "country": P["orange"]}[name]
    sh = S.Sheet(200, 156, 4, 1, 0, 0)
    for st in range(4):
        ctx = sh.frame(st)
        col = acc if st else K.grey(acc)
        K.panel(ctx, 6, 6, 184, 136, col if st != 3 else P["lime"], r=18, border=6)
        if st == 2:
            S.rounded_rect(ctx, 3, 3, 190, 142, 20)
            ctx.set_source_rgba(1, 1, 1, 0.9)
            ctx.set_line_width(3)
            ctx.stroke()
        ctx.save()
        ctx.translate(98, 76)
        # a soft spotlight behind the symbol, in the style's colour
        S.ellipse_path(ctx, 0, 4, 64, 52)
        ctx.set_source_rgba(*S.lighten(acc, 0.55), 0.55 if st else 0.3)
        ctx.fill()
        ink = acc if st else K.grey(acc)
        if name == "pop":
            microphone(ctx, ink)
            note(ctx, 40, -10, 0.9, S.darken(P["violet"], 0.05))
            note(ctx, -44, 4, 0.75, S.darken(acc, 0.2))
            K.sparkle(ctx, 36, -38, 9, P["sun"])
            K.sparkle(ctx, -34, -34, 7, P["sun"])
        elif name == "rock":
            guitar(ctx, P["red"] if st else K.grey(P["red"]))
            bolt(ctx, 44, -30, P["sun"])
        else:
            hat(ctx, S.darken(P["wood_light"], 0.05) if st else K.grey(P["wood_light"]))
            K.star(ctx, -46, -30, 9, P["sun"])
            K.star(ctx, 48, -26, 7, P["sun"])
        ctx.restore()
    return sh


def make(out):
    e = []
    for name, d in ARROWS.items():
        e.append(tut_arrow(d).save(out, "ui/tutorial/%s.png" % name,
                                   "tutorial arrow %s; anchor its tip" % name))
    e.append(K.nine_sheet(32, lambda c, w, h: K.panel(c, 4, 4, w - 10, h - 12, "sun", r=20,
                                                       border=6)).save(
        out, "ui/tutorial/hint-frame.png", "tutorial hint frame (frame, frame_top): 3 x 3 "
        "pieces of 32 px, nine-part tiling"))
    for name in ("pop", "rock", "country"):
        e.append(style_card(name).save(out, "ui/style/style-%s.png" % name,
                                       "music style card %s: disabled, normal, hover, "
                                       "selected" % name))
    return e
