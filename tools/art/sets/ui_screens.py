"""Whole-screen pictures for 1024 x 768 (ui/map/, ui/menu/): the level map's island with the
basic levels' path, the mountain and the ship; its waves and bird; the main menu's seaside
backdrop and the logo emblem (no text: the title is the font's). The map's level places
(centres of the level pads, levels 1-57) are written to ui/map/level-positions.txt.
"""

import math
import os

import cairo

from tools.art.sets import floor as FL  # (the floor's palms)
from tools.art.sets import services as SV  # (the rental's beach ball)
from tools.art import style as S
from tools.art import ui_kit as K
from tools.art.style import PALETTE as P

W, H = 1024, 768


def sea(ctx):
    S.vertical_gradient(ctx, 0, 0, W, H, S.lighten(P["sea"], 0.15), P["sea_deep"])
    r = S.rng(57)
    for _ in range(70):
        x, y = r.uniform(0, W), r.uniform(0, H)
        S.ripple(ctx, x, y, 10, P["foam"], 0.35)


def blob(ctx, cx, cy, rx, ry, n, seed, wob=0.12):
    r = S.rng(seed)
    ks = [1 + r.uniform(-wob, wob) for _ in range(n)]
    pts = [(cx + rx * ks[i] * math.cos(2 * math.pi * i / n),
            cy + ry * ks[i] * math.sin(2 * math.pi * i / n)) for i in range(n)]
    ctx.new_path()
    for i in range(n):
        p0, p1 = pts[i], pts[(i + 1) % n]
        m = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
        if i == 0:
            ctx.move_to(*m)
        else:
            ctx.curve_to(p0[0], p0[1], p0[0], p0[1], m[0], m[1])
    p0 = pts[0]
    m = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2)
    ctx.curve_to(p0[0], p0[1], p0[0], p0[1], m[0], m[1])
    ctx.close_path()


def basic_path():
    """46 places on a winding road over the island, from the beach at the lower left. Rows run
    to and fro on one grid of 90 px, each row half a step off the rows beside it: pads stay a
    button's width apart and the arrow over a pad (which points down at it) never covers the
    number of the pad above."""
    rows = [(560, 180, 90, 8), (486, 765, -90, 8), (414, 180, 90, 7), (344, 675, -90, 7),
            (276, 180, 90, 6), (210, 675, -90, 5), (144, 270, 90, 5)]
    return [(x0 + step * i, y) for y, x0, step, n in rows for i in range(n)]


# Rows of the mountain's levels, half a step apart as on the road.
MOUNTAIN = [(790, 320), (880, 320), (970, 320), (925, 250), (835, 250), (880, 180), (970, 180),
            (925, 115)]
SHIP = [(80, 122), (140, 98), (200, 122)]


