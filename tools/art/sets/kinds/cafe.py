"""Service pictures: the café and its plates."""

import math

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import bulbs, chair, lamp, plant


def parasol(ctx, x, y, z, open_, colours, lv):
    S.line(ctx, (x, y), (x, y - z), S.darken(P["white"], 0.4), 3.5)
    S.line(ctx, (x - 0.6, y), (x - 0.6, y - z), P["white"], 1.5)
    if not open_:
        S.poly(ctx, [(x - 4, y - z + 30), (x + 4, y - z + 30), (x + 1.5, y - z - 6),
                     (x - 1.5, y - z - 6)])
        S.fill_stroke(ctx, colours[0])
        S.line(ctx, (x - 3, y - z + 18), (x + 3, y - z + 17), S.darken(colours[0], 0.3), 1.5)
        return
    rx, ry, h = 30, 14, 12
    cy = y - z + 6
    segs = 8
    for k in range(segs):
        a0 = math.pi * 2 * k / segs
        a1 = math.pi * 2 * (k + 1) / segs
        p0 = (x + rx * math.cos(a0), cy + ry * math.sin(a0))
        p1 = (x + rx * math.cos(a1), cy + ry * math.sin(a1))
        S.poly(ctx, [(x, cy - h), p0, p1])
        c = colours[k % len(colours)]
        shade = 0.9 + 0.1 * math.cos(a0 - 3.6)
        ctx.set_source_rgb(*tuple(min(1, v * shade) for v in c))
        ctx.fill()
    # scalloped rim
    ctx.new_path()
    for k in range(segs):
        a0 = math.pi * 2 * k / segs
        a1 = math.pi * 2 * (k + 1) / segs
        p0 = (x + rx * math.cos(a0), cy + ry * math.sin(a0))
        p1 = (x + rx * math.cos(a1), cy + ry * math.sin(a1))
        if k == 0:
            ctx.move_to(*p0)
        ctx.line_to(*p1)
    ctx.close_path()
    ctx.set_source_rgb(*S.darken(colours[0], 0.35))
    ctx.set_line_width(2)
    ctx.stroke()
    if lv >= 3:
        for k in range(segs):
            a = math.pi * 2 * (k + 0.5) / segs
            px, py = x + rx * math.cos(a), cy + ry * math.sin(a)
            if math.sin(a) > -0.2:
                S.ellipse(ctx, px, py + 2, 2, 2, P["white"], width=1)
    S.ellipse(ctx, x, cy - h - 1, 2.5, 2.5, P["white"], width=1.2)


def deck_terrace(ctx, k, lv):
    """The café's deck over its whole footprint (2k x 2 cells): boards across the rows with a
    rim, drawn flat on the floor within the area the mat took, so the picture draws no wider."""
    wood = [None, P["wood_light"], P["wood_light"], P["wood"], P["cream"]][lv - 1]
    # (inset a little, so its outline stays inside the footprint's diamond)
    S.poly(ctx, S.diamond(0.1, 0.1, 2 * k - 0.2, 1.8))
    S.fill_stroke(ctx, wood, line=S.darken(wood, 0.35), width=1.5)
    # the boards: lines along the rows, every half cell
    for j in range(1, 4):
        S.line(ctx, S.corner(0.15, j / 2), S.corner(2 * k - 0.15, j / 2), S.darken(wood, 0.18), 1)
    # the rim, a little inside the edge
    S.poly(ctx, S.diamond(0.2, 0.2, 2 * k - 0.4, 1.6))
    ctx.set_source_rgb(*S.darken(wood, 0.28))
    ctx.set_line_width(1.5)
    ctx.stroke()


