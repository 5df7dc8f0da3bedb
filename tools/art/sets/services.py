"""The club's services: every kind at every upgrade level, in its states A (idle), B (serving)
and C (full), with the aiming glow, and the small things the services show (glasses,
cocktails, plates, rental items, balls, pucks, dart boards, stage pictures and light beams).

Each service picture is a 3-frame sheet services/<kind>/<kind>-<level>.png (frames A, B, C;
frame size and anchor from footprints.py) and a 2-frame state sheet <kind>-<level>-glow.png
(frame 0 empty, frame 1 the aiming outline) of the same frame size and anchor.

One status lamp on every service tells its state at a glance: unlit when idle, green while
serving with room left, red when full.
"""

import math
import os

import cairo

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P

RED_LAMP = S.hexc("#FF3B30")
GREEN_LAMP = S.hexc("#38E05A")


# ------------------------------------------------------------------ shared pieces

def lamp(ctx, x, y, state, accent, r=4.5):
    r = max(r, 5.0)
    """The status lamp: unlit (A), green (B: serving, room left), red (C: full), with a halo
    when lit; the same two colours as the floor highlight when a client is aimed at it."""
    if state == "A":
        S.ellipse(ctx, x, y, r, r, S.hexc("#E8E2D6"), line=S.hexc("#8C8578"), hl=0.5)
        return
    colour = GREEN_LAMP if state == "B" else RED_LAMP
    halo = cairo.RadialGradient(x, y, r * 0.5, x, y, r * 3.6)
    halo.add_color_stop_rgba(0, *colour, 0.7)
    halo.add_color_stop_rgba(1, *colour, 0.0)
    ctx.set_source(halo)
    ctx.arc(x, y, r * 3.6, 0, 2 * math.pi)
    ctx.fill()
    S.ellipse(ctx, x, y, r, r, S.lighten(colour, 0.15), line=S.darken(colour, 0.4), hl=0.6)


def lamp_post(ctx, x, y, z, state, accent):
    """A slim post carrying the status lamp, for services without a high part."""
    S.line(ctx, (x, y), (x, y - z), S.darken(P["steel"], 0.3), 3.2)
    S.line(ctx, (x, y), (x, y - z), P["steel"], 1.4)
    lamp(ctx, x, y - z - 4, state, accent)


def bulbs(ctx, a, b, n, on, sag=6.0, colours=None, seed=1):
    """A string of little lights from a to b."""
    colours = colours or [P["sun"], P["coral"], P["teal"], P["pink"]]
    ctx.new_path()
    ctx.move_to(*a)
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + sag * 2
    ctx.curve_to(mx, my, mx, my, *b)
    ctx.set_source_rgb(*P["slate"])
    ctx.set_line_width(1.2)
    ctx.stroke()
    for i in range(n):
        t = (i + 0.5) / n
        x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * mx + t * t * b[0]
        y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * my + t * t * b[1] + 2
        c = colours[i % len(colours)]
        if on:
            ctx.set_source_rgba(*c, 0.35)
            ctx.arc(x, y, 5, 0, 2 * math.pi)
            ctx.fill()
            S.ellipse(ctx, x, y, 2.2, 2.6, S.lighten(c, 0.3), line=S.darken(c, 0.3), width=1)
        else:
            S.ellipse(ctx, x, y, 2.2, 2.6, S.mix(c, P["cream"], 0.6),
                      line=S.darken(S.mix(c, P["cream"], 0.6), 0.4), width=1)


def plant(ctx, x, y, size=1.0, pot=None, seed=3):
    """A potted plant standing at floor point (x, y)."""
    pot = pot or P["coral"]
    S.shadow_ellipse(ctx, x, y, 8 * size, 4 * size, 24 * size)
    S.cylinder(ctx, x, y, 7 * size, 3.5 * size, 0, 11 * size, pot)
    rnd = S.rng(seed)
    for i in range(7):
        a = -math.pi / 2 + (i - 3) * 0.42 + rnd.uniform(-0.1, 0.1)
        ln = (15 + rnd.uniform(0, 7)) * size
        tip = (x + math.cos(a) * ln, y - 11 * size + math.sin(a) * ln)
        S.leaf(ctx, (x, y - 11 * size), tip, 4.5 * size,
             P["leaf"] if i % 2 else S.lighten(P["leaf"], 0.12))


def stool(ctx, c, r, seat, z, rx=9.0):
    """A bar stool whose seat top is z + 4 px above the cell centre."""
    x, y = S.iso(c, r)
    S.shadow_ellipse(ctx, x, y, 7, 3.5, z)
    S.ellipse(ctx, x, y, 6, 3, S.darken(P["steel"], 0.2))
    S.line(ctx, (x, y), (x, y - z), S.darken(P["steel"], 0.35), 4)
    S.line(ctx, (x - 0.5, y), (x - 0.5, y - z), P["chrome"], 1.6)
    S.cylinder(ctx, x, y, rx, rx / 2, z, z + 4, seat)


def chair(ctx, c, r, colour, facing, lv):
    """A café chair at cell (c, r) whose table is up-right ("c") or up-left ("r") of it: the
    seat, and the back rest on the side away from the table."""
    x, y = S.iso(c, r)
    seat_z = F.CAFE_SEAT_Z   # the seated pose's height
    S.shadow_ellipse(ctx, x, y, 10, 5, 28)
    leg = S.darken(colour, 0.35)
    for dx, dy in ((-7, 0), (7, 0), (0, 3.5), (0, -3.5)):
        S.line(ctx, (x + dx, y + dy), (x + dx, y + dy - seat_z), leg, 2.2)
    # back rest: a panel standing on the seat's far edge from the table
    if facing == "c":       # table up-right: back rest on the down-left side
        bc, br = (c - 0.3, r - 0.3), (c - 0.3, r + 0.3)
    else:                   # table up-left: back rest on the down-right side
        bc, br = (c - 0.3, r - 0.3), (c + 0.3, r - 0.3)
    back = [S.iso(bc[0], bc[1], seat_z), S.iso(br[0], br[1], seat_z),
            S.iso(br[0], br[1], seat_z + 16), S.iso(bc[0], bc[1], seat_z + 16)]
    S.ellipse(ctx, x, y - seat_z, 10, 5, colour, hl=0.3)
    if lv >= 5:
        S.ellipse(ctx, x, y - seat_z - 1, 7, 3.5, P["coral"], hl=0.3, width=1.2)
    S.face(ctx, back, colour if lv < 4 else S.lighten(colour, 0.1), hl=0.25, sh=0.15)
    if lv == 4:
        for k in range(1, 4):
            t = k / 4.0
            p0 = (back[0][0] + (back[1][0] - back[0][0]) * t,
                  back[0][1] + (back[1][1] - back[0][1]) * t)
            S.line(ctx, p0, (p0[0], p0[1] - 16), S.darken(colour, 0.25), 1)


def rows_desc(n):
    return range(n - 1, -1, -1)


# ------------------------------------------------------------------ bar

BOTTLES = [P["teal"], P["sun"], P["coral"], P["lime"], P["violet"], P["sky"], P["pink"]]


def draw_bar(ctx, lv, st, fp, shadow=True):
    n = fp.h
    BZ = F.BAR_COUNTER_Z
    SZ = BZ + 30
    acc = S.ACCENT["bar"]
    counter = [P["wood"], P["cream"], acc, acc, S.hexc("#5B3C8C")][lv - 1]
    top = [P["wood_light"], P["wood_light"], P["white"], P["chrome"], P["white"]][lv - 1]
    seat = [P["wood"], acc, acc, acc, P["gold"]][lv - 1]
    shelf = [P["wood_dark"], P["wood_dark"], P["wood"], P["slate"], P["slate"]][lv - 1]
    if shadow:
        S.shadow_box(ctx, 2.5, 0, 0.5, n, SZ)
        S.shadow_box(ctx, 1.1, 0, 0.8, n, BZ)
    # back shelf with bottles
    S.box(ctx, 2.5, 0, 0.5, n, 0, SZ, shelf)
    rnd = S.rng(10 + lv)
    for zs in (SZ - 22, SZ - 4):
        S.line(ctx, S.iso(2.0, -0.5, zs - 14), S.iso(2.0, n - 0.5, zs - 14),
               S.darken(shelf, 0.3), 2)
        k = 0
        r = -0.3
        while r < n - 0.55:
            x, y = S.iso(1.98, r, zs - 14)
            c = BOTTLES[rnd.randrange(len(BOTTLES))]
            bh = rnd.choice((10, 12, 14))
            S.rounded_rect(ctx, x - 2.5, y - bh, 5, bh, 1.5)
            S.fill_stroke(ctx, c, width=1.2)
            S.line(ctx, (x, y - bh), (x, y - bh - 3), S.darken(c, 0.3), 2)
            r += 0.28 if lv >= 3 else 0.4
            k += 1
    # the sign on the shelf: a cocktail glass, lit while serving
    sx, sy = S.iso(2.25, (n - 1) / 2, SZ)
    S.rounded_rect(ctx, sx - 17, sy - 30, 34, 26, 6)
    S.fill_stroke(ctx, P["slate"] if lv >= 3 else P["wood_dark"])
    glass_col = acc if st != "A" else S.mix(acc, P["slate"], 0.55)
    if st != "A":
        halo = cairo.RadialGradient(sx, sy - 17, 2, sx, sy - 17, 22)
        halo.add_color_stop_rgba(0, *acc, 0.45)
        halo.add_color_stop_rgba(1, *acc, 0)
        ctx.set_source(halo)
        ctx.arc(sx, sy - 17, 22, 0, 2 * math.pi)
        ctx.fill()
    S.poly(ctx, [(sx - 9, sy - 26), (sx + 9, sy - 26), (sx, sy - 16)])
    ctx.set_source_rgb(*S.lighten(glass_col, 0.2))
    ctx.set_line_width(2.2)
    ctx.stroke()
    S.line(ctx, (sx, sy - 16), (sx, sy - 9), S.lighten(glass_col, 0.2), 2.2)
    S.line(ctx, (sx - 5, sy - 9), (sx + 5, sy - 9), S.lighten(glass_col, 0.2), 2.2)
    lamp(ctx, sx + 11, sy - 24, st, acc, 3.5)
    if lv >= 5:
        bulbs(ctx, S.iso(2.25, -0.4, SZ + 4), S.iso(2.25, n - 0.6, SZ + 4), 2 * n + 1, st != "A", 4)
    # counter
    b1, rr1, t1, l1 = S.box(ctx, 1.1, 0, 0.8, n, 0, BZ, counter, top=top)
    # panels on the long (left) face
    for i in range(n):
        p0 = S.iso(0.6, i - 0.38, 6)
        p1 = S.iso(0.6, i + 0.38, 6)
        p2 = S.iso(0.6, i + 0.38, BZ - 6)
        p3 = S.iso(0.6, i - 0.38, BZ - 6)
        S.poly(ctx, [p0, p1, p2, p3])
        ctx.set_source_rgba(*S.darken(counter, 0.12), 1)
        ctx.fill_preserve()
        ctx.set_source_rgba(*S.lighten(counter, 0.25), 1)
        ctx.set_line_width(1.2)
        ctx.stroke()
    if lv >= 4:
        lit = st != "A"
        col = S.lighten(acc, 0.45) if lit else S.mix(acc, P["slate"], 0.4)
        if lit:
            S.line(ctx, S.iso(0.6, -0.45, BZ - 3), S.iso(0.6, n - 0.55, BZ - 3), acc, 6, 0.35)
        S.line(ctx, S.iso(0.6, -0.45, BZ - 3), S.iso(0.6, n - 0.55, BZ - 3), col, 2)
    if lv == 5:
        S.line(ctx, S.iso(0.6, -0.45, 3), S.iso(0.6, n - 0.55, 3), P["gold"], 2.5)
    # things on the counter: taps (level 2 up) and a lemon bowl
    tx, ty = S.iso(1.5, n - 0.8, BZ)
    if lv >= 2:
        S.rounded_rect(ctx, tx - 6, ty - 20, 12, 20, 3)
        S.fill_stroke(ctx, P["chrome"])
        for dx in (-3, 3):
            S.line(ctx, (tx + dx, ty - 18), (tx + dx, ty - 24), P["slate"], 2)
        if st != "A":
            lamp(ctx, tx, ty - 11, st, P["sun"], 2.5)
    bx, by = S.iso(1.5, 0.2, BZ)
    S.ellipse(ctx, bx, by, 8, 4, P["white"])
    for k, (dx, dy) in enumerate(((-3, -2), (3, -2), (0, -4))):
        S.ellipse(ctx, bx + dx, by + dy, 3, 2.4, P["sun"] if k != 1 else P["lime"], width=1)
    if lv == 5:
        plant(ctx, *S.iso(1.5, n - 0.2, BZ), size=0.6, pot=P["gold"], seed=7)
    # stools, back to front
    for i in rows_desc(n):
        stool(ctx, 0, i, seat, F.BAR_SEAT_Z - 4)