def map_background():
    sh = S.Sheet(W, H, 1, 1, 0, 0)
    ctx = sh.frame(0)
    sea(ctx)
    # island
    blob(ctx, 520, 380, 470, 300, 14, 3, 0.06)
    ctx.set_source_rgba(*P["foam"], 0.9)
    ctx.set_line_width(18)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*P["sand"])
    ctx.fill()
    blob(ctx, 500, 340, 410, 230, 14, 5, 0.08)
    ctx.set_source_rgb(*P["grass"])
    ctx.fill()
    # mountain: two peaks with a lit and a shaded face, snow caps, pines at the foot
    S.ellipse(ctx, 880, 382, 150, 26, S.hexc("#8FB86A"), line=S.hexc("#6E9A52"))
    for x0, h, left, right, col in ((860, 300, 150, 120, S.hexc("#A39584")),
                                    (924, 250, 130, 84, S.hexc("#918372"))):
        top, base = (x0, 380 - h), 380
        S.poly(ctx, [(x0 - left, base), top, (x0 + right, base)])
        S.fill_stroke(ctx, col)
        # the shaded face away from the light (upper left)
        S.poly(ctx, [top, (x0 + right, base), (x0 + right * 0.15, base)])
        ctx.set_source_rgba(*S.darken(col, 0.18), 1)
        ctx.fill()
        S.poly(ctx, [(x0 - left, base), top, (x0 + right, base)])
        ctx.set_source_rgb(*S.darken(col))
        ctx.set_line_width(2)
        ctx.stroke()
        cap = [(x0 - left * 0.26, top[1] + h * 0.26), (x0 - left * 0.12, top[1] + h * 0.2),
               (x0 - left * 0.04, top[1] + h * 0.25), (x0 + right * 0.08, top[1] + h * 0.18),
               (x0 + right * 0.26, top[1] + h * 0.26), top]
        S.poly(ctx, [top] + cap[:-1])
        S.fill_stroke(ctx, P["white"], line=S.darken(P["white"], 0.2))
    for x, y in ((748, 378), (772, 386), (1000, 380), (830, 396), (960, 396)):
        S.poly(ctx, [(x - 9, y), (x, y - 26), (x + 9, y)])
        S.fill_stroke(ctx, S.darken(P["leaf_dark"], 0.1), width=1.5)
    # ship: hull, stripe, portholes, cabins, two funnels, its wake on the sea
    ctx.save()
    ctx.translate(140, 150)
    for k in range(3):
        ctx.new_path()
        ctx.move_to(-96 - k * 22, 22 + k * 6)
        ctx.curve_to(-104 - k * 22, 16 + k * 6, -110 - k * 22, 28 + k * 6, -118 - k * 22,
                     22 + k * 6)
        ctx.set_source_rgba(*P["foam"], 0.8 - k * 0.2)
        ctx.set_line_width(3)
        ctx.stroke()
    S.ellipse_path(ctx, 8, 30, 112, 10)
    ctx.set_source_rgba(*S.darken(P["sea_deep"], 0.3), 0.35)
    ctx.fill()
    S.poly(ctx, [(-112, -14), (112, -14), (96, 26), (-86, 26)])
    S.fill_stroke(ctx, P["white"], line=S.darken(P["sky"], 0.45))
    S.poly(ctx, [(-101, 12), (101, 12), (96, 26), (-86, 26)])
    S.fill_stroke(ctx, S.hexc("#2F5C8A"), line=S.darken(P["sky"], 0.45))
    ctx.rectangle(-106, 0, 214, 6)
    ctx.set_source_rgb(*P["coral"])
    ctx.fill()
    for x in range(-84, 92, 22):
        S.ellipse(ctx, x, -6, 3.5, 3.5, S.lighten(P["sky"], 0.3), line=S.darken(P["sky"], 0.4),
                  width=1.2)
    S.rounded_rect(ctx, -74, -40, 140, 26, 5)
    S.fill_stroke(ctx, P["cream"], line=S.darken(P["cream"], 0.35))
    S.rounded_rect(ctx, -50, -60, 92, 22, 5)
    S.fill_stroke(ctx, P["white"], line=S.darken(P["cream"], 0.35))
    for x in range(-64, 60, 16):
        ctx.rectangle(x, -33, 9, 8)
        ctx.set_source_rgb(*S.darken(P["sky"], 0.1))
        ctx.fill()
    for x in (50, 78):
        S.poly(ctx, [(x - 9, -40), (x + 9, -40), (x + 11, -80), (x - 7, -80)])
        S.fill_stroke(ctx, P["coral"])
        ctx.rectangle(x - 8, -78, 18, 8)
        ctx.set_source_rgb(*S.hexc("#2F5C8A"))
        ctx.fill()
    S.line(ctx, (-96, -14), (-96, -62), S.darken(P["steel"], 0.3), 2.5)
    S.poly(ctx, [(-96, -62), (-72, -56), (-96, -50)])
    S.fill_stroke(ctx, P["sun"], width=1.5)
    ctx.restore()
    # palms (the floor's, drawn smaller)
    for x, y, seed in ((120, 560, 2), (900, 520, 4), (300, 640, 6), (720, 640, 8),
                       (180, 300, 9)):
        tree = FL.palm(90, seed, 0.15, 0.55)
        ctx.set_source_surface(tree.surface, x - tree.ax, y - tree.ay)
        ctx.paint()
    path = basic_path()
    for lw, col in ((26, S.darken(P["sand2"], 0.15)), (20, P["sand3"])):
        ctx.new_path()
        ctx.move_to(*path[0])
        for p in path[1:]:
            ctx.line_to(*p)
        ctx.line_to(*MOUNTAIN[0])
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    ctx.new_path()
    ctx.move_to(*MOUNTAIN[0])
    for p in MOUNTAIN[1:]:
        ctx.line_to(*p)
    ctx.set_source_rgba(*P["cream"], 0.9)
    ctx.set_line_width(10)
    ctx.set_dash([14, 10])
    ctx.stroke()
    ctx.set_dash([])
    for x, y in path + MOUNTAIN + SHIP:
        S.ellipse(ctx, x, y + 4, 27, 24, S.SHADOW, line=S.SHADOW, alpha=0.12)
    return sh