def draw_cafe(ctx, lv, st, fp, shadow=True):
    k = F.CAFE_TABLES[lv - 1]
    acc = S.ACCENT["cafe"]
    cols = [[acc], [acc, P["white"]], [acc, P["white"]], [acc, P["sun"]],
            [acc, P["white"], P["sun"], P["white"]]][lv - 1]
    table_col = [P["cream"], P["white"], P["white"], P["wood_light"], P["white"]][lv - 1]
    chair_col = [P["wood"], P["wood"], P["teal"], P["wood_light"], P["white"]][lv - 1]
    items = []
    for i in range(k):
        items.append((2 * i + 2, 0, "table", i))
        items.append((2 * i + 1.05, 1, "chair_c", i))   # seat (2i+1, 0)
        items.append((2 * i + 1.0, 2, "chair_r", i))    # seat (2i, 1)
    if lv >= 3:
        items.append((0.1, 3, "plant", 0))
    # One deck under every table of the finer levels: on the sand a faint mat let the tables,
    # two cells apart with a chair between, read as separate places.
    if lv >= 2:
        deck_terrace(ctx, k, lv)
    if shadow:
        for i in range(k):
            x, y = S.iso(2 * i + 1, 1)
            S.shadow_ellipse(ctx, x, y, 15, 7.5, 40, 0.6)
    for depth, order, what, i in sorted(items, key=lambda t: (-t[0], t[1])):
        if what == "table":
            c, r = 2 * i + 1, 1
            x, y = S.iso(c, r)
            S.ellipse(ctx, x, y, 8, 4, S.darken(table_col, 0.25))
            S.line(ctx, (x, y), (x, y - F.CAFE_TABLE_Z), S.darken(table_col, 0.45), 4)
            S.cylinder(ctx, x, y, 17, 8.5, F.CAFE_TABLE_Z - 3, F.CAFE_TABLE_Z, table_col)
            if lv == 5:
                ctx.new_path()
                ctx.save()
                ctx.translate(x, y - F.CAFE_TABLE_Z)
                ctx.scale(17, 8.5)
                ctx.arc_negative(0, 0, 1, math.pi, 0)
                ctx.restore()
                ctx.line_to(x + 15, y - F.CAFE_TABLE_Z + 14)
                ctx.line_to(x - 15, y - F.CAFE_TABLE_Z + 14)
                ctx.close_path()
                S.fill_stroke(ctx, P["white"])
                S.ellipse(ctx, x, y - F.CAFE_TABLE_Z, 17, 8.5, P["white"], hl=0.3)
            if lv >= 4:
                # a little vase
                S.cylinder(ctx, x + 6, y - F.CAFE_TABLE_Z - 2, 2.2, 1.1, 0, 6, P["teal"])
                S.ellipse(ctx, x + 6, y - F.CAFE_TABLE_Z - 10, 2.5, 2.5, P["pink"], width=1)
        elif what == "chair_c":
            c, r = 2 * i + 1, 0
            chair(ctx, c, r, chair_col, "r", lv)
        elif what == "chair_r":
            c, r = 2 * i, 1
            chair(ctx, c, r, chair_col, "c", lv)
        elif what == "plant":
            plant(ctx, *S.iso(-0.1, 1.35), size=0.8, pot=P["cream"], seed=4)
    # parasols over the tables, drawn last (they are high above everything)
    for i in range(k - 1, -1, -1):
        x, y = S.iso(2 * i + 1, 1)
        parasol(ctx, x, y, 92, st != "A", cols, lv)
    # the status lamp on the front parasol's pole
    x, y = S.iso(1, 1)
    lamp(ctx, x + 1, y - 56, st, acc, 3.5)
    if lv == 5 and k > 1:
        for i in range(k - 1):
            bulbs(ctx, (S.iso(2 * i + 1, 1)[0], S.iso(2 * i + 1, 1)[1] - 74),
                  (S.iso(2 * i + 3, 1)[0], S.iso(2 * i + 3, 1)[1] - 74), 5, st != "A", 5)


def food_frames():
    """Plates on a café table: cake, ice cream, salad, coffee and croissant."""
    sh = S.Sheet(36, 28, 4, 1, 18, 20)
    for i in range(4):
        ctx = sh.frame(i)
        S.ellipse(ctx, 0, 0, 12, 5.5, P["white"], hl=0.2)
        S.ellipse(ctx, 0, 0, 8, 3.5, S.darken(P["white"], 0.05), width=1)
        if i == 0:
            S.poly(ctx, [(-6, -1), (6, -1), (6, -8), (-6, -8)])
            S.fill_stroke(ctx, P["cream"], width=1.5)
            S.poly(ctx, [(-6, -8), (6, -8), (6, -11), (-6, -11)])
            S.fill_stroke(ctx, P["pink"], width=1.5)
            S.ellipse(ctx, 0, -13, 2.4, 2.4, P["red"], width=1)
        elif i == 1:
            S.poly(ctx, [(-4, -4), (4, -4), (0, 2)])
            S.fill_stroke(ctx, P["wood_light"], width=1.5)
            S.ellipse(ctx, -2, -7, 4, 3.6, P["pink"], width=1.2, hl=0.3)
            S.ellipse(ctx, 2.5, -9, 4, 3.6, P["cream"], width=1.2, hl=0.3)
        elif i == 2:
            rnd = S.rng(5)
            for k in range(7):
                S.ellipse(ctx, rnd.uniform(-6, 6), rnd.uniform(-5, 0), 3, 2,
                          P["leaf"] if k % 3 else P["red"], width=1)
        else:
            S.cylinder(ctx, -4, -1, 4, 2, 0, 7, P["white"])
            S.ellipse(ctx, -4, -8, 3, 1.4, P["wood_dark"], width=0.8)
            ctx.new_path()
            ctx.arc(4, -3, 5, math.pi, 2 * math.pi)
            ctx.close_path()
            S.fill_stroke(ctx, P["orange"], width=1.5)
    return sh
