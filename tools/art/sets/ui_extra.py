"""Tutorial arrows and hint frame (ui/tutorial/), and the music-style cards (ui/style/).
No text on them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import style as S  # noqa: E402
import ui_kit as K  # noqa: E402
from style import PALETTE as P  # noqa: E402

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
        ctx.translate(98, 74)
        if name == "pop":
            S.poly(ctx, [(-10, 34), (10, 34), (4, -4), (-4, -4)])
            S.fill_stroke(ctx, P["slate"])
            S.ellipse(ctx, 0, -20, 20, 20, S.lighten(acc, 0.2), hl=0.4)
            for k in range(-3, 4):
                S.line(ctx, (k * 5, -36), (k * 5, -6), S.darken(acc, 0.3), 1.2)
            K.sparkle(ctx, 38, -30, 9, P["sun"])
            K.sparkle(ctx, -40, 6, 7, P["sun"])
        elif name == "rock":
            ctx.rotate(-0.6)
            S.rounded_rect(ctx, -6, -56, 12, 60, 3)
            S.fill_stroke(ctx, P["wood_dark"])
            S.poly(ctx, [(-26, 0), (26, 0), (32, 24), (12, 44), (-12, 44), (-32, 24)])
            S.fill_stroke(ctx, P["red"])
            S.ellipse(ctx, 0, 18, 8, 8, P["slate"])
            ctx.rotate(0.6)
            K.star(ctx, 44, -26, 12, P["sun"])
        else:
            S.ellipse(ctx, 0, 12, 58, 16, S.darken(P["wood_light"], 0.1))
            ctx.new_path()
            ctx.move_to(-30, 10)
            ctx.curve_to(-30, -34, 30, -34, 30, 10)
            ctx.close_path()
            S.fill_stroke(ctx, P["wood_light"])
            ctx.rectangle(-30, 0, 60, 8)
            ctx.set_source_rgb(*P["coral"])
            ctx.fill()
            K.star(ctx, 0, -14, 8, P["sun"])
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