def wave(k):
    sh = S.Sheet(156, 36, 1, 1, 0, 0)
    ctx = sh.frame(0)
    for j in range(2):
        ctx.new_path()
        ctx.move_to(8 + j * 10, 26 - j * 10)
        for i in range(3):
            x = 8 + j * 10 + i * 40
            ctx.curve_to(x + 12, 12 - j * 10, x + 28, 12 - j * 10, x + 40, 26 - j * 10)
        ctx.set_source_rgba(*P["foam"], 0.95 - 0.3 * j)
        ctx.set_line_width(4 - k * 0.5)
        ctx.stroke()
    return sh


def bird():
    sh = S.Sheet(48, 32, 2, 1, 24, 16)
    for f in range(2):
        ctx = sh.frame(f)
        up = 1 if f == 0 else -0.4
        ctx.new_path()
        ctx.move_to(-18, -8 * up)
        ctx.curve_to(-10, -14 * up, -4, -4, 0, 2)
        ctx.curve_to(4, -4, 10, -14 * up, 18, -8 * up)
        K.symbol_stroke(ctx, P["white"], 3.5)
    return sh


def menu_background():
    sh = S.Sheet(W, H, 1, 1, 0, 0)
    ctx = sh.frame(0)
    S.vertical_gradient(ctx, 0, 0, W, 420, S.hexc("#7FD3F5"), S.hexc("#FFE1B8"))
    S.ellipse(ctx, 300, 330, 110, 110, P["sun"], line=S.darken(P["sun"], 0.1), hl=0.3)
    # a few soft clouds
    for cx, cy, sc in ((120, 110, 1.0), (520, 70, 0.8), (610, 200, 0.65)):
        puffs = ((-34, 8, 22), (0, 0, 32), (36, 6, 24), (12, 14, 26))
        for shade, col in ((4, S.hexc("#D6EAF5")), (0, S.hexc("#FBFDFF"))):
            for dx, dy, r in puffs:
                S.ellipse_path(ctx, cx + dx * sc, cy + (dy + shade) * sc, r * sc * 1.3, r * sc)
                ctx.set_source_rgb(*col)
                ctx.fill()
    ctx.rectangle(0, 360, W, 220)
    ctx.set_source_rgb(*P["sea"])
    ctx.fill()
    for i in range(6):
        y = 380 + i * 30
        ctx.new_path()
        for x in range(-40, W + 40, 80):
            ctx.move_to(x + (i % 2) * 40, y)
            ctx.curve_to(x + 20 + (i % 2) * 40, y - 6, x + 40 + (i % 2) * 40, y - 6,
                         x + 60 + (i % 2) * 40, y)
        ctx.set_source_rgba(*P["foam"], 0.5)
        ctx.set_line_width(2.5)
        ctx.stroke()
    S.ground(ctx, (0, 560), (300, 520), (700, 600), (W, 540), H)
    S.paint_fill(ctx, P["sand"])
    # the foam along the shore only (a stroke round the whole shape would rim the edges)
    S.curve(ctx, (-10, 562), (300, 520), (700, 600), (W + 10, 538))
    S.paint_stroke(ctx, P["foam"], 8)
    # the floor's palms, drawn larger
    for x, y, h, seed, lean, sc in ((96, 700, 170, 3, 0.18, 1.5), (236, 730, 130, 5, -0.12, 1.3),
                                    (570, 748, 100, 7, 0.2, 1.15)):
        tree = FL.palm(h, seed, lean, sc)
        ctx.set_source_surface(tree.surface, x - tree.ax, y - tree.ay)
        ctx.paint()
    # a panel behind the menu buttons at the right
    K.panel(ctx, 736, 150, 270, 470, "teal", r=24, border=7, fill=S.lighten(P["cream"], 0.3))
    return sh