# ------------------------------------------------------------------ glasses and cocktails

def glass_frames():
    """Frame 0 a plain glass (lemonade), 1-4 the cocktails."""
    sh = S.Sheet(28, 40, 5, 1, 14, 36)
    drinks = [(P["sun"], "plain"), (S.hexc("#3BA7F0"), "lagoon"), (P["orange"], "sunrise"),
              (S.hexc("#7FD35A"), "mint"), (P["pink"], "berry")]
    for i, (c, kind) in enumerate(drinks):
        ctx = sh.frame(i)
        ctx.translate(0, 0)
        if kind == "plain":
            S.poly(ctx, [(-6, -22), (6, -22), (5, 0), (-5, 0)])
            ctx.set_source_rgba(*P["glass"], 0.9)
            ctx.fill()
            S.poly(ctx, [(-5.4, -16), (5.4, -16), (5, 0), (-5, 0)])
            ctx.set_source_rgb(*c)
            ctx.fill()
            S.ellipse(ctx, 0, -17, 5.6, 2, P["white"], width=1)
            S.poly(ctx, [(-6, -22), (6, -22), (5, 0), (-5, 0)])
            ctx.set_source_rgb(*S.darken(P["glass"], 0.45))
            ctx.set_line_width(1.5)
            ctx.stroke()
            S.line(ctx, (-3, -19), (-2.5, -3), P["white"], 1.5, 0.8)
        else:
            # a stemmed cocktail glass with fruit and straw
            S.ellipse(ctx, 0, -1, 6, 2, P["glass"], line=S.darken(P["glass"], 0.45), width=1.2)
            S.line(ctx, (0, -1), (0, -12), S.darken(P["glass"], 0.45), 2)
            S.poly(ctx, [(-10, -26), (10, -26), (0, -12)])
            ctx.set_source_rgba(*P["glass"], 0.9)
            ctx.fill()
            S.poly(ctx, [(-8.4, -24), (8.4, -24), (0, -13.5)])
            ctx.set_source_rgb(*c)
            ctx.fill()
            S.poly(ctx, [(-10, -26), (10, -26), (0, -12)])
            ctx.set_source_rgb(*S.darken(c, 0.45))
            ctx.set_line_width(1.5)
            ctx.stroke()
            S.line(ctx, (3, -24), (8, -34), P["red"] if i != 4 else P["white"], 2)
            fruit = [P["lime"], P["coral"], P["leaf"], P["violet"]][i - 1]
            S.ellipse(ctx, -8, -27, 4, 4, fruit, width=1.2, hl=0.4)
    return sh


def cocktail_icons():
    """The drink machine's four drinks as 48 x 48 buttons, one column each; row 0 the
    button, row 1 the same lit (picked)."""
    g = glass_frames()
    sh = S.Sheet(48, 48, 4, 2, 24, 24)
    for row in range(2):
        for i in range(4):
            ctx = sh.frame(row * 4 + i)
            S.rounded_rect(ctx, -21, -21, 42, 42, 9)
            S.fill_stroke(ctx, P["cream"] if row == 0 else P["sun"],
                          line=S.darken(S.ACCENT["bar"], 0.2))
            ctx.save()
            ctx.scale(1.1, 1.1)
            ctx.set_source_surface(g.frame_surface(i + 1), -14, -36 + 16)
            ctx.paint()
            ctx.restore()
    return sh


def drink_machine():
    """The cocktail station standing on the bar counter (its anchor is its foot, put on the
    counter top): a blender and a shaker on a tray, 3 frames: idle, preparing (shaking),
    ready (glowing)."""
    sh = S.Sheet(80, 84, 3, 1, 38, 66)
    acc = S.ACCENT["bar"]
    for i in range(3):
        ctx = sh.frame(i)
        S.ellipse(ctx, 0, 0, 20, 8, P["slate"], hl=0.2)
        x, y = 0, -2
        # blender
        S.rounded_rect(ctx, x - 14, y - 34, 12, 26, 3)
        S.fill_stroke(ctx, P["glass"])
        S.rounded_rect(ctx, x - 13, y - 20, 10, 12, 2)
        ctx.set_source_rgb(*[P["cream"], P["pink"], S.hexc("#3BA7F0")][i])
        ctx.fill()
        S.rounded_rect(ctx, x - 16, y - 8, 16, 8, 2)
        S.fill_stroke(ctx, acc)
        # shaker, tilted while shaking
        ctx.save()
        ctx.translate(x + 9, y - 2)
        ctx.rotate([0, -0.35, 0][i])
        S.rounded_rect(ctx, -5, -22, 10, 22, 3)
        S.fill_stroke(ctx, P["chrome"])
        S.rounded_rect(ctx, -4, -27, 8, 6, 2)
        S.fill_stroke(ctx, P["steel"])
        ctx.restore()
        if i == 1:
            for k in range(3):
                S.line(ctx, (x + 18 + k * 3, y - 30 + k * 5), (x + 22 + k * 3, y - 33 + k * 5),
                       P["white"], 1.5)
        if i == 2:
            for a in range(8):
                ang = a * math.pi / 4
                S.line(ctx, (x - 8 + math.cos(ang) * 17, y - 22 + math.sin(ang) * 17),
                       (x - 8 + math.cos(ang) * 23, y - 22 + math.sin(ang) * 23), P["sun"], 2)
    return sh


# ------------------------------------------------------------------ café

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
    if shadow:
        for i in range(k):
            x, y = S.iso(2 * i + 1, 1)
            S.shadow_ellipse(ctx, x, y, 15, 7.5, 40, 0.6)
    # floor mat for the finer levels
    if lv >= 2:
        pts = S.diamond(0, 0, 2 * k, 2)
        S.poly(ctx, pts)
        ctx.set_source_rgba(*(P["coral_floor"] if lv < 5 else P["cream"]), 0.55)
        ctx.fill()
        S.poly(ctx, S.diamond(0.15, 0.15, 2 * k - 0.3, 1.7))
        ctx.set_source_rgba(*S.darken(P["coral_floor"], 0.2), 0.6)
        ctx.set_line_width(1.5)
        ctx.stroke()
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


# ------------------------------------------------------------------ rental

ITEMS = ["surfboard", "snorkel", "beachball", "kite", "skates"]


