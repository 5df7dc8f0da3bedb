"""The club floor: tiles, low walls at the back edges, plants and palms, the sea strip at the
border, the entrance and the exit.

Tiles come in two forms: floor/tile-<name>.png is a 48 x 24 rectangle that repeats seamlessly
(a `tiles` grid fills any area with the diamond pattern; the diamond centres lie at
(24 + 48 i, 12 + 24 j) and (48 i, 24 j) of the grid); floor/cell-<name>.png is one 48 x 24
diamond with a 2 px margin, anchored at its centre, for single cells (mats, markers, accents).
Walls, plants, the entrance and the exit are anchored at the centre of the cell they stand on.
"""

import math

import cairo

from tools.art import style as S
from tools.art.style import PALETTE as P

W, H = S.CELL_W, S.CELL_H

TILES = {
    # name: (centre tone, corner tone, grout, flecks)
    "sand": (P["sand"], P["sand"], P["grout"], 0),
    "sand-flecked": (P["sand"], P["sand"], P["grout"], 1),
    "sand-light": (P["sand3"], P["sand3"], P["grout"], 0),
    "coral": (P["coral_floor"], P["coral_floor"], S.darken(P["coral_floor"], 0.12), 0),
    "checker": (P["sand3"], P["coral_floor"], S.darken(P["coral_floor"], 0.1), 0),
    "checker-sand": (P["sand3"], P["sand2"], P["grout"], 0),
    "deck": (P["wood_light"], P["wood_light"], P["wood"], 2),
}


def _diamond_at(ctx, cx, cy, inset=0.0):
    S.poly(ctx, [(cx, cy - H / 2 + inset), (cx + W / 2 - 2 * inset, cy),
                 (cx, cy + H / 2 - inset), (cx - W / 2 + 2 * inset, cy)])


def _tile_face(ctx, cx, cy, tone, grout, flecks, seed):
    _diamond_at(ctx, cx, cy)
    ctx.set_source_rgb(*tone)
    ctx.fill()
    # highlight band along the upper left edge, shade band along the lower right
    S.poly(ctx, [(cx - W / 2, cy), (cx, cy - H / 2), (cx + 4, cy - H / 2 + 2),
                 (cx - W / 2 + 8, cy)])
    ctx.set_source_rgba(*S.lighten(tone, 0.35), 0.8)
    ctx.fill()
    S.poly(ctx, [(cx + W / 2, cy), (cx, cy + H / 2), (cx - 4, cy + H / 2 - 2),
                 (cx + W / 2 - 8, cy)])
    ctx.set_source_rgba(*S.darken(tone, 0.08), 0.8)
    ctx.fill()
    if flecks == 1:
        rnd = S.rng(seed)
        for _ in range(6):
            x = cx + rnd.uniform(-12, 12)
            y = cy + rnd.uniform(-5, 5)
            S.ellipse(ctx, x, y, 1.3, 0.8, S.darken(tone, 0.12), line=S.darken(tone, 0.12),
                      width=0.3)
    if flecks == 2:
        for k in (-1, 0, 1):
            S.line(ctx, (cx - 12 + k * 8, cy - 6 + k * 4 + 6), (cx + 12 + k * 8 - 8,
                                                                cy + 6 + k * 4 - 2),
                   S.darken(tone, 0.15), 1)
    _diamond_at(ctx, cx, cy)
    ctx.set_source_rgb(*grout)
    ctx.set_line_width(1.0)
    ctx.stroke()


def tile(name):
    centre, corner, grout, flecks = TILES[name]
    sh = S.Sheet(W, H, 1, 1, 0, 0)
    ctx = sh.frame(0)
    for (cx, cy), tone in (((W / 2, H / 2), centre), ((0, 0), corner), ((W, 0), corner),
                           ((0, H), corner), ((W, H), corner)):
        _tile_face(ctx, cx, cy, tone, grout, flecks, 11)
    return sh


