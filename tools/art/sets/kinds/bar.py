"""Service pictures: the bar, its glasses, cocktails and drink machine."""

import math

import cairo

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import bulbs, lamp, plant, rows_desc, stool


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