def draw_item(ctx, name, x, y, scale=1.0, grey=False):
    """A rental item standing/hanging with its centre-bottom at (x, y)."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)

    def c(col):
        return S.mix(col, S.hexc("#C9C4BA"), 0.8) if grey else col
    if name == "surfboard":
        ctx.save()
        ctx.rotate(-0.2)
        S.ellipse(ctx, 0, -16, 6, 16, c(P["sky"]), hl=0.3)
        S.line(ctx, (0, -31), (0, -1), c(P["white"]), 2)
        ctx.restore()
    elif name == "snorkel":
        S.rounded_rect(ctx, -10, -16, 20, 11, 5)
        S.fill_stroke(ctx, c(P["sun"]))
        S.rounded_rect(ctx, -7, -14, 14, 7, 3)
        S.fill_stroke(ctx, c(P["glass"]), width=1.2)
        S.line(ctx, (9, -10), (11, -28), c(P["coral"]), 3)
    elif name == "beachball":
        S.ellipse(ctx, 0, -11, 11, 11, c(P["white"]))
        for k, col in enumerate((P["coral"], P["sun"], P["sky"])):
            ctx.save()
            ctx.new_path()
            ctx.arc(0, -11, 10, 0, 2 * math.pi)
            ctx.clip()
            ctx.translate(0, -11)
            ctx.rotate(k * 2.1)
            S.poly(ctx, [(0, 0), (-4, -12), (4, -12)])
            ctx.set_source_rgb(*c(col))
            ctx.fill()
            ctx.restore()
        S.ellipse(ctx, 0, -11, 11, 11, c(P["white"]), alpha=0.0)
        ctx.new_path()
        ctx.arc(0, -11, 11, 0, 2 * math.pi)
        ctx.set_source_rgb(*S.darken(c(P["coral"]), 0.3))
        ctx.set_line_width(2)
        ctx.stroke()
    elif name == "kite":
        S.poly(ctx, [(0, -30), (11, -18), (0, -4), (-11, -18)])
        S.fill_stroke(ctx, c(P["violet"]))
        S.poly(ctx, [(0, -30), (11, -18), (0, -18)])
        ctx.set_source_rgb(*c(P["pink"]))
        ctx.fill()
        S.line(ctx, (0, -4), (4, 4), c(P["slate"]), 1.2)
    elif name == "skates":
        S.rounded_rect(ctx, -9, -20, 11, 14, 4)
        S.fill_stroke(ctx, c(P["lime"]))
        S.rounded_rect(ctx, -10, -8, 18, 5, 2)
        S.fill_stroke(ctx, c(P["lime"]))
        for dx in (-7, -1, 5):
            S.ellipse(ctx, dx, -2, 2.4, 2.4, c(P["slate"]), width=1)
    ctx.restore()


def item_sheets():
    """itm-img of each rental item: frame 0 available, frame 1 out (greyed)."""
    out = {}
    for name in ITEMS:
        sh = S.Sheet(44, 44, 2, 1, 22, 38)
        for i in range(2):
            ctx = sh.frame(i)
            S.rounded_rect(ctx, -20, -36, 40, 40, 8)
            S.fill_stroke(ctx, P["cream"] if i == 0 else S.hexc("#E4E0D8"),
                          line=S.darken(S.ACCENT["rent"], 0.1) if i == 0 else S.hexc("#A8A39A"))
            draw_item(ctx, name, 0, 0, 0.95, grey=i == 1)
        out[name] = sh
    return out


def item_icons():
    """The wished item in a client's balloon (rent-wills.animation): one frame per item."""
    sh = S.Sheet(40, 44, len(ITEMS), 1, 20, 36)
    for i, name in enumerate(ITEMS):
        draw_item(sh.frame(i), name, 0, 0, 0.95)
    return sh


def awning(ctx, c0, c1, r, z, colours, depth=0.45):
    """A striped awning along the columns c0..c1 hanging toward row r - depth."""
    n = int((c1 - c0) * 4)
    for k in range(n):
        a = c0 + (c1 - c0) * k / n
        b = c0 + (c1 - c0) * (k + 1) / n
        pts = [S.iso(a, r, z), S.iso(b, r, z), S.iso(b, r - depth, z - 10),
               S.iso(a, r - depth, z - 10)]
        S.poly(ctx, pts)
        ctx.set_source_rgb(*colours[k % len(colours)])
        ctx.fill()
        # scallop
        mx, my = S.iso((a + b) / 2, r - depth, z - 10)
        ctx.new_path()
        ctx.arc(mx, my, 6, 0, math.pi)
        ctx.set_source_rgb(*colours[k % len(colours)])
        ctx.fill()
    S.poly(ctx, [S.iso(c0, r, z), S.iso(c1, r, z), S.iso(c1, r - depth, z - 10),
                 S.iso(c0, r - depth, z - 10)])
    ctx.set_source_rgb(*S.darken(colours[0], 0.3))
    ctx.set_line_width(1.5)
    ctx.stroke()