def cell(name, tone, line=None, mark=None):
    sh = S.Sheet(W + 4, H + 4, 1, 1, W // 2 + 2, H // 2 + 2)
    ctx = sh.frame(0)
    _diamond_at(ctx, 0, 0, 1)
    S.fill_stroke(ctx, tone, line=line or S.darken(tone, 0.25), width=1.5)
    if mark == "arrow-in":
        S.poly(ctx, [(-8, 3), (4, -3), (2, -6), (10, -5), (7, 1), (5, -1), (-6, 5)])
        S.fill_stroke(ctx, P["white"], line=S.darken(tone, 0.3), width=1)
    elif mark == "stripes":
        ctx.save()
        _diamond_at(ctx, 0, 0, 3)
        ctx.clip()
        for k in range(-4, 5):
            S.line(ctx, (k * 8 - 6, -12), (k * 8 + 6, 12), S.lighten(tone, 0.3), 3)
        ctx.restore()
    elif mark == "dot":
        S.ellipse(ctx, 0, 0, 7, 3.5, S.lighten(tone, 0.35), width=1.2)
    return sh


# ------------------------------------------------------------------ walls

WALL_Z = 30


def wall(axis, style):
    """A low wall one cell long standing on the far edge of its cell: axis "c" runs along the
    columns on the far row edge (the back-left border), "r" along the rows on the far column
    edge (the back-right border). Styles: plain, rail (with a railing on top), planter."""
    body = P["wall"]
    sh = S.Sheet(80, 110, 1, 1, 40, 80)
    ctx = sh.frame(0)
    z = WALL_Z
    if axis == "c":
        c0, r0, c1, r1 = -0.5, 0.3, 0.5, 0.5
    else:
        c0, r0, c1, r1 = 0.3, -0.5, 0.5, 0.5
    S.ibox(ctx, c0, r0, c1, r1, 0, z, body, top=P["wall_top"])
    # coral trim near the top
    if axis == "c":
        a, b = S.iso(c0, r0, z - 5), S.iso(c1, r0, z - 5)
    else:
        a, b = S.iso(c0, r0, z - 5), S.iso(c0, r1, z - 5)
    S.line(ctx, a, b, P["coral"], 3)
    if style == "rail":
        for t in (0.1, 0.5, 0.9):
            p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t - 5)
            S.line(ctx, p, (p[0], p[1] - 16), P["white"], 2.5)
        S.line(ctx, (a[0], a[1] - 21), (b[0], b[1] - 21), P["white"], 3)
    elif style == "planter":
        rnd = S.rng(5 if axis == "c" else 6)
        for k in range(5):
            t = (k + 0.5) / 5
            x = a[0] + (b[0] - a[0]) * t
            y = a[1] + (b[1] - a[1]) * t - 6
            for j in range(3):
                ang = -math.pi / 2 + (j - 1) * 0.6 + rnd.uniform(-0.1, 0.1)
                S.leaf(ctx, (x, y), (x + math.cos(ang) * 12, y + math.sin(ang) * 12), 3,
                      P["leaf"] if (k + j) % 2 else P["grass"], width=1.3)
            if k % 2 == 0:
                S.ellipse(ctx, x, y - 10, 2.5, 2.5, P["pink"], width=1)
    return sh


def wall_corner():
    sh = S.Sheet(50, 100, 1, 1, 25, 80)
    ctx = sh.frame(0)
    S.ibox(ctx, 0.2, 0.2, 0.5, 0.5, 0, WALL_Z + 8, P["wall"], top=P["wall_top"])
    x, y = S.iso(0.35, 0.35, WALL_Z + 8)
    S.ellipse(ctx, x, y - 4, 5, 5, P["coral"], hl=0.4)
    return sh


# ------------------------------------------------------------------ plants and palms