def logo():
    sh = S.Sheet(360, 200, 1, 1, 180, 100)
    ctx = sh.frame(0)
    K.panel(ctx, -170, -90, 340, 176, "coral", r=40, border=8, fill=S.hexc("#FFF6E6"))
    ctx.save()
    S.rounded_rect(ctx, -158, -78, 316, 152, 32)
    ctx.clip()
    g = cairo.LinearGradient(0, -80, 0, 80)
    g.add_color_stop_rgb(0, *S.hexc("#8FD8F7"))
    g.add_color_stop_rgb(1, *S.hexc("#FFE1B8"))
    ctx.set_source(g)
    ctx.paint()
    S.ellipse(ctx, 0, 24, 56, 56, P["sun"], hl=0.3)
    for k in range(12):
        a = k * math.pi / 6
        S.line(ctx, (math.cos(a) * 66, 24 + math.sin(a) * 66),
               (math.cos(a) * 82, 24 + math.sin(a) * 82), P["sun"], 5)
    ctx.rectangle(-170, 34, 340, 60)
    ctx.set_source_rgb(*P["sea"])
    ctx.fill()
    for i in range(3):
        ctx.new_path()
        for x in range(-170, 170, 40):
            ctx.move_to(x, 44 + i * 12)
            ctx.curve_to(x + 10, 39 + i * 12, x + 20, 39 + i * 12, x + 30, 44 + i * 12)
        ctx.set_source_rgb(*P["foam"])
        ctx.set_line_width(2.5)
        ctx.stroke()
    # a strip of beach with a parasol, and the floor's palms
    shore = ((-170, 66), (-60, 56), (60, 62), (170, 54))
    S.ground(ctx, *shore, 90)
    S.paint_fill(ctx, P["sand"])
    S.curve(ctx, *shore)
    S.paint_stroke(ctx, P["foam"], 3)
    S.line(ctx, (52, 72), (60, 28), S.darken(P["wood"], 0.2), 3)
    S.arch(ctx, (28, 34), (34, 10), (84, 14), (92, 38))
    S.fill_stroke(ctx, P["coral"])
    S.arch(ctx, (52, 35), (54, 18), (66, 18), (68, 36))
    S.paint_fill(ctx, P["white"])
    SV.draw_item(ctx, "beachball", 88, 76, 0.9)
    for x, y, h, seed, lean in ((-124, 76, 120, 11, 0.16), (128, 74, 96, 12, -0.14)):
        tree = FL.palm(h, seed, lean, 0.72)
        ctx.set_source_surface(tree.surface, x - tree.ax, y - tree.ay)
        ctx.paint()
    ctx.restore()
    return sh


def make(out):
    e = []
    e.append(map_background().save(out, "ui/map/map-bg.png",
                                   "level map background: island, road of the basic levels, "
                                   "mountain, ship; see level-positions.txt"))
    for k in range(1, 4):
        e.append(wave(k).save(out, "ui/map/wave%d.png" % k, "map wave%d" % k))
    e.append(bird().save(out, "ui/map/bird.png", "flying gull: 2 wing frames; anchor its "
                         "centre"))
    e.append(menu_background().save(out, "ui/menu/menu-bg.png",
                                    "main menu backdrop (buttons on the panel at x 736..1006, "
                                    "y 150..620)"))
    e.append(logo().save(out, "ui/menu/logo.png", "logo emblem (the title in the font goes "
                         "under or over it); anchor its centre"))
    lines = ["# level\tx\ty (centre of the level pad on ui/map/map-bg.png)\n"]
    for i, (x, y) in enumerate(basic_path() + MOUNTAIN + SHIP):
        lines.append("%d\t%d\t%d\n" % (i + 1, x, y))
    with open(os.path.join(out, "ui/map/level-positions.txt"), "w", newline="\n") as f:
        f.writelines(lines)
    return e