def draw_rent(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["rent"]
    n = F.RENT_ITEMS[lv - 1]
    kz = F.KIOSK_COUNTER_Z
    wz = 96
    body = [P["wood"], P["cream"], P["white"], P["white"]][lv - 1]
    wall = [P["wood_light"], P["sky"], P["sky"], S.hexc("#2D7FC4")][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, 1.5, 2.45, 2.2, wz)
        S.ishadow(ctx, -0.45, 0.5, 2.45, 1.1, kz)
    # display wall; the awning hangs from its top, above the items
    S.ibox(ctx, -0.45, 1.5, 2.45, 2.2, 0, wz, wall, top=S.lighten(wall, 0.3))
    if lv >= 3:
        awning(ctx, -0.45, 2.45, 1.5, wz - 2, [acc, P["white"]], 0.4)
    # the items hang on the wall's front (right) face, which faces down-right toward the
    # clients, between the counter top and the awning
    for k in range(n):
        c = -0.3 + 2.6 * (k + 0.5) / n
        x, y = S.iso(c, 1.5, kz + 8)
        draw_item(ctx, ITEMS[k], x, y, 0.9 if n < 5 else 0.8)
    if lv >= 4:
        bulbs(ctx, S.iso(-0.45, 1.1, wz - 14), S.iso(2.45, 1.1, wz - 14), 9, st != "A", 3)
    # counter
    S.ibox(ctx, -0.45, 0.5, 2.45, 1.1, 0, kz, body,
           top=P["wood_light"] if lv < 3 else P["chrome"])
    # stripes on the counter front
    for k in range(6):
        c = -0.45 + 2.9 * (k + 0.5) / 6
        S.line(ctx, S.iso(c, 0.5, 5), S.iso(c, 0.5, kz - 5),
               acc if lv >= 2 else S.darken(body, 0.15), 3)
    # sign on the wall top with a surfboard and a ball, and the lamp
    sx, sy = S.iso(1, 1.85, wz)
    S.rounded_rect(ctx, sx - 30, sy - 26, 60, 22, 7)
    S.fill_stroke(ctx, P["white"] if lv < 4 else P["slate"], line=S.darken(acc, 0.3))
    draw_item(ctx, "surfboard", sx - 12, sy - 6, 0.55)
    draw_item(ctx, "beachball", sx + 6, sy - 7, 0.55)
    lamp(ctx, sx + 22, sy - 15, st, acc, 3.5)
    if lv >= 2:
        plant(ctx, *S.iso(2.2, 0.0), size=0.7, pot=acc, seed=9)


def draw_machine(ctx, lv, st, fp, shadow=True):
    """The try-out deck: one stand per item behind the places."""
    acc = S.ACCENT["rent"]
    n = fp.w
    deck = [P["wood_light"], P["wood_light"], P["wood"], P["wood"]][lv - 1]
    S.poly(ctx, S.diamond(0, 0, n, 2))
    S.fill_stroke(ctx, deck)
    for k in range(1, 2 * n):
        S.line(ctx, S.corner(k / 2, 0), S.corner(k / 2, 2), S.darken(deck, 0.15), 1)
    for k in range(n - 1, -1, -1):
        x, y = S.iso(k, 1)
        if shadow:
            S.shadow_ellipse(ctx, x, y, 10, 5, 46)
        S.line(ctx, (x - 8, y), (x - 8, y - 40), S.darken(P["steel"], 0.3), 3)
        S.line(ctx, (x + 8, y), (x + 8, y - 40), S.darken(P["steel"], 0.3), 3)
        S.line(ctx, (x - 8, y - 38), (x + 8, y - 38), P["steel"], 3)
        draw_item(ctx, ITEMS[k % len(ITEMS)], x, y - 8, 1.0)
        S.ellipse(ctx, x, y + 1, 9, 3.5, acc if lv >= 3 else P["cream"], width=1.5)
    lamp_post(ctx, *S.iso(n - 0.45, 0.35), 46, st, acc)


def draw_rentexit(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["rent"]
    body = [P["wood"], P["cream"], P["white"], P["white"]][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, 0.55, 1.45, 1.2, F.KIOSK_COUNTER_Z)
    S.ibox(ctx, -0.45, 0.55, 1.45, 1.2, 0, F.KIOSK_COUNTER_Z, body,
           top=P["wood_light"] if lv < 3 else P["chrome"])
    # return bin with an arrow
    x, y = S.iso(0.5, 0.88, F.KIOSK_COUNTER_Z)
    S.rounded_rect(ctx, x - 16, y - 14, 32, 14, 3)
    S.fill_stroke(ctx, acc)
    S.poly(ctx, [(x - 7, y - 26), (x + 3, y - 26), (x + 3, y - 31), (x + 11, y - 23),
                 (x + 3, y - 15), (x + 3, y - 20), (x - 7, y - 20)])
    S.fill_stroke(ctx, P["white"], line=S.darken(acc, 0.3))
    # a handed-back ball and board in the bin
    draw_item(ctx, "beachball", x - 8, y - 9, 0.45)
    lamp_post(ctx, *S.iso(1.5, 0.5), 46, st, acc)
    if lv >= 3:
        # a little canopy on two poles behind the counter, high above the return bin
        for c in (-0.4, 1.4):
            S.line(ctx, S.iso(c, 1.2), S.iso(c, 1.2, 84), S.darken(P["steel"], 0.3), 3)
        awning(ctx, -0.45, 1.45, 1.2, 86, [acc, P["white"]], 0.4)


# ------------------------------------------------------------------ mini golf

def draw_mgolf(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["mgolf"]
    w, h = fp.w, fp.h
    z = F.MGOLF_GREEN_Z
    rim = [P["wood"], P["wood"], P["stone"], P["stone"], P["white"], P["white"], P["gold"]][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, 0.55, w - 0.55, h - 0.45, 8)
    # the green, raised a little, with a rim
    S.ibox(ctx, -0.45, 0.55, w - 0.55, h - 0.45, 0, z, rim, top=rim, bands=False)
    S.poly(ctx, S.idiamond(-0.3, 0.7, w - 0.7, h - 0.6, z))
    S.fill_stroke(ctx, P["green_felt"], line=S.darken(P["green_felt"], 0.25))
    # mowing stripes
    for k in range(1, h - 1):
        S.poly(ctx, [S.iso(-0.3, 0.7 + k - 0.5, z), S.iso(w - 0.7, 0.7 + k - 0.5, z),
                     S.iso(w - 0.7, 0.7 + k - 0.25, z), S.iso(-0.3, 0.7 + k - 0.25, z)])
        ctx.set_source_rgba(*S.lighten(P["green_felt"], 0.12), 1)
        ctx.fill()
    # the tee strip for the players, on row 0 in front of the green
    if lv >= 3:
        S.poly(ctx, S.idiamond(-0.45, -0.45, w - 0.55, 0.45))
        ctx.set_source_rgba(*S.lighten(acc, 0.5), 0.6)
        ctx.fill()
    starts = F.BALL_START[lv]
    course = COURSES[1 if lv <= 2 else 2 if lv <= 5 else 3]
    hole = course[-1]
    # obstacles grow with the levels
    if lv >= 4:
        # a pond with a little bridge
        px, py = S.iso(w - 1.5, h - 2.0, z)
        S.ellipse(ctx, px, py, 26, 11, P["sea"], line=S.darken(P["sea"], 0.3), hl=0.3)
        S.line(ctx, (px - 12, py - 2), (px - 4, py + 2), P["foam"], 1.5)
    # the lanes: exactly where the balls roll, a lighter strip with a border
    for width, colour in ((17, S.darken(P["green_felt"], 0.2)),
                          (13, S.lighten(P["green_felt"], 0.28))):
        for sx, sy in starts:
            ctx.new_path()
            for k, (dx, dy) in enumerate(course):
                (ctx.move_to if k == 0 else ctx.line_to)(sx + dx, sy + dy)
            ctx.set_source_rgb(*colour)
            ctx.set_line_width(width)
            ctx.stroke()
    for bi, (sx, sy) in enumerate(starts):
        hx, hy = sx + hole[0], sy + hole[1]
        # tee mat
        S.poly(ctx, [(sx - 9, sy), (sx, sy - 4.5), (sx + 9, sy), (sx, sy + 4.5)])
        S.fill_stroke(ctx, S.lighten(P["green_felt"], 0.3), width=1.2)
        # hole and flag
        S.ellipse(ctx, hx, hy, 5, 2.5, S.hexc("#24422C"), line=S.hexc("#1A301F"), width=1)
        S.line(ctx, (hx, hy), (hx, hy - 26), P["white"], 2)
        flag = [P["coral"], P["sun"], P["sky"]][bi]
        S.poly(ctx, [(hx, hy - 26), (hx + 12, hy - 22), (hx, hy - 18)])
        S.fill_stroke(ctx, flag, width=1.2)
    if lv >= 6:
        # a windmill obstacle
        mx, my = S.iso(1.2, h - 1.8, z)
        S.ibox(ctx, 0.9, h - 2.1, 1.5, h - 1.5, z, z + 34, P["white"], top=P["coral"])
        ctx.save()
        ctx.translate(mx - 8, my - 30)
        for k in range(4):
            ctx.rotate(math.pi / 2)
            S.poly(ctx, [(0, 0), (3, -18), (-3, -18)])
            S.fill_stroke(ctx, P["cream"] if st == "A" else P["sun"], width=1.2)
        ctx.restore()
    if lv == 7:
        for k in range(3):
            plant(ctx, *S.iso(w - 0.8, 1.5 + k * 1.7), size=0.55, pot=P["gold"], seed=20 + k)
    # a sign post with the status lamp at the front corner
    lamp_post(ctx, *S.iso(-0.5, 0.45), 44, st, acc)
    x, y = S.iso(-0.5, 0.45, 30)
    S.rounded_rect(ctx, x - 14, y - 6, 14, 12, 3)
    S.fill_stroke(ctx, acc)
    S.line(ctx, (x - 10, y + 3), (x - 4, y - 3), P["white"], 2)
    S.ellipse(ctx, x - 3.5, y + 2, 2, 2, P["white"], width=0.8)


COURSES = {
    1: [(0, 0), (-65, -30), (-85, -45), (-65, -55)],
    2: [(0, 0), (-70, -25), (-110, -45), (-120, -75), (-75, -85), (-45, -75), (-60, -55)],
    3: [(0, 0), (-50, -30), (-110, -55), (-105, -80), (-55, -90), (-25, -55), (-85, -15),
        (-130, 5), (-85, 20)],
}


def ball_sheet():
    sh = S.Sheet(16, 14, 1, 1, 7, 10)
    ctx = sh.frame(0)
    S.ellipse(ctx, 1.5, 0.5, 4, 1.6, S.SHADOW, line=S.SHADOW, alpha=0.3)
    S.ellipse(ctx, 0, -3, 3.6, 3.6, P["white"], line=S.hexc("#8D8A80"), hl=0.5, width=1.4)
    return sh


# ------------------------------------------------------------------ air hockey

def hockey_table(ctx, r0, lv, st, shadow):
    """A table over the cells (1..2, r0..r0+1), players at its two ends."""
    acc = S.ACCENT["ahockey"]
    z = F.AHOCKEY_TABLE_Z
    frame_col = [P["white"], P["white"], P["slate"], P["slate"]][lv - 1]
    c0, c1, q0, q1 = 0.55, 2.45, r0 - 0.3, r0 + 1.3
    if shadow:
        S.ishadow(ctx, c0, q0, c1, q1, z)
    # legs
    for c, r in ((c0 + 0.1, q0 + 0.1), (c1 - 0.1, q0 + 0.1), (c0 + 0.1, q1 - 0.1)):
        x, y = S.iso(c, r)
        S.line(ctx, (x, y), (x, y - z), S.darken(frame_col, 0.45), 4)
    S.ibox(ctx, c0, q0, c1, q1, z - 8, z, frame_col, top=frame_col)
    lit = st != "A"
    S.poly(ctx, S.idiamond(c0 + 0.1, q0 + 0.1, c1 - 0.1, q1 - 0.1, z))
    S.fill_stroke(ctx, S.lighten(acc, 0.6) if lit else S.lighten(acc, 0.45),
                  line=S.darken(acc, 0.3))
    if lv == 4:
        # a neon rim that lights up while playing
        S.poly(ctx, S.idiamond(c0, q0, c1, q1, z - 4))
        ctx.set_source_rgba(*(S.lighten(acc, 0.3) if lit else S.mix(acc, P["slate"], 0.5)), 1)
        ctx.set_line_width(2)
        ctx.stroke()
    # centre line and circle
    S.line(ctx, S.iso(1.5, q0 + 0.1, z), S.iso(1.5, q1 - 0.1, z), P["white"], 2)
    S.ellipse(ctx, *S.iso(1.5, r0 + 0.5, z), 10, 5, S.lighten(acc, 0.55), line=P["white"],
              width=1.6)
    # goals at the ends
    for c in (c0 + 0.12, c1 - 0.12):
        S.line(ctx, S.iso(c, r0 + 0.2, z + 1), S.iso(c, r0 + 0.8, z + 1), S.darken(acc, 0.5), 4)
    # air holes sparkle while playing
    if lit:
        rnd = S.rng(int(r0 * 10) + lv)
        for k in range(12):
            x, y = S.iso(rnd.uniform(c0 + 0.25, c1 - 0.25), rnd.uniform(q0 + 0.25, q1 - 0.25), z)
            S.ellipse(ctx, x, y, 1.2, 0.8, P["white"], width=0.5)
    if lv >= 2:
        # score board at the far side
        x, y = S.iso(c1 - 0.2, q1 + 0.15)
        S.line(ctx, (x, y), (x, y - z - 22), S.darken(frame_col, 0.4), 2.5)
        S.rounded_rect(ctx, x - 15, y - z - 36, 30, 16, 3)
        S.fill_stroke(ctx, P["slate"], line=S.darken(acc, 0.4))
        S.text(ctx, x, y - z - 23, "0:0" if st == "A" else "2:1", 13, colour=P["sun"])
    # mallets at the two ends
    for c, col in ((c0 + 0.3, P["coral"]), (c1 - 0.3, P["sky"])):
        x, y = S.iso(c, r0 + 0.5, z)
        S.cylinder(ctx, x, y, 4.5, 2.2, 0, 5, col)


def draw_ahockey(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["ahockey"]
    if lv > 2:
        hockey_table(ctx, 3, lv, st, shadow)
        lamp_post(ctx, *S.iso(-0.4, 2.0), 52, st, acc)
    hockey_table(ctx, 0, lv, st, shadow)
    if lv <= 2:
        lamp_post(ctx, *S.iso(-0.4, 1.2), 52, st, acc)


def puck_sheet():
    sh = S.Sheet(20, 16, 1, 1, 10, 9)
    ctx = sh.frame(0)
    S.cylinder(ctx, 0, 0, 5.5, 2.8, 0, 3, S.hexc("#E8473F"))
    return sh


# ------------------------------------------------------------------ darts

def board(ctx, x, y, r=13):
    cols = [S.hexc("#2A2A2E"), P["cream"]]
    for k in range(20):
        a0 = 2 * math.pi * k / 20
        a1 = 2 * math.pi * (k + 1) / 20
        ctx.new_path()
        ctx.move_to(x, y)
        ctx.arc(x, y, r, a0, a1)
        ctx.close_path()
        ctx.set_source_rgb(*cols[k % 2])
        ctx.fill()
    for rr, c in ((r, None), (r * 0.62, None)):
        ctx.new_path()
        ctx.arc(x, y, rr, 0, 2 * math.pi)
        ctx.set_source_rgb(*P["red"])
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.new_path()
    ctx.arc(x, y, r + 2.5, 0, 2 * math.pi)
    ctx.set_source_rgb(*S.hexc("#1F1F24"))
    ctx.set_line_width(3)
    ctx.stroke()
    S.ellipse(ctx, x, y, 2.6, 2.6, P["red"], line=S.hexc("#1F1F24"), width=1)


def draw_darts(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["darts"]
    w = fp.w
    boards = (F.DARTS_POINTS[lv - 1] + 1) // 2
    wall = [P["wood"], P["wood"], P["wall"], P["wall"], S.hexc("#38404F"), S.hexc("#38404F"),
            S.hexc("#2B2F3D")][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, 2.1, w - 0.55, 2.45, 100, 0.8)
    S.ibox(ctx, -0.45, 2.1, w - 0.55, 2.45, 0, 100, wall, top=S.lighten(wall, 0.25))
    # throw line on the floor
    S.line(ctx, S.iso(-0.45, 0.45), S.iso(w - 0.55, 0.45), acc if lv >= 3 else P["white"], 3)
    for k in range(boards):
        cx = 2 * k + 0.5
        x, y = S.iso(cx, 2.1, 62)
        if lv >= 3:
            # a backing board
            S.poly(ctx, [S.iso(cx - 0.55, 2.1, 40), S.iso(cx + 0.55, 2.1, 40),
                         S.iso(cx + 0.55, 2.1, 86), S.iso(cx - 0.55, 2.1, 86)])
            S.fill_stroke(ctx, S.hexc("#2A2A2E") if lv < 5 else acc)
        board(ctx, x, y, 13 if lv < 6 else 14)
        if lv >= 5:
            # a score board next to it
            sx, sy = S.iso(cx + 0.8, 2.1, 72)
            S.rounded_rect(ctx, sx - 7, sy - 10, 14, 20, 2)
            S.fill_stroke(ctx, P["slate"], line=S.lighten(P["slate"], 0.3))
            for j in range(3):
                S.line(ctx, (sx - 4, sy - 5 + j * 5), (sx + 4, sy - 5 + j * 5), P["white"], 1.2)
    # lamp over the wall, neon at the top levels
    lx, ly = S.iso(-0.2, 2.1, 96)
    lamp(ctx, lx, ly, st, acc, 4)
    if lv >= 6:
        lit = st != "A"
        a, b = S.iso(0.2, 2.1, 94), S.iso(w - 0.8, 2.1, 94)
        if lit:
            S.line(ctx, a, b, acc, 7, 0.35)
        S.line(ctx, a, b, S.lighten(acc, 0.4) if lit else S.mix(acc, P["slate"], 0.5), 2.5)
    if lv == 7:
        plant(ctx, *S.iso(w - 0.8, 0.9), size=0.8, pot=P["gold"], seed=12)
        plant(ctx, *S.iso(-0.2, 1.2), size=0.7, pot=P["gold"], seed=13)


def dart_sheet():
    """dart+k: three darts stuck in a board, drawn over the board while it is played."""
    sh = S.Sheet(40, 36, 1, 1, 18, 18)
    ctx = sh.frame(0)
    for (dx, dy), col in zip(((-4, -3), (3, 1), (-1, 5)), (P["sun"], P["sky"], P["lime"])):
        S.line(ctx, (dx, dy), (dx + 8, dy + 6), S.hexc("#5A5560"), 2)
        S.poly(ctx, [(dx + 8, dy + 6), (dx + 14, dy + 6), (dx + 12, dy + 10)])
        S.fill_stroke(ctx, col, width=1)
        S.ellipse(ctx, dx, dy, 1.2, 1.2, P["chrome"], width=0.8)
    return sh


# ------------------------------------------------------------------ concert

def speaker(ctx, c, r, z0, height, lv):
    body = S.hexc("#2F2F36")
    S.ibox(ctx, c - 0.3, r - 0.3, c + 0.3, r + 0.3, z0, z0 + height, body, top=S.hexc("#4A4A55"))
    x, y = S.iso(c - 0.3, r, z0)
    for k, rr in enumerate((7, 4.5)):
        cy = y - height * (0.3 + 0.45 * k)
        S.ellipse(ctx, x + 6, cy, rr * 0.8, rr, S.hexc("#55555F"), line=S.hexc("#1C1C20"), hl=0.3)


def draw_concert(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["concert"]
    stage_z = [16, 20, 24][lv - 1]
    deck = [P["wood"], P["wood_dark"], S.hexc("#3A3440")][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, 0.55, 5.45, 2.45, stage_z + 40, 0.9)
    # stage platform
    S.ibox(ctx, -0.45, 0.55, 5.45, 2.45, 0, stage_z, deck, top=S.lighten(deck, 0.2))
    # skirt lights along the stage front
    for k in range(12):
        c = -0.3 + 5.6 * (k + 0.5) / 12
        x, y = S.iso(c, 0.55, stage_z * 0.5)
        on = st != "A" and (k % 2 == 0 or st == "C")
        S.ellipse(ctx, x, y, 2.2, 2.2, P["sun"] if on else S.mix(P["sun"], P["slate"], 0.6),
                  width=1)
    # truss: two posts at the back corners and a bar over the stage
    t_z = stage_z + 120
    for c in (-0.3, 5.3):
        a = S.iso(c, 2.7, stage_z)
        b = S.iso(c, 2.7, t_z)
        S.line(ctx, a, b, S.darken(P["steel"], 0.35), 6)
        S.line(ctx, a, b, P["steel"], 2.5)
    a, b = S.iso(-0.3, 2.7, t_z), S.iso(5.3, 2.7, t_z)
    S.line(ctx, a, b, S.darken(P["steel"], 0.35), 7)
    S.line(ctx, a, b, P["steel"], 3)
    for k in range(7):
        c = -0.3 + 5.6 * k / 6
        x, y = S.iso(c, 2.7, t_z)
        S.line(ctx, (x, y), (x + 5, y + 7), S.darken(P["steel"], 0.35), 1.5)
    # spot lamps on the truss
    spots = 3 + lv
    for k in range(spots):
        c = 0.1 + 4.8 * k / (spots - 1)
        x, y = S.iso(c, 2.7, t_z)
        col = [P["pink"], P["sun"], P["sky"], P["violet"], P["lime"], P["orange"]][k % 6]
        if st != "A":
            beam = cairo.LinearGradient(x, y, x, y + 90)
            beam.add_color_stop_rgba(0, *col, 0.35 if st == "C" else 0.22)
            beam.add_color_stop_rgba(1, *col, 0.0)
            S.poly(ctx, [(x - 3, y + 6), (x + 3, y + 6), (x + 16, y + 90), (x - 16, y + 90)])
            ctx.set_source(beam)
            ctx.fill()
        S.rounded_rect(ctx, x - 5, y + 1, 10, 9, 2)
        S.fill_stroke(ctx, S.hexc("#2F2F36"))
        S.ellipse(ctx, x, y + 9, 3.5, 1.8, col if st != "A" else S.mix(col, P["slate"], 0.6),
                  width=1)
    # speakers at both front corners
    speaker(ctx, 5.1, 1.0, stage_z, 36 + 8 * lv, lv)
    speaker(ctx, -0.1, 1.0, stage_z, 36 + 8 * lv, lv)
    if lv >= 2:
        speaker(ctx, 5.1, 2.2, stage_z, 26, lv)
        speaker(ctx, -0.1, 2.2, stage_z, 26, lv)
    # the status lamp on top of the front left speaker, in front of every backdrop
    x, y = S.iso(-0.1, 1.0, stage_z + 36 + 8 * lv)
    lamp(ctx, x, y - 8, st, acc, 5)
    if lv == 3:
        bulbs(ctx, S.iso(-0.3, 2.7, t_z - 6), S.iso(5.3, 2.7, t_z - 6), 14, st != "A", 8)


def stage_styles(fp):
    """stage-pop, stage-rock, stage-country: the backdrop and instruments of each style, in
    the concert's frame; and anim-<style>1..3: little 4-frame loops (lights, notes, flags)."""
    out = []
    stage_z = [16, 20, 24][fp.level - 1]
    for style in ("pop", "rock", "country"):
        sh = S.Sheet(fp.fw, fp.fh, 1, 1, fp.ax, fp.ay)
        ctx = sh.frame(0)
        back = {"pop": [P["pink"], P["violet"]], "rock": [S.hexc("#2B2B33"), P["red"]],
                "country": [P["wood_light"], P["wood"]]}[style]
        # backdrop on the back edge of the stage
        pts = [S.iso(0.2, 2.65, stage_z), S.iso(4.8, 2.65, stage_z),
               S.iso(4.8, 2.65, stage_z + 84), S.iso(0.2, 2.65, stage_z + 84)]
        S.face(ctx, pts, back[0], hl=0.2, sh=0.15)
        if style == "pop":
            for k in range(9):
                c = 0.5 + 4.0 * k / 8
                x, y = S.iso(c, 2.6, stage_z + 24 + 40 * ((k * 37) % 5) / 5)
                star(ctx, x, y, 6, P["white"] if k % 2 else P["sun"])
            # keyboard on a stand
            x, y = S.iso(1.5, 1.7, stage_z)
            S.line(ctx, (x - 8, y), (x + 8, y - 18), P["slate"], 2.5)
            S.line(ctx, (x + 8, y), (x - 8, y - 18), P["slate"], 2.5)
            S.box(ctx, 1.0, 1.5, 1.0, 0.35, stage_z + 18, stage_z + 24, P["white"],
                  top=P["white"])
            for k in range(8):
                S.line(ctx, S.iso(1.05 + k * 0.11, 1.35, stage_z + 24),
                       S.iso(1.05 + k * 0.11, 1.6, stage_z + 24), P["slate"], 1)
        elif style == "rock":
            # lightning bolt on the backdrop, amp stack and drum kit
            x, y = S.iso(2.5, 2.6, stage_z + 55)
            S.poly(ctx, [(x - 6, y - 30), (x + 10, y - 30), (x + 2, y - 8), (x + 12, y - 8),
                         (x - 8, y + 26), (x - 2, y + 2), (x - 12, y + 2)])
            S.fill_stroke(ctx, P["sun"])
            S.box(ctx, 3.9, 1.9, 0.7, 0.5, stage_z, stage_z + 36, S.hexc("#1F1F24"),
                  top=S.hexc("#3A3A44"))
            drum_kit(ctx, 2.0, 1.8, stage_z, P["red"])
        else:
            # barn planks, a wagon wheel, hay bales
            for k in range(1, 10):
                c = 0.2 + 4.6 * k / 10
                S.line(ctx, S.iso(c, 2.62, stage_z), S.iso(c, 2.62, stage_z + 84),
                       S.darken(back[0], 0.2), 1.5)
            x, y = S.iso(1.0, 2.6, stage_z + 45)
            ctx.new_path()
            ctx.arc(x, y, 18, 0, 2 * math.pi)
            ctx.set_source_rgb(*P["wood_dark"])
            ctx.set_line_width(4)
            ctx.stroke()
            for k in range(8):
                a = k * math.pi / 4
                S.line(ctx, (x, y), (x + 18 * math.cos(a), y + 18 * math.sin(a)),
                       P["wood_dark"], 2)
            S.ibox(ctx, 3.3, 1.4, 4.2, 2.0, stage_z, stage_z + 16, P["sun"],
                   top=S.lighten(P["sun"], 0.3))
            S.ibox(ctx, 1.3, 1.7, 2.2, 2.3, stage_z, stage_z + 16, P["sun"],
                   top=S.lighten(P["sun"], 0.3))
        # microphone stand at the front centre
        x, y = S.iso(2.5, 1.0, stage_z)
        S.line(ctx, (x, y), (x, y - 34), P["slate"], 2)
        S.ellipse(ctx, x, y - 36, 3, 3.5, S.hexc("#55555F"), width=1)
        out.append(("stage-%s" % style, sh, "stage picture of the %s style" % style))
        for k in range(1, 4):
            an = S.Sheet(fp.fw, fp.fh, 4, 1, fp.ax, fp.ay)
            for f in range(4):
                style_anim(an.frame(f), style, k, f, stage_z)
            out.append(("anim-%s%d" % (style, k), an,
                        "4-frame loop %d of the %s stage" % (k, style)))
    return out


def star(ctx, x, y, r, colour):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    S.poly(ctx, pts)
    S.fill_stroke(ctx, colour, width=1.2)


def drum_kit(ctx, c, r, z, colour):
    x, y = S.iso(c, r, z)
    S.cylinder(ctx, x, y, 12, 6, 0, 16, colour, top=P["white"])
    S.cylinder(ctx, x - 18, y - 6, 7, 3.5, 10, 18, colour, top=P["white"])
    S.cylinder(ctx, x + 18, y - 6, 7, 3.5, 10, 18, colour, top=P["white"])
    S.line(ctx, (x + 26, y - 4), (x + 26, y - 34), P["slate"], 1.5)
    S.ellipse(ctx, x + 26, y - 34, 10, 3, P["gold"], width=1.2)


def style_anim(ctx, style, k, f, stage_z):
    """Loop k of a style: 1 notes rising, 2 flashing floor lights, 3 a waving banner/flags."""
    if k == 1:
        col = {"pop": P["pink"], "rock": P["sun"], "country": P["wood_dark"]}[style]
        for j in range(3):
            t = ((f + j * 1.3) % 4) / 4.0
            x, y = S.iso(1.0 + j * 1.6, 1.3, stage_z + 40 + 60 * t)
            note(ctx, x + 8 * math.sin(t * 6 + j), y, col, 1.0 - t * 0.6)
    elif k == 2:
        cols = {"pop": [P["pink"], P["sky"], P["sun"]], "rock": [P["red"], P["orange"],
                                                                   P["sun"]],
                "country": [P["sun"], P["orange"], P["cream"]]}[style]
        for j in range(5):
            c = 0.3 + j * 1.1
            on = (j + f) % 2 == 0
            x, y = S.iso(c, 1.2, stage_z)
            col = cols[(j + f) % 3]
            if on:
                g = cairo.RadialGradient(x, y, 1, x, y, 20)
                g.add_color_stop_rgba(0, *col, 0.6)
                g.add_color_stop_rgba(1, *col, 0)
                ctx.set_source(g)
                ctx.arc(x, y, 20, 0, 2 * math.pi)
                ctx.fill()
    else:
        col = {"pop": [P["sun"], P["sky"]], "rock": [P["red"], S.hexc("#2B2B33")],
               "country": [P["coral"], P["cream"]]}[style]
        a = S.iso(-0.2, 2.6, stage_z + 110)
        b = S.iso(5.2, 2.6, stage_z + 110)
        n = 11
        for j in range(n):
            t = j / (n - 1)
            x = a[0] + (b[0] - a[0]) * t
            y = a[1] + (b[1] - a[1]) * t + 4 * math.sin(t * math.pi) + 1.5 * math.sin(
                f * math.pi / 2 + j)
            sway = 2.5 * math.sin(f * math.pi / 2 + j * 0.8)
            S.poly(ctx, [(x - 5, y), (x + 5, y), (x + sway, y + 12)])
            S.fill_stroke(ctx, col[j % 2], width=1)


def note(ctx, x, y, colour, alpha=1.0):
    S.ellipse(ctx, x, y, 4, 3, colour, alpha=alpha, width=1.2)
    S.line(ctx, (x + 3.5, y), (x + 3.5, y - 13), colour, 2, alpha)
    S.line(ctx, (x + 3.5, y - 13), (x + 9, y - 9), colour, 2, alpha)


def stagelight_truss():
    """The stage light service: a truss across the top of the floor carrying the six beams'
    lamps (the beams' screen points are 320..705, y 48..57)."""
    sh = S.Sheet(480, 70, 2, 1, 0, 0)
    lamps = [(320, 48), (380, 52), (455, 57), (562, 57), (647, 52), (705, 48)]
    for f in range(2):
        ctx = sh.frame(f)
        ctx.translate(-272, 0)   # frame x 0 is screen x 272
        ctx.new_path()
        ctx.move_to(290, 40)
        ctx.curve_to(420, 52, 600, 52, 735, 40)
        ctx.set_source_rgb(*S.darken(P["steel"], 0.4))
        ctx.set_line_width(7)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*P["steel"])
        ctx.set_line_width(3)
        ctx.stroke()
        for x, y in lamps:
            S.rounded_rect(ctx, x - 7, y - 10, 14, 14, 3)
            S.fill_stroke(ctx, S.hexc("#2F2F36"))
            S.ellipse(ctx, x, y + 3, 5, 2.5, P["sun"] if f else S.mix(P["sun"], P["slate"], 0.6),
                      width=1)
    return sh


def light_beam(colour):
    """One stage-light beam: a soft cone hanging down from its lamp, which is the anchor (the
    rotation point)."""
    length, spread = 330, 60
    sh = S.Sheet(2 * spread + 8, length + 8, 1, 1, spread + 4, 4)
    ctx = sh.frame(0)
    g = cairo.LinearGradient(0, 0, 0, length)
    g.add_color_stop_rgba(0, *colour, 0.55)
    g.add_color_stop_rgba(0.7, *colour, 0.18)
    g.add_color_stop_rgba(1, *colour, 0.0)
    S.poly(ctx, [(-5, 0), (5, 0), (spread, length), (-spread, length)])
    ctx.set_source(g)
    ctx.fill()
    g2 = cairo.LinearGradient(0, 0, 0, length)
    g2.add_color_stop_rgba(0, 1, 1, 1, 0.45)
    g2.add_color_stop_rgba(0.6, 1, 1, 1, 0.0)
    S.poly(ctx, [(-2, 0), (2, 0), (spread * 0.3, length), (-spread * 0.3, length)])
    ctx.set_source(g2)
    ctx.fill()
    return sh


# ------------------------------------------------------------------ queue

def draw_line(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["line"]
    n = fp.w
    post = [P["wood"], P["chrome"], P["gold"]][lv - 1]
    rope = [S.hexc("#D8B778"), P["red"], S.hexc("#B0203A")][lv - 1]
    if lv >= 2:
        S.poly(ctx, S.idiamond(-0.5, -0.35, n - 0.5, 0.35))
        S.fill_stroke(ctx, [P["coral_floor"], P["red"], S.hexc("#B0203A")][lv - 1],
                      line=S.darken(P["red"], 0.3) if lv == 3 else None)
        if lv == 3:
            S.poly(ctx, S.idiamond(-0.4, -0.25, n - 0.6, 0.25))
            ctx.set_source_rgb(*P["gold"])
            ctx.set_line_width(1.2)
            ctx.stroke()
    # posts along both sides, ropes between them; the far side first
    # posts and rope along the far side only: the waiting clients are drawn over the queue's
    # picture, so a near rope would seem to pass behind them
    posts = [S.iso(c, 0.45) for c in [k - 0.5 for k in range(n + 1)]]
    ropes_then_posts(ctx, posts, post, rope, lv, shadow)
    # a sign with the lamp at the head
    x, y = S.iso(-0.65, 0)
    S.line(ctx, (x, y), (x, y - 50), S.darken(post, 0.35), 4)
    S.line(ctx, (x - 0.6, y), (x - 0.6, y - 50), post, 1.8)
    S.rounded_rect(ctx, x - 15, y - 74, 30, 24, 6)
    S.fill_stroke(ctx, P["cream"] if lv < 3 else P["slate"], line=S.darken(acc, 0.3))
    # a little person-in-line icon
    S.ellipse(ctx, x - 6, y - 66, 3, 3, S.darken(acc, 0.2), width=1)
    S.rounded_rect(ctx, x - 9, y - 62, 6, 8, 2)
    S.fill_stroke(ctx, S.darken(acc, 0.2), width=1)
    lamp(ctx, x + 6, y - 62, st, acc, 4)


def ropes_then_posts(ctx, posts, post, rope, lv, shadow):
    for i in range(len(posts) - 1):
        a, b = posts[i], posts[i + 1]
        ctx.new_path()
        ctx.move_to(a[0], a[1] - 26)
        ctx.curve_to(a[0] + (b[0] - a[0]) * 0.3, a[1] - 16 + (b[1] - a[1]) * 0.3,
                     a[0] + (b[0] - a[0]) * 0.7, a[1] - 16 + (b[1] - a[1]) * 0.7, b[0], b[1] - 26)
        ctx.set_source_rgb(*S.darken(rope, 0.35))
        ctx.set_line_width(4.5)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*rope)
        ctx.set_line_width(2.5)
        ctx.stroke()
    for x, y in posts:
        if shadow:
            S.shadow_ellipse(ctx, x, y, 5, 2.5, 28, 0.7)
        S.ellipse(ctx, x, y, 6, 3, S.darken(post, 0.1))
        S.line(ctx, (x, y), (x, y - 28), S.darken(post, 0.4), 4.5)
        S.line(ctx, (x - 0.7, y), (x - 0.7, y - 28), post, 2)
        S.ellipse(ctx, x, y - 29, 3.5, 3.5, post, hl=0.5)


# ------------------------------------------------------------------ cash desk

def draw_cashdesk(ctx, lv, st, fp, shadow=True):
    """The cash desk: a counter across the front of the cashier's cell (1, 0), with the till,
    and a side counter on the origin cell (0, 0) carrying the cash machine from level 3. The
    cashier is not a child of the desk, so the desk is drawn over the cashier: nothing of it
    may stand behind the cashier's place, only in front of it."""
    acc = S.ACCENT["cashdesk"]
    kz = F.KIOSK_COUNTER_Z
    body = [P["wood"], P["cream"], P["white"], P["white"]][lv - 1]
    top = [P["wood_light"], P["wood_light"], P["chrome"], S.hexc("#F8F1DC")][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, -0.45, 0.45, 0.45, kz)
        S.ishadow(ctx, 0.45, -0.45, 1.45, -0.05, kz)
    # a sign pole with the price board and the lamp at the far left corner
    px, py = S.iso(-0.42, 0.42)
    S.line(ctx, (px, py), (px, py - 74), S.darken(P["steel"], 0.35), 4)
    S.line(ctx, (px - 0.6, py), (px - 0.6, py - 74), P["steel"], 1.8)
    S.rounded_rect(ctx, px - 8, py - 98, 40, 26, 6)
    S.fill_stroke(ctx, P["slate"], line=S.darken(acc, 0.35))
    coin(ctx, px + 4, py - 85, 6.5)
    S.text(ctx, px + 20, py - 79, "$", 16, colour=P["sun"])
    lamp(ctx, px + 34, py - 98, st, acc, 4)
    # side counter on the origin cell
    S.ibox(ctx, -0.45, -0.45, 0.45, 0.45, 0, kz, body, top=top)
    # front counter before the cashier's place
    S.ibox(ctx, 0.45, -0.45, 1.45, -0.05, 0, kz, body, top=top)
    # yellow bands on the front faces
    if lv >= 2:
        S.line(ctx, S.iso(-0.4, -0.45, 6), S.iso(1.4, -0.45, 6), acc, 3.5)
        S.line(ctx, S.iso(-0.45, -0.4, 6), S.iso(-0.45, 0.4, 6), acc, 3.5)
    if lv == 4:
        S.line(ctx, S.iso(-0.45, -0.45, kz - 3), S.iso(1.45, -0.45, kz - 3), P["gold"], 2.5)
    # the till on the front counter
    x, y = S.iso(1.0, -0.25, kz)
    S.poly(ctx, [(x - 12, y), (x + 4, y - 8), (x + 12, y - 4), (x - 4, y + 4)])
    S.fill_stroke(ctx, P["slate"] if lv >= 2 else P["wood_dark"])
    S.poly(ctx, [(x - 4, y - 6), (x + 6, y - 11), (x + 6, y - 20), (x - 4, y - 15)])
    S.fill_stroke(ctx, S.hexc("#9BE7C4") if st != "A" else S.hexc("#6A8C7E"))
    if lv >= 3:
        cash_machine(ctx, *S.iso(0.1, 0.0, kz), lv, st)
    else:
        # a coin tray
        cx, cy = S.iso(0.0, 0.0, kz)
        S.ellipse(ctx, cx, cy, 9, 4.5, P["wood_dark"] if lv == 1 else P["steel"])
        for dx, dy in ((-3, -1), (2, -2), (0, 1)):
            coin(ctx, cx + dx, cy + dy - 1, 2.5)
    if lv == 4:
        plant(ctx, *S.iso(-0.05, -0.25, kz), size=0.45, pot=acc, seed=31)
        bulbs(ctx, S.iso(-0.45, -0.45, kz + 2), S.iso(1.45, -0.45, kz + 2), 7, st != "A", 3)


def coin(ctx, x, y, r):
    S.ellipse(ctx, x, y, r, r, P["sun"], line=S.darken(P["sun"], 0.45), hl=0.4)
    S.ellipse(ctx, x, y, r * 0.6, r * 0.6, S.darken(P["sun"], 0.08),
              line=S.darken(P["sun"], 0.3), width=1)


def cash_machine(ctx, x, y, lv, st):
    """The automatic cash machine on the right wing (levels 3 and 4)."""
    S.rounded_rect(ctx, x - 11, y - 30, 22, 30, 4)
    S.fill_stroke(ctx, P["sky"] if lv == 3 else P["teal"])
    S.rounded_rect(ctx, x - 8, y - 27, 16, 9, 2)
    S.fill_stroke(ctx, S.hexc("#9BE7C4") if st != "A" else S.hexc("#6A8C7E"), width=1.2)
    for j in range(2):
        for i in range(3):
            S.ellipse(ctx, x - 5 + i * 5, y - 13 + j * 5, 1.6, 1.4, P["white"], width=0.6)
    S.line(ctx, (x - 6, y - 3), (x + 6, y - 3), P["slate"], 2)


PRESENTS = ["gift", "flowers", "icecream", "balloons"]


def draw_present(ctx, name, x, y, s=1.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    if name == "gift":
        S.rounded_rect(ctx, -11, -18, 22, 18, 2)
        S.fill_stroke(ctx, P["coral"])
        S.rounded_rect(ctx, -13, -23, 26, 6, 2)
        S.fill_stroke(ctx, S.lighten(P["coral"], 0.15))
        S.line(ctx, (0, -23), (0, 0), P["sun"], 4)
        for dx in (-1, 1):
            S.ellipse(ctx, dx * 5, -26, 5, 3, P["sun"], width=1.2)
    elif name == "flowers":
        for dx, c in ((-6, P["pink"]), (0, P["sun"]), (6, P["coral"]), (-3, P["violet"]),
                      (3, P["white"])):
            S.line(ctx, (0, -4), (dx, -18 - abs(dx)), P["leaf_dark"], 1.5)
            S.ellipse(ctx, dx, -19 - abs(dx), 4, 4, c, width=1.2)
        S.poly(ctx, [(-8, -10), (8, -10), (3, 2), (-3, 2)])
        S.fill_stroke(ctx, P["sky"])
    elif name == "icecream":
        S.poly(ctx, [(-7, -14), (7, -14), (0, 4)])
        S.fill_stroke(ctx, P["wood_light"])
        S.ellipse(ctx, -3, -17, 6, 5, P["pink"], hl=0.3)
        S.ellipse(ctx, 3, -19, 6, 5, P["cream"], hl=0.3)
        S.ellipse(ctx, 0, -25, 5, 4.5, S.hexc("#9C6A3F"), hl=0.3)
    else:
        for dx, dy, c in ((-7, -22, P["red"]), (6, -25, P["sky"]), (0, -30, P["sun"])):
            S.line(ctx, (0, 0), (dx, dy + 7), P["slate"], 1)
            S.ellipse(ctx, dx, dy, 6, 7.5, c, hl=0.4)
    ctx.restore()


def present_sheets():
    """The cash desk's present pane: each present a button of 4 looks (normal, hover, picked,
    disabled), 52 x 52."""
    out = {}
    for name in PRESENTS:
        sh = S.Sheet(52, 52, 4, 1, 26, 26)
        for f in range(4):
            ctx = sh.frame(f)
            fill = [P["cream"], P["white"], P["sun"], S.hexc("#E4E0D8")][f]
            line = S.darken(S.ACCENT["cashdesk"], 0.35) if f < 3 else S.hexc("#A8A39A")
            S.rounded_rect(ctx, -23, -23, 46, 46, 10)
            S.fill_stroke(ctx, fill, line=line, width=2.5 if f != 1 else 3.5)
            draw_present(ctx, name, 0, 15, 1.0)
            if f == 3:
                S.rounded_rect(ctx, -23, -23, 46, 46, 10)
                ctx.set_source_rgba(0.9, 0.89, 0.86, 0.6)
                ctx.fill()
        out[name] = sh
    return out


def cocktail_ready():
    """cocktail-ready: the button beside the prepared drink, normal and hover (a star)."""
    sh = S.Sheet(44, 44, 2, 1, 22, 22)
    for f in range(2):
        ctx = sh.frame(f)
        if f:
            g = cairo.RadialGradient(0, 0, 4, 0, 0, 21)
            g.add_color_stop_rgba(0, *P["sun"], 0.7)
            g.add_color_stop_rgba(1, *P["sun"], 0)
            ctx.set_source(g)
            ctx.arc(0, 0, 21, 0, 2 * math.pi)
            ctx.fill()
        star(ctx, 0, 1, 15, P["sun"] if f == 0 else S.lighten(P["sun"], 0.3))
        S.line(ctx, (-5, 1), (-1, 5), P["white"], 2.5)
        S.line(ctx, (-1, 5), (6, -4), P["white"], 2.5)
    return sh


def pane(n, accent, cell=48, vertical=False):
    """The backdrop of a pane of n buttons of `cell` px: a cream panel with the kind's accent
    frame and one soft slot per button (left to right, or top to bottom)."""
    pad = 8
    w = pad * 2 + cell * (1 if vertical else n)
    h = pad * 2 + cell * (n if vertical else 1)
    sh = S.Sheet(w + 10, h + 10, 1, 1, 0, 0)
    ctx = sh.frame(0)
    ctx.translate(1, 1)
    S.rounded_rect(ctx, 6, 6, w, h, 12)
    ctx.set_source_rgba(*S.SHADOW, 0.25)
    ctx.fill()
    S.rounded_rect(ctx, 2, 2, w, h, 12)
    S.fill_stroke(ctx, P["cream"], line=S.darken(accent, 0.15), width=3)
    for k in range(n):
        x = 2 + pad + (0 if vertical else k * cell)
        y = 2 + pad + (k * cell if vertical else 0)
        S.rounded_rect(ctx, x + 2, y + 2, cell - 4, cell - 4, 9)
        ctx.set_source_rgba(*S.darken(P["cream"], 0.06), 1)
        ctx.fill()
    return sh


def picked_mark(accent):
    """The mark of a picked pane item (item-clicked): a glowing ring, 52 x 52."""
    sh = S.Sheet(56, 56, 1, 1, 28, 28)
    ctx = sh.frame(0)
    for r, rgba, wdt in ((24, (*S.darken(accent, 0.5), 0.5), 6), (24, (*accent, 1.0), 3.5),
                         (21.5, (1, 1, 1, 1.0), 1.5)):
        S.rounded_rect(ctx, -r, -r, 2 * r, 2 * r, 11)
        ctx.set_source_rgba(*rgba)
        ctx.set_line_width(wdt)
        ctx.stroke()
    return sh


def time_bar(accent):
    """A slider's sheet for remaining time (shaker, item-waiting): 2 columns, the empty bar
    and the filled bar, 44 x 10."""
    sh = S.Sheet(44, 10, 2, 1, 0, 0)
    for f in range(2):
        ctx = sh.frame(f)
        S.rounded_rect(ctx, 1, 1, 42, 8, 4)
        if f == 0:
            S.fill_stroke(ctx, S.hexc("#E4E0D8"), line=S.hexc("#8C8578"), width=1.2)
        else:
            S.fill_stroke(ctx, accent, line=S.darken(accent, 0.4), width=1.2)
            S.rounded_rect(ctx, 3, 2.5, 38, 2, 1)
            ctx.set_source_rgba(1, 1, 1, 0.5)
            ctx.fill()
    return sh


def cash_machine_sheet():
    """The cash-machine child alone (the desk of levels 3-4 draws it too): frames idle, paying."""
    sh = S.Sheet(40, 48, 2, 1, 20, 42)
    for f in range(2):
        ctx = sh.frame(f)
        cash_machine(ctx, 0, 0, 3, "AB"[f])
        if f:
            coin(ctx, 12, -34, 5)
    return sh


# ------------------------------------------------------------------ guard

def draw_guard(ctx, lv, st, fp, shadow=True, figure=True):
    if shadow:
        S.shadow_box(ctx, -0.2, -0.2, 0.4, 0.4, 60 if figure else 30)
    if figure:
        guard_figure(ctx, st)
    # the podium in front
    S.ibox(ctx, -0.4, -0.4, 0.05, 0.25, 0, 30, P["slate"], top=S.lighten(P["slate"], 0.3))
    lx, ly = S.iso(-0.1, -0.05, 30)
    lamp(ctx, lx, ly - 6, {"A": "A", "B": "B", "C": "B"}[st], P["lime"], 4)


def guard_figure(ctx, st):
    """The guard standing behind the podium: arms folded, one hand raised while checking."""
    x, y = S.iso(0.05, 0.1)
    body = S.hexc("#2F3A4A")
    # legs
    S.rounded_rect(ctx, x - 6, y - 28, 5, 26, 2)
    S.fill_stroke(ctx, body, width=1.5)
    S.rounded_rect(ctx, x + 1, y - 28, 5, 26, 2)
    S.fill_stroke(ctx, body, width=1.5)
    # torso and arms (folded while idle, raised hand while checking)
    S.rounded_rect(ctx, x - 10, y - 54, 20, 28, 6)
    S.fill_stroke(ctx, body)
    S.line(ctx, (x - 6, y - 46), (x + 6, y - 40), S.lighten(body, 0.2), 4)
    # head
    S.ellipse(ctx, x, y - 64, 9, 10, S.hexc("#E9B98F"), hl=0.3)
    S.ellipse(ctx, x, y - 71, 9.5, 4, S.hexc("#2A2A2E"), width=1.2)
    ctx.set_source_rgb(*S.hexc("#2A2A2E"))
    S.rounded_rect(ctx, x - 7, y - 67, 14, 4, 2)
    ctx.fill()
    if st == "C":
        S.line(ctx, (x + 9, y - 48), (x + 18, y - 70), body, 6)
        S.ellipse(ctx, x + 18, y - 72, 4, 4, S.hexc("#E9B98F"), width=1.2)


# ------------------------------------------------------------------ the set

KINDS = {
    "bar": draw_bar, "cafe": draw_cafe, "rent": draw_rent, "machine": draw_machine,
    "rentexit": draw_rentexit, "mgolf": draw_mgolf, "ahockey": draw_ahockey,
    "darts": draw_darts, "concert": draw_concert, "line": draw_line,
    "cashdesk": draw_cashdesk, "guard": draw_guard,
}

WHAT = {
    "bar": "bar (counter, stools, shelf)", "cafe": "café (tables with parasols)",
    "rent": "rental kiosk", "machine": "rental try-out deck (Rent machine)",
    "rentexit": "rental return counter (Rent exit)", "mgolf": "mini golf green",
    "ahockey": "air hockey", "darts": "darts wall", "concert": "concert stage",
    "line": "entrance queue", "cashdesk": "cash desk", "guard": "guard post",
}


# the states whose union the outline follows (A: the idle shape, which the busy states only
# add lights and open parasols to)
GLOW_STATES = {}


def service_sheets(kind, lv):
    fp = F.get(kind, lv)
    draw = KINDS[kind]
    sh = S.Sheet(fp.fw, fp.fh, 3, 1, fp.ax, fp.ay)
    bare = S.Sheet(fp.fw, fp.fh, 1, 1, fp.ax, fp.ay)
    for i, st in enumerate("ABC"):
        draw(sh.frame(i), lv, st, fp, True)
    for st in GLOW_STATES.get(kind, "A"):
        draw(bare.frame(0), lv, st, fp, False)
    gl = S.Sheet(fp.fw, fp.fh, 2, 1, fp.ax, fp.ay)
    ctx = gl.frame(1)
    ctx.set_source_surface(S.glow(bare.frame_surface(0), S.ACCENT[kind]), -fp.ax, -fp.ay)
    ctx.paint()
    return sh, gl


def make(out):
    entries = []
    for (kind, lv), fp in sorted(F.FOOTPRINTS.items()):
        if kind not in KINDS:
            continue
        sh, gl = service_sheets(kind, lv)
        pts = " ".join("%s@%d,%d" % (ch, j, i) for i, row in enumerate(fp.masks)
                       for j, ch in enumerate(row) if ch.upper() in "ABCDEFGHIJKLMNOPQRSTUVW")
        what = ("%s level %d, frames A idle, B serving, C full; footprint %dx%d (columns x rows),"
                " points letter@column,row %s; anchor the origin cell's centre" % (
                    WHAT[kind], lv, fp.w, fp.h, pts))
        entries.append(sh.save(out, "services/%s/%s-%d.png" % (kind, kind, lv), what))
        entries.append(gl.save(out, "services/%s/%s-%d-glow.png" % (kind, kind, lv),
                               "aiming outline of %s level %d: frame 0 none, frame 1 aimed at"
                               % (WHAT[kind], lv)))
    entries.append(glass_frames().save(out, "services/bar/glass.png",
                                       "bar glass: frame 0 plain drink, 1-4 the cocktails "
                                       "(lagoon, sunrise, mint, berry); anchor the glass foot"))
    entries.append(cocktail_icons().save(out, "services/bar/cocktails.png",
                                         "drink machine buttons: columns the 4 cocktails, row 0 "
                                         "normal, row 1 picked"))
    entries.append(drink_machine().save(out, "services/bar/drinks.png",
                                        "drink machine on the bar counter at grid (1, h-2), "
                                        "BAR_COUNTER_Z px up: idle, preparing, ready; anchor "
                                        "its foot"))
    entries.append(food_frames().save(out, "services/cafe/food.png",
                                      "café plate (food+k): cake, ice cream, salad, coffee; "
                                      "anchor the plate's centre"))
    for name, sh in item_sheets().items():
        entries.append(sh.save(out, "services/rent/item-%s.png" % name,
                               "rental item %s (itm-img): frame 0 available, 1 out" % name))
    entries.append(item_icons().save(out, "services/rent/wish-items.png",
                                     "wished rental item in the balloon (rent-wills): one "
                                     "frame per item: " + ", ".join(ITEMS)))
    entries.append(ball_sheet().save(out, "services/mgolf/ball.png",
                                     "mini golf ball; anchor its floor point"))
    entries.append(puck_sheet().save(out, "services/ahockey/washer.png",
                                     "air hockey puck (washer); anchor its centre on the table"))
    entries.append(dart_sheet().save(out, "services/darts/dart.png",
                                     "three darts stuck in a board (dart+k); anchor the "
                                     "board's centre"))
    fp = F.get("guard", 1)
    pod = S.Sheet(fp.fw, fp.fh, 3, 1, fp.ax, fp.ay)
    for i, st in enumerate("ABC"):
        draw_guard(pod.frame(i), 1, st, fp, True, figure=False)
    entries.append(pod.save(out, "services/guard/guard-1-podium.png",
                            "the guard's podium alone (A, B, C), for a guard figure drawn "
                            "as its own animation; frame and anchor of guard-1"))
    for name, sh in present_sheets().items():
        entries.append(sh.save(out, "services/cashdesk/present-%s.png" % name,
                               "present pane button %s: normal, hover, picked, disabled" % name))
        one = S.Sheet(40, 48, 1, 1, 20, 42)
        draw_present(one.frame(0), name, 0, 0, 1.0)
        entries.append(one.save(out, "services/cashdesk/present-%s-carried.png" % name,
                                "present %s as the cashier carries it; anchor its bottom" % name))
    for n in range(1, 5):
        entries.append(pane(n, S.ACCENT["cashdesk"], 52).save(
            out, "services/cashdesk/present-pane-%d.png" % n,
            "present pane backdrop for %d presents (52 px slots from (11, 11))" % n))
    for n in sorted(set(F.RENT_ITEMS)):
        entries.append(pane(n, S.ACCENT["rent"], 48).save(
            out, "services/rent/pane-%d.png" % n,
            "rental item pane backdrop for %d items (48 px slots from (11, 11))" % n))
    entries.append(pane(4, S.ACCENT["bar"], 48, vertical=True).save(
        out, "services/bar/prep-drinks.png",
        "drink machine pane backdrop for the 4 cocktails, top to bottom (48 px slots from "
        "(11, 11))"))
    for kind in ("rent", "bar", "cashdesk"):
        entries.append(picked_mark(S.ACCENT[kind]).save(
            out, "services/%s/picked.png" % kind, "mark of a picked pane item (%s); anchor "
            "its centre" % kind))
        entries.append(time_bar(S.ACCENT[kind]).save(
            out, "services/%s/timebar.png" % kind,
            "time slider (%s): 2 columns, empty and filled bar" % kind))
    entries.append(cocktail_ready().save(out, "services/bar/cocktail-ready.png",
                                         "cocktail-ready button: normal, hover"))
    entries.append(cash_machine_sheet().save(out, "services/cashdesk/cash-machine.png",
                                             "automatic cash machine: idle, paying; anchor "
                                             "its foot"))
    for lv in range(1, 4):
        fp = F.get("concert", lv)
        for name, sh, what in stage_styles(fp):
            entries.append(sh.save(out, "services/concert/%s-%d.png" % (name, lv),
                                   "%s, concert level %d (frame and anchor of concert-%d)"
                                   % (what, lv, lv)))
    entries.append(stagelight_truss().save(out, "services/concert/stagelight.png",
                                           "stage light truss: frame 0 off, 1 on; place the "
                                           "frame's top left at screen (272, 0)"))
    for i, col in enumerate([P["pink"], P["sky"], P["sun"], P["sun"], P["sky"], P["pink"]]):
        entries.append(light_beam(col).save(out, "services/concert/stage-light%d.png" % (i + 1),
                                            "stage-light beam %d; anchor the lamp, the "
                                            "rotation point" % (i + 1)))
    return entries