def palm(height=150, seed=1, lean=0.15, scale=1.0):
    """A palm tree; `scale` draws it larger for the whole-screen pictures (the floor's palms
    are drawn at 1)."""
    sh = S.Sheet(220 * scale, (height + 80) * scale, 1, 1, 100 * scale, (height + 44) * scale)
    ctx = sh.frame(0)
    if scale != 1.0:
        ctx.scale(scale, scale)
    S.shadow_ellipse(ctx, 0, 0, 14, 7, height * 0.6, 0.9)
    # trunk: stacked rings leaning right
    top = (lean * height, -height)
    n = 12
    for k in range(n):
        t0, t1 = k / n, (k + 1) / n
        x0 = top[0] * t0 ** 1.5
        x1 = top[0] * t1 ** 1.5
        y0, y1 = top[1] * t0, top[1] * t1
        w0, w1 = 7 - 2.5 * t0, 7 - 2.5 * t1
        S.poly(ctx, [(x0 - w0, y0), (x0 + w0, y0), (x1 + w1, y1 + 2), (x1 - w1, y1 + 2)])
        S.fill_stroke(ctx, P["trunk"] if k % 2 else S.lighten(P["trunk"], 0.12), width=1.5)
    # fronds
    rnd = S.rng(seed)
    tx, ty = top
    angles = [math.pi * (0.5 + 1.9 * k / 9) for k in range(10)]
    # back fronds first (pointing up), then the ones hanging toward the viewer
    for k in sorted(range(10), key=lambda i: math.sin(angles[i])):
        ang = angles[k] + rnd.uniform(-0.08, 0.08)
        ln = 62 + rnd.uniform(-8, 10)
        dx, dy = math.cos(ang) * ln, math.sin(ang) * ln * 0.45
        droop = 18 + 14 * (1 - abs(math.cos(ang))) + rnd.uniform(0, 8)
        tip = (tx + dx, ty + dy + droop)
        mid = (tx + dx * 0.55, ty + dy * 0.55 - 10)
        frond(ctx, (tx, ty), mid, tip, P["leaf"] if k % 2 else P["leaf_dark"])
    for dx in (-5, 4):
        S.ellipse(ctx, tx + dx, ty + 4, 5, 5, P["wood_dark"], hl=0.3)
    return sh


def frond(ctx, a, m, b, colour):
    """A palm frond from a over m to b: a leaf with a saw-toothed lower edge."""
    ctx.new_path()
    ctx.move_to(*a)
    ctx.curve_to(m[0], m[1] - 9, m[0], m[1] - 9, *b)
    n = 7
    for k in range(n, 0, -1):
        t = k / n
        # points along the lower edge, every other one pulled in (the leaflets)
        x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * m[0] + t * t * b[0]
        y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * (m[1] + 10) + t * t * b[1]
        ctx.line_to(x, y + (5 if k % 2 else 1) * (1 - abs(2 * t - 1)) + 2)
    ctx.close_path()
    S.fill_stroke(ctx, colour, width=1.5)
    ctx.new_path()
    ctx.move_to(*a)
    ctx.curve_to(m[0], m[1], m[0], m[1], *b)
    ctx.set_source_rgb(*S.darken(colour, 0.3))
    ctx.set_line_width(1)
    ctx.stroke()


def palm_shadow():
    """A palm's shadow to lay on the floor at the border (no trunk in view)."""
    sh = S.Sheet(160, 90, 1, 1, 40, 24)
    ctx = sh.frame(0)
    ctx.set_source_rgba(*S.SHADOW, 0.18)
    for k in range(8):
        ang = k * math.pi / 4 + 0.2
        ctx.save()
        ctx.translate(60, 35)
        ctx.scale(1, 0.5)
        ctx.rotate(ang)
        ctx.new_path()
        ctx.move_to(0, 0)
        ctx.curve_to(20, -10, 40, -8, 55, 0)
        ctx.curve_to(40, 8, 20, 10, 0, 0)
        ctx.fill()
        ctx.restore()
    return sh


def bush(kind):
    sh = S.Sheet(76, 66, 1, 1, 32, 44)
    ctx = sh.frame(0)
    S.shadow_ellipse(ctx, 0, 0, 16, 8, 22)
    base = {"round": P["leaf"], "flower": P["leaf_dark"], "grass": P["grass"]}[kind]
    if kind == "grass":
        rnd = S.rng(8)
        for k in range(14):
            x = rnd.uniform(-14, 14)
            S.leaf(ctx, (x, 2), (x + rnd.uniform(-8, 8), -18 - rnd.uniform(0, 10)), 2.5,
                  P["grass"] if k % 2 else P["leaf"], width=1.3)
        return sh
    for dx, dy, r in ((-9, -8, 10), (9, -8, 10), (0, -15, 12), (0, -5, 11)):
        S.ellipse(ctx, dx, dy, r, r * 0.85, base, hl=0.3)
    if kind == "flower":
        for dx, dy in ((-9, -14), (6, -20), (10, -8), (-2, -6), (2, -24)):
            S.ellipse(ctx, dx, dy, 3, 3, P["pink"], width=1)
            S.ellipse(ctx, dx, dy, 1, 1, P["sun"], line=P["sun"], width=0.5)
    return sh


def flower_box():
    sh = S.Sheet(90, 60, 1, 1, 30, 40)
    ctx = sh.frame(0)
    S.ishadow(ctx, -0.4, -0.25, 0.9, 0.25, 16)
    S.ibox(ctx, -0.4, -0.25, 0.9, 0.25, 0, 14, P["wood"], top=S.hexc("#6B4A2F"))
    for k in range(6):
        x, y = S.iso(-0.3 + k * 0.22, 0, 14)
        S.ellipse(ctx, x, y - 5, 5, 5, P["leaf"], hl=0.3, width=1.2)
        S.ellipse(ctx, x + 1, y - 9, 2.5, 2.5, [P["pink"], P["sun"], P["coral"]][k % 3], width=1)
    return sh


def pine(height=120, seed=1):
    """A mountain pine for the mountain clubs' borders; anchor its foot."""
    sh = S.Sheet(120, height + 52, 1, 1, 46, height + 20)
    ctx = sh.frame(0)
    S.shadow_ellipse(ctx, 0, 0, 14, 7, height * 0.5, 0.9)
    S.poly(ctx, [(-4, 0), (4, 0), (3, -24), (-3, -24)])
    S.fill_stroke(ctx, P["trunk"], width=1.5)
    tiers = 4
    for k in range(tiers):
        t = k / tiers
        base = -18 - t * (height - 30)
        half = 34 * (1 - t * 0.7)
        tip = base - (height - 30) / tiers - 16
        S.poly(ctx, [(-half, base), (half, base), (0, tip)])
        S.face(ctx, [(-half, base), (0, tip), (half, base)], P["leaf_dark"] if k % 2 else
               S.darken(P["leaf"], 0.1), hl=0.25, sh=0.15)
    return sh


def rock(seed=1):
    sh = S.Sheet(76, 56, 1, 1, 32, 34)
    ctx = sh.frame(0)
    S.shadow_ellipse(ctx, 0, 0, 18, 8, 18)
    S.face(ctx, [(-20, 0), (-14, -16), (0, -22), (14, -14), (20, 0), (4, 6), (-10, 5)],
           S.hexc("#B9B3AA"), hl=0.3, sh=0.15)
    S.line(ctx, (-2, -18), (2, -2), S.darken(S.hexc("#B9B3AA"), 0.2), 1.2)
    return sh


def lifebuoy():
    """A life ring hanging on the ship's rail; anchor the rail cell's centre."""
    sh = S.Sheet(60, 70, 1, 1, 30, 56)
    ctx = sh.frame(0)
    cx, cy = 0, -30
    S.ellipse(ctx, cx, cy, 14, 16, P["white"], hl=0.3)
    for k in range(4):
        a0 = k * math.pi / 2 + math.pi / 4 - 0.35
        ctx.new_path()
        ctx.arc(cx, cy, 11, a0, a0 + 0.7)
        ctx.set_source_rgb(*P["red"])
        ctx.set_line_width(6)
        ctx.stroke()
    S.ellipse(ctx, cx, cy, 7, 8.5, P["wood"], line=S.darken(P["white"], 0.4), width=1.5)
    S.ellipse(ctx, cx, cy, 14, 16, P["white"], alpha=0.0)
    ctx.new_path()
    ctx.arc(cx, cy, 14.5, 0, 2 * math.pi)
    ctx.set_source_rgb(*S.darken(P["white"], 0.45))
    ctx.set_line_width(1.5)
    ctx.stroke()
    return sh


# ------------------------------------------------------------------ sea

def sea_tile(frame_count=4):
    """A repeatable 96 x 48 piece of sea with wave marks, in 4 frames that loop."""
    sh = S.Sheet(96, 48, frame_count, 1, 0, 0)
    for f in range(frame_count):
        ctx = sh.frame(f)
        ctx.rectangle(0, 0, 96, 48)
        ctx.set_source_rgb(*P["sea"])
        ctx.fill()
        ph = f * 2 * math.pi / frame_count
        for row, (y0, x0) in enumerate(((10, 8), (34, 56))):
            for k in range(2):
                x = (x0 + k * 48 + 12 * math.sin(ph)) % 96
                y = y0 + 2 * math.cos(ph + row)
                for dx in (0, -96, 96):
                    ctx.new_path()
                    ctx.move_to(x + dx - 10, y)
                    ctx.curve_to(x + dx - 5, y - 4, x + dx + 5, y - 4, x + dx + 10, y)
                    ctx.set_source_rgba(*P["foam"], 0.65)
                    ctx.set_line_width(2)
                    ctx.stroke()
    return sh


def shore(axis):
    """The shore along a front edge of the floor: one cell of sand dipping into foam and sea,
    drawn on the outer side of the cell's edge. axis "c": the edge along the columns (the
    front-right border), "r": along the rows (the front-left border)."""
    sh = S.Sheet(W + 40, H + 40, 1, 1, W // 2 + 20, H // 2 + 8)
    ctx = sh.frame(0)
    if axis == "c":
        band = [S.iso(-0.5, -0.5), S.iso(0.5, -0.5), S.iso(0.5, -1.0), S.iso(-0.5, -1.0)]
        foam = [S.iso(-0.5, -0.5), S.iso(0.5, -0.5), S.iso(0.5, -0.62), S.iso(-0.5, -0.62)]
    else:
        band = [S.iso(-0.5, -0.5), S.iso(-0.5, 0.5), S.iso(-1.0, 0.5), S.iso(-1.0, -0.5)]
        foam = [S.iso(-0.5, -0.5), S.iso(-0.5, 0.5), S.iso(-0.62, 0.5), S.iso(-0.62, -0.5)]
    S.poly(ctx, band)
    ctx.set_source_rgb(*S.mix(P["sand"], P["sea"], 0.35))
    ctx.fill()
    S.poly(ctx, foam)
    ctx.set_source_rgba(*P["foam"], 0.9)
    ctx.fill()
    return sh


# ------------------------------------------------------------------ entrance and exit

def gate(kind):
    """The entrance (an arch with a flower garland and a turquoise mat) or the exit (a door
    frame with a green arrow sign), standing on its cell, its opening along the rows."""
    sh = S.Sheet(130, 190, 1, 1, 56, 150)
    ctx = sh.frame(0)
    post = P["white"]
    h = 96
    S.poly(ctx, S.idiamond(-0.45, -0.45, 0.45, 0.45))
    ctx.set_source_rgba(*(P["teal"] if kind == "entrance" else P["lime"]), 0.55)
    ctx.fill()
    for r in (0.5, -0.5):
        S.ishadow(ctx, -0.12, r - 0.12, 0.12, r + 0.12, h, 0.8)
    for r in (0.5, -0.5):
        S.ibox(ctx, -0.12, r - 0.12, 0.12, r + 0.12, 0, h, post)
    # the lintel
    a, b = S.iso(0, 0.62, h), S.iso(0, -0.62, h)
    S.poly(ctx, [a, b, (b[0], b[1] - 14), (a[0], a[1] - 14)])
    S.fill_stroke(ctx, P["coral"] if kind == "entrance" else P["teal"])
    if kind == "entrance":
        for k in range(9):
            t = k / 8
            x = a[0] + (b[0] - a[0]) * t
            y = a[1] + (b[1] - a[1]) * t + 6 + 5 * math.sin(t * math.pi)
            S.ellipse(ctx, x, y, 4, 4, [P["pink"], P["sun"], P["white"]][k % 3], width=1)
        for x, y in (a, b):
            S.ellipse(ctx, x, y - 18, 6, 6, P["sun"], hl=0.4)
    else:
        cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - 30
        S.rounded_rect(ctx, cx - 18, cy - 12, 36, 22, 6)
        S.fill_stroke(ctx, S.hexc("#2DBE5A"))
        S.poly(ctx, [(cx - 10, cy - 4), (cx + 2, cy - 4), (cx + 2, cy - 9), (cx + 11, cy - 1),
                     (cx + 2, cy + 7), (cx + 2, cy + 2), (cx - 10, cy + 2)])
        S.fill_stroke(ctx, P["white"], line=S.darken(S.hexc("#2DBE5A"), 0.3), width=1.2)
    return sh


# The floor backgrounds: the whole 1024 x 768 game area for a grid of GRID_W columns and GRID_H
# rows whose origin cell's centre lies at ORIGIN on screen, the projection the level files
# give the scene (see footprints.PROJECTION).
GRID_W, GRID_H = 20, 18
ORIGIN = (488, 744)
SCREEN = (1024, 768)

LOOKS = {
    # name: (floor tile, border, wall style)
    "beach": ("sand-flecked", "sea", "mixed"),
    "beach-checker": ("checker", "sea", "mixed"),
    "ship": ("deck", "sea", "rail"),
    "mountain": ("checker-sand", "meadow", "planter"),
}


def background(look):
    tile_name, border, wall_style = LOOKS[look]
    sh = S.Sheet(SCREEN[0], SCREEN[1], 1, 1, 0, 0)
    ctx = sh.frame(0)

    def scr(c, r, z=0):
        x, y = S.iso(c, r, z)
        return ORIGIN[0] + x, ORIGIN[1] + y

    # the border: sea with waves, or a meadow with distant hills
    if border == "sea":
        open_sea(ctx, look)
    else:
        sky = cairo.LinearGradient(0, 0, 0, 300)
        sky.add_color_stop_rgb(0, *S.hexc("#8FD3F4"))
        sky.add_color_stop_rgb(1, *S.hexc("#DDF3FB"))
        ctx.rectangle(0, 0, *SCREEN)
        ctx.set_source(sky)
        ctx.fill()
        # distant mountains with snow caps, then the green slope
        for x, top, half, col in ((120, 40, 240, S.hexc("#9FA9C9")), (520, 10, 300,
                                                                      S.hexc("#8C98BD")),
                                  (900, 50, 260, S.hexc("#A7B1CF"))):
            S.poly(ctx, [(x - half, 300), (x, top), (x + half, 300)])
            S.fill_stroke(ctx, col)
            S.poly(ctx, [(x - half * 0.22, top + 48), (x, top), (x + half * 0.22, top + 48),
                         (x + half * 0.08, top + 40), (x - half * 0.06, top + 52)])
            S.fill_stroke(ctx, P["white"], line=S.darken(col, 0.2))
        ctx.new_path()
        ctx.move_to(0, 260)
        ctx.curve_to(300, 220, 700, 300, 1024, 240)
        ctx.line_to(1024, 768)
        ctx.line_to(0, 768)
        ctx.close_path()
        S.fill_stroke(ctx, P["grass"])
        rnd = S.rng(77)
        for _ in range(60):
            x, y = rnd.uniform(0, SCREEN[0]), rnd.uniform(250, SCREEN[1])
            S.ellipse(ctx, x, y, 2, 2, [P["white"], P["sun"], P["pink"]][rnd.randrange(3)],
                      width=0.6)
    # the strip round the floor: sand (beach), the ship's hull edge, or a stone path
    edge = {"sea": P["sand2"], "meadow": P["stone"]}[border]
    if look == "ship":
        edge = P["wood_dark"]
        hull(ctx, scr)
    S.poly(ctx, [scr(-2.0, -2.0), scr(GRID_W + 1.0, -2.0), scr(GRID_W + 1.0, GRID_H + 1.0),
                 scr(-2.0, GRID_H + 1.0)])
    S.fill_stroke(ctx, edge)
    if border == "sea" and look != "ship":
        for k in range(-2, GRID_W + 1):
            x, y = scr(k + 0.5, -2.0)
            S.line(ctx, (x - 20, y + 6), (x + 10, y + 1), P["foam"], 2, 0.8)
        for k in range(-2, GRID_H + 1):
            x, y = scr(-2.0, k + 0.5)
            S.line(ctx, (x + 20, y + 6), (x - 10, y + 1), P["foam"], 2, 0.8)
    # the floor itself
    ctx.save()
    S.poly(ctx, [scr(-0.5, -0.5), scr(GRID_W - 0.5, -0.5), scr(GRID_W - 0.5, GRID_H - 0.5),
                 scr(-0.5, GRID_H - 0.5)])
    ctx.clip()
    t = tile(tile_name).surface
    ox, oy = scr(0, 0)
    ctx.set_source_surface(_pattern_surface(t), ox - W / 2, oy - H / 2)
    ctx.get_source().set_extend(cairo.EXTEND_REPEAT)
    ctx.paint()
    ctx.restore()
    # a soft edge line round the floor
    S.poly(ctx, [scr(-0.5, -0.5), scr(GRID_W - 0.5, -0.5), scr(GRID_W - 0.5, GRID_H - 0.5),
                 scr(-0.5, GRID_H - 0.5)])
    ctx.set_source_rgba(*S.darken(edge, 0.25), 0.8)
    ctx.set_line_width(2)
    ctx.stroke()
    # trees outside the back walls, drawn before the walls so the walls hide their feet
    if look == "mountain":
        for (c, r), hgt in (((GRID_W + 0.5, GRID_H - 3), 130), ((5, GRID_H + 0.5), 110),
                            ((GRID_W + 0.6, 6), 120), ((13, GRID_H + 0.6), 140)):
            pic = pine(hgt)
            x, y = scr(c, r)
            ctx.set_source_surface(pic.surface, x - pic.ax, y - pic.ay)
            ctx.paint()
    if look in ("beach", "beach-checker"):
        for (c, r), (hgt, seed, lean) in (((GRID_W + 0.3, GRID_H - 4), (150, 1, 0.15)),
                                           ((4, GRID_H + 0.4), (130, 2, -0.12)),
                                           ((GRID_W + 0.4, 5), (120, 3, 0.1)),
                                           ((12, GRID_H + 0.5), (140, 4, 0.05))):
            pic = palm(hgt, seed, lean)
            x, y = scr(c, r)
            ctx.set_source_surface(pic.surface, x - pic.ax, y - pic.ay)
            ctx.paint()
    # the walls on the two back edges, back to front
    walls = []
    for c in range(GRID_W):
        st = wall_style if wall_style != "mixed" else ("planter" if c % 4 == 1 else "plain")
        walls.append((c + GRID_H - 1, "c", st, c, GRID_H - 1))
    for r in range(GRID_H):
        st = wall_style if wall_style != "mixed" else ("rail" if r % 3 == 0 else "plain")
        walls.append((GRID_W - 1 + r, "r", st, GRID_W - 1, r))
    for _, axis, st, c, r in sorted(walls, key=lambda w: (-w[0], w[1])):
        pic = wall(axis, st)
        x, y = scr(c, r)
        ctx.set_source_surface(pic.surface, x - pic.ax, y - pic.ay)
        ctx.paint()
    corner = wall_corner()
    x, y = scr(GRID_W - 1, GRID_H - 1)
    ctx.set_source_surface(corner.surface, x - corner.ax, y - corner.ay)
    ctx.paint()
    return sh


def open_sea(ctx, look):
    """The sea round the floor: deeper toward the top, wave marks scattered (a repeated tile
    would read as wallpaper at this size), a few glints."""
    g = cairo.LinearGradient(0, 0, 0, SCREEN[1])
    g.add_color_stop_rgb(0, *S.mix(P["sea"], P["sea_deep"], 0.45))
    g.add_color_stop_rgb(1, *S.lighten(P["sea"], 0.08))
    ctx.rectangle(0, 0, *SCREEN)
    ctx.set_source(g)
    ctx.fill()
    rnd = S.rng({"beach": 31, "beach-checker": 32, "ship": 33}.get(look, 34))
    for _ in range(170):
        x, y = rnd.uniform(-20, SCREEN[0] + 20), rnd.uniform(-10, SCREEN[1] + 10)
        w = rnd.uniform(7, 14) * (0.7 + 0.5 * y / SCREEN[1])
        ctx.new_path()
        ctx.move_to(x - w, y)
        ctx.curve_to(x - w / 2, y - w * 0.4, x + w / 2, y - w * 0.4, x + w, y)
        ctx.set_source_rgba(*P["foam"], rnd.uniform(0.35, 0.7))
        ctx.set_line_width(2)
        ctx.stroke()
    for _ in range(24):
        x, y = rnd.uniform(0, SCREEN[0]), rnd.uniform(0, SCREEN[1])
        S.ellipse(ctx, x, y, 1.6, 1.6, P["foam"], line=P["foam"], width=0.5, alpha=0.8)


def hull(ctx, scr, depth=40):
    """The ship's white hull below the two near edges of the deck, with a coral stripe,
    portholes and foam at the waterline (the lit face to the left, the shaded one right)."""
    bottom, right, left = scr(-2.0, -2.0), scr(GRID_W + 1.0, -2.0), scr(-2.0, GRID_H + 1.0)
    for a, b, tone in ((left, bottom, P["white"]), (bottom, right, S.darken(P["white"], 0.12))):
        down = lambda p, d: (p[0], p[1] + d)  # noqa: E731
        S.poly(ctx, [a, b, down(b, depth), down(a, depth)])
        S.fill_stroke(ctx, tone, line=S.darken(P["sky"], 0.45))
        S.poly(ctx, [down(a, 10), down(b, 10), down(b, 16), down(a, 16)])
        ctx.set_source_rgb(*P["coral"])
        ctx.fill()
        S.poly(ctx, [down(a, depth - 10), down(b, depth - 10), down(b, depth), down(a, depth)])
        ctx.set_source_rgb(*S.hexc("#2F5C8A"))
        ctx.fill()
        n = 22
        for k in range(1, n):
            t = k / float(n)
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t + 24
            S.ellipse(ctx, x, y, 3.2, 3.2, S.lighten(P["sky"], 0.3),
                      line=S.darken(P["sky"], 0.4), width=1.2)
        S.line(ctx, down(a, depth + 2), down(b, depth + 2), P["foam"], 4, 0.85)


def _pattern_surface(src):
    """A copy of a surface to use as a repeating pattern."""
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, src.get_width(), src.get_height())
    c = cairo.Context(out)
    c.set_source_surface(src, 0, 0)
    c.paint()
    return out


def make(out):
    e = []
    for look in LOOKS:
        e.append(background(look).save(
            out, "floor/club-%s.png" % look,
            "floor background %s, the whole game area, for a %dx%d grid whose origin cell's "
            "centre is at screen (%d, %d)" % (look, GRID_W, GRID_H, ORIGIN[0], ORIGIN[1])))
    for name in TILES:
        e.append(tile(name).save(out, "floor/tile-%s.png" % name,
                                 "floor tile %s, 48x24, repeats seamlessly as a tiles grid"
                                 % name))
    for name, tone, mark in (("sand", P["sand"], None), ("coral", P["coral_floor"], None),
                             ("mat-entrance", P["teal"], "stripes"),
                             ("mat-exit", S.hexc("#2DBE5A"), "stripes"),
                             ("spawn", P["sand3"], "arrow-in"), ("spot", P["sun"], "dot"),
                             ("grass", P["grass"], None), ("water", P["sea"], None)):
        e.append(cell(name, tone, mark=mark).save(out, "floor/cell-%s.png" % name,
                                                  "one floor cell %s; anchor its centre"
                                                  % name))
    for axis in ("c", "r"):
        for style in ("plain", "rail", "planter"):
            e.append(wall(axis, style).save(
                out, "floor/wall-%s-%s.png" % (axis, style),
                "low %s wall on the far %s edge of its cell (back border); anchor the cell "
                "centre" % (style, "row" if axis == "c" else "column")))
        e.append(shore(axis).save(out, "floor/shore-%s.png" % axis,
                                  "shore on the near %s edge of a border cell; anchor the cell "
                                  "centre" % ("row" if axis == "c" else "column")))
    e.append(wall_corner().save(out, "floor/wall-corner.png",
                                "post where the two back walls meet; anchor the corner cell's "
                                "centre"))
    e.append(palm(150, 1, 0.15).save(out, "floor/palm.png", "palm tree; anchor its foot"))
    e.append(palm(120, 2, -0.12).save(out, "floor/palm-small.png",
                                      "small palm leaning left; anchor its foot"))
    e.append(palm_shadow().save(out, "floor/palm-shadow.png",
                                "palm shadow lying on the floor; anchor the trunk's point"))
    for kind in ("round", "flower", "grass"):
        e.append(bush(kind).save(out, "floor/bush-%s.png" % kind,
                                 "%s bush; anchor its foot" % kind))
    e.append(flower_box().save(out, "floor/flower-box.png", "flower box; anchor its cell centre"))
    e.append(pine().save(out, "floor/pine.png", "mountain pine; anchor its foot"))
    e.append(rock().save(out, "floor/rock.png", "rock; anchor its foot"))
    e.append(lifebuoy().save(out, "floor/lifebuoy.png",
                             "life ring hanging on the ship's rail; anchor the rail cell's centre"))
    e.append(sea_tile().save(out, "floor/sea.png",
                             "sea strip, 96x48 repeating, 4 frames of waves that loop"))
    e.append(gate("entrance").save(out, "floor/entrance.png",
                                   "entrance arch over its cell, opening along the rows; "
                                   "anchor the cell centre"))
    e.append(gate("exit").save(out, "floor/exit.png",
                               "exit door frame with a green arrow; anchor the cell centre"))
    return e
