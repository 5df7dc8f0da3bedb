"""Decor services: the club sign, the woofers, the decor pieces xobject, xobject1 and xobject2,
and the tree, at every level they reach. Each is a 3-frame sheet decor/<kind>-<level>.png
(frames A, B, C; footprint, frame size and anchor from footprints.py). The club sign and the
woofers light up and pulse in B and C; the tree's three frames are its three settings (A on a
grass bed, B in a stone planter, C in a ship's tub).
"""

import math

import cairo

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P


def clubsign(ctx, lv, st, fp):
    """A sign on a post: a sun over the waves in a round frame; finer with the levels."""
    S.ishadow(ctx, -0.15, -0.15, 0.15, 0.15, 100, 0.9)
    post = [P["wood"], P["white"], P["gold"]][lv - 1]
    S.ibox(ctx, -0.12, -0.12, 0.12, 0.12, 0, 62, post)
    x, y = S.iso(0, 0, 62)
    cy = y - 24
    lit = st != "A"
    r = 26 + 2 * lv
    if lit and lv >= 2:
        g = cairo.RadialGradient(x, cy, r * 0.6, x, cy, r * 1.5)
        g.add_color_stop_rgba(0, *P["sun"], 0.45)
        g.add_color_stop_rgba(1, *P["sun"], 0)
        ctx.set_source(g)
        ctx.arc(x, cy, r * 1.5, 0, 2 * math.pi)
        ctx.fill()
    S.ellipse(ctx, x, cy, r, r, [P["cream"], P["white"], P["slate"]][lv - 1],
              line=S.darken(P["coral"], 0.2), hl=0.15, width=3)
    ctx.save()
    ctx.new_path()
    ctx.arc(x, cy, r - 3, 0, 2 * math.pi)
    ctx.clip()
    sky = [P["sea"], P["sky"], S.hexc("#5B3C8C")][lv - 1]
    ctx.rectangle(x - r, cy - r, 2 * r, 2 * r)
    ctx.set_source_rgb(*S.lighten(sky, 0.35))
    ctx.fill()
    sun = P["sun"] if lit or lv == 1 else S.mix(P["sun"], P["cream"], 0.4)
    S.ellipse(ctx, x, cy + 2, r * 0.45, r * 0.45, sun, hl=0.3)
    for k in range(8):
        a = k * math.pi / 4
        S.line(ctx, (x + math.cos(a) * r * 0.55, cy + 2 + math.sin(a) * r * 0.55),
               (x + math.cos(a) * r * 0.72, cy + 2 + math.sin(a) * r * 0.72), sun, 2.5)
    ctx.rectangle(x - r, cy + 6, 2 * r, r)
    ctx.set_source_rgb(*P["sea"])
    ctx.fill()
    for k in range(3):
        yy = cy + 10 + k * 6
        ctx.new_path()
        ctx.move_to(x - r, yy)
        for j in range(6):
            ctx.curve_to(x - r + j * r / 3 + r / 12, yy - 3, x - r + j * r / 3 + r / 4, yy - 3,
                         x - r + (j + 1) * r / 3, yy)
        ctx.set_source_rgb(*P["foam"])
        ctx.set_line_width(1.5)
        ctx.stroke()
    ctx.restore()
    if lv >= 3:
        for k in range(12):
            a = k * math.pi / 6
            on = lit and (k % 2 == 0 or st == "C")
            S.ellipse(ctx, x + math.cos(a) * (r + 4), cy + math.sin(a) * (r + 4), 2.4, 2.4,
                      P["sun"] if on else S.mix(P["sun"], P["slate"], 0.5), width=1)


def woofer(ctx, lv, st, fp, small=False, right=False):
    """A speaker box; in B and C its cones are pushed out (a 2-frame bump with A)."""
    if right:
        ctx.scale(-1, 1)
    h = 40 if small else 62
    body = [S.hexc("#3A3440"), S.hexc("#2F3A4A"), S.hexc("#2A2A2E")][lv - 1]
    if not right:   # a mirrored woofer gets its shadow drawn unmirrored by the caller
        S.ishadow(ctx, -0.32, -0.32, 0.32, 0.32, h)
    S.ibox(ctx, -0.32, -0.32, 0.32, 0.32, 0, h, body, top=S.lighten(body, 0.25))
    # the cones are on the left face (toward the floor's middle); mirrored for the right ones
    bump = st != "A"
    cones = [(0.3, 9 if small else 13), (0.72, 5 if small else 7)]
    for t, rr in cones:
        cx, cy = S.iso(-0.32, 0, h * (1 - t))
        rr2 = rr + (1.5 if bump else 0)
        S.ellipse(ctx, cx, cy, rr2 * 0.55, rr2, S.hexc("#55555F"), line=S.hexc("#15151A"),
                  hl=0.3)
        S.ellipse(ctx, cx, cy, rr2 * 0.2, rr2 * 0.35, [P["steel"], P["sky"], P["gold"]][lv - 1],
                  width=1)
    if lv >= 2:
        x, y = S.iso(-0.32, 0.25, h - 5)
        S.ellipse(ctx, x, y, 2, 2, S.hexc("#38E05A") if bump else S.hexc("#6A8C7E"), width=0.8)
    if bump:
        x, y = S.iso(-0.6, -0.1, h * 0.6)
        for k in range(3):
            ctx.new_path()
            ctx.arc(x, y, 6 + k * 5, math.pi * 0.75, math.pi * 1.25)
            ctx.set_source_rgba(*P["white"], 0.8 - k * 0.2)
            ctx.set_line_width(1.8)
            ctx.stroke()


def woofer_shadow_right(ctx, fp, small):
    h = 40 if small else 62
    S.ishadow(ctx, -0.32, -0.32, 0.32, 0.32, h)


def potted_palm(ctx, lv, st, fp):
    pot = [P["coral"], P["white"], P["gold"]][lv - 1]
    S.shadow_ellipse(ctx, 0, 0, 12, 6, 80)
    S.cylinder(ctx, 0, 0, 11, 5.5, 0, 18, pot)
    if lv >= 2:
        S.line(ctx, (-11, -12), (11, -12), S.darken(pot, 0.2), 2)
    rnd = S.rng(60 + lv)
    n = 7 + 2 * lv
    for k in range(n):
        a = -math.pi + k * math.pi / (n - 1) + rnd.uniform(-0.1, 0.1)
        ln = 30 + rnd.uniform(0, 14) + 4 * lv
        tip = (math.cos(a) * ln, -18 - 30 + math.sin(a) * ln * 0.9 + 14)
        mid = (math.cos(a) * ln * 0.5, -18 - 34 + math.sin(a) * ln * 0.4)
        ctx.new_path()
        ctx.move_to(0, -20)
        ctx.curve_to(mid[0], mid[1] - 5, mid[0], mid[1] - 5, *tip)
        ctx.curve_to(mid[0], mid[1] + 5, mid[0], mid[1] + 5, 0, -20)
        S.fill_stroke(ctx, P["leaf"] if k % 2 else S.lighten(P["leaf"], 0.15), width=1.4)
    if lv == 3:
        for k in range(3):
            S.ellipse(ctx, -6 + k * 6, -24 - (k % 2) * 4, 3, 3, P["pink"], width=1)


def bench(ctx, lv, st, fp):
    """xobject1: a bench along the columns (level 1), a sun lounger (2), a lounger with a
    parasol (3)."""
    col = [P["wood"], P["white"], P["white"]][lv - 1]
    S.ishadow(ctx, -0.4, -0.25, 1.4, 0.25, 22)
    for c in (-0.3, 1.3):
        for r in (-0.2, 0.2):
            x, y = S.iso(c, r)
            S.line(ctx, (x, y), (x, y - 12), S.darken(col, 0.4), 3)
    S.ibox(ctx, -0.4, -0.25, 1.4, 0.25, 12, 16, col)
    if lv == 1:
        S.ibox(ctx, -0.4, 0.18, 1.4, 0.25, 16, 32, col)
    else:
        cushion = [None, P["sky"], P["coral"]][lv - 1]
        S.ibox(ctx, -0.35, -0.2, 1.0, 0.2, 16, 18, cushion)
        # raised back part
        S.poly(ctx, [S.iso(1.0, -0.2, 18), S.iso(1.0, 0.2, 18), S.iso(1.4, 0.2, 32),
                     S.iso(1.4, -0.2, 32)])
        S.fill_stroke(ctx, cushion)
    if lv == 3:
        x, y = S.iso(1.5, 0.5)
        S.line(ctx, (x, y), (x, y - 70), P["white"], 3)
        for k in range(8):
            a0 = k * math.pi / 4
            a1 = (k + 1) * math.pi / 4
            S.poly(ctx, [(x, y - 80), (x + 30 * math.cos(a0), y - 66 + 14 * math.sin(a0)),
                         (x + 30 * math.cos(a1), y - 66 + 14 * math.sin(a1))])
            ctx.set_source_rgb(*(P["coral"] if k % 2 else P["white"]))
            ctx.fill()


def fountain(ctx, lv, st, fp):
    """xobject2: a round basin (1), with a spout (2), two tiers with a statue ball (3)."""
    stone = [P["stone"], P["white"], P["white"]][lv - 1]
    x, y = S.iso(0.5, 0.5)
    S.shadow_ellipse(ctx, x, y, 40, 20, 30)
    S.cylinder(ctx, x, y, 40, 20, 0, 14, stone)
    S.ellipse(ctx, x, y - 14, 34, 17, P["sea"], line=S.darken(P["sea"], 0.3), hl=0.3)
    for k in range(3):
        S.line(ctx, (x - 20 + k * 14, y - 14 + (k % 2) * 4), (x - 12 + k * 14, y - 13),
               P["foam"], 1.5)
    if lv >= 2:
        S.cylinder(ctx, x, y - 14, 5, 2.5, 0, 30 if lv == 2 else 22, stone)
        top = y - 14 - (30 if lv == 2 else 22)
        if lv == 3:
            S.cylinder(ctx, x, top, 18, 9, 0, 6, stone)
            S.ellipse(ctx, x, top - 6, 14, 7, P["sea"], line=S.darken(P["sea"], 0.3))
            S.ellipse(ctx, x, top - 18, 7, 7, P["gold"], hl=0.4)
            top -= 24
        for dx in (-10, 0, 10):
            ctx.new_path()
            ctx.move_to(x, top)
            ctx.curve_to(x + dx, top - 14, x + dx * 2, top - 8, x + dx * 2.4, top + 20)
            ctx.set_source_rgba(*P["foam"], 0.9)
            ctx.set_line_width(2)
            ctx.stroke()


def tree(ctx, lv, st, fp):
    """The tree: A on a grass bed, B in a stone planter, C in a ship's tub."""
    x, y = S.iso(0.5, 0.5)
    S.shadow_ellipse(ctx, x, y, 44, 22, 120, 0.9)
    if st == "A":
        S.poly(ctx, S.idiamond(-0.4, -0.4, 1.4, 1.4))
        S.fill_stroke(ctx, P["grass"])
        rnd = S.rng(70)
        for k in range(10):
            gx, gy = S.iso(rnd.uniform(-0.2, 1.2), rnd.uniform(-0.2, 1.2))
            S.line(ctx, (gx, gy), (gx - 2, gy - 6), P["leaf"], 1.5)
            S.line(ctx, (gx, gy), (gx + 2, gy - 6), P["leaf"], 1.5)
        base = 0
    elif st == "B":
        S.ibox(ctx, -0.35, -0.35, 1.35, 1.35, 0, 16, P["stone"], top=P["wall_top"])
        S.poly(ctx, S.idiamond(-0.2, -0.2, 1.2, 1.2, 16))
        S.fill_stroke(ctx, S.hexc("#7A5A3A"))
        base = 16
    else:
        S.cylinder(ctx, x, y, 32, 16, 0, 24, P["wood"])
        for z in (6, 18):
            ctx.new_path()
            ctx.save()
            ctx.translate(x, y - z)
            ctx.scale(32, 16)
            ctx.arc(0, 0, 1, 0, math.pi)
            ctx.restore()
            ctx.set_source_rgb(*P["slate"])
            ctx.set_line_width(2.5)
            ctx.stroke()
        S.ellipse(ctx, x, y - 24, 28, 14, S.hexc("#7A5A3A"))
        base = 24
    # trunk and crown
    ty = y - base
    S.poly(ctx, [(x - 6, ty), (x + 6, ty), (x + 4, ty - 60), (x - 4, ty - 60)])
    S.fill_stroke(ctx, P["trunk"])
    S.line(ctx, (x + 2, ty - 40), (x + 16, ty - 62), P["trunk"], 4)
    for dx, dy, r, c in ((-22, -70, 24, P["leaf_dark"]), (20, -74, 24, P["leaf_dark"]),
                         (0, -92, 28, P["leaf"]), (-14, -104, 18, P["leaf"]),
                         (14, -100, 20, S.lighten(P["leaf"], 0.12)),
                         (0, -72, 22, P["leaf"])):
        S.ellipse(ctx, x + dx, ty + dy, r, r * 0.85, c, hl=0.25)
    if st == "C":
        for dx, dy in ((-16, -80), (12, -96), (4, -70)):
            S.ellipse(ctx, x + dx, ty + dy, 3.5, 3.5, P["orange"], width=1)


DRAW = {
    "clubsign": clubsign, "xobject": potted_palm, "xobject1": bench, "xobject2": fountain,
    "tree": tree,
}
WHAT = {
    "clubsign": "club sign (entrance fee and joy bonus of the queue)",
    "woofer": "woofer, its cones facing down-left", "woofer-s": "small woofer facing down-left",
    "woofer-right": "woofer facing down-right (the mirror of woofer)",
    "woofer-s-right": "small woofer facing down-right", "xobject": "potted palm",
    "xobject1": "bench / sun lounger", "xobject2": "fountain", "tree": "tree",
}


def make(out):
    e = []
    for (kind, lv), fp in sorted(F.FOOTPRINTS.items()):
        if kind not in WHAT:
            continue
        sh = S.Sheet(fp.fw, fp.fh, 3, 1, fp.ax, fp.ay)
        for i, st in enumerate("ABC"):
            ctx = sh.frame(i)
            if kind.startswith("woofer"):
                small = kind.startswith("woofer-s")
                right = kind.endswith("right")
                if right:
                    woofer_shadow_right(ctx, fp, small)
                woofer(ctx, lv, st, fp, small, right)
            else:
                DRAW[kind](ctx, lv, st, fp)
        if kind == "tree":
            what = "tree: A on a grass bed, B in a stone planter, C in a ship's tub"
        elif kind.startswith("woofer"):
            what = "%s level %d: A still, B and C beating (alternate A/B to pulse)" % (
                WHAT[kind], lv)
        else:
            what = "%s level %d: A, B and C (lit)" % (WHAT[kind], lv)
        e.append(sh.save(out, "decor/%s-%d.png" % (kind, lv), what + "; footprint %dx%d, anchor "
                         "the origin cell's centre" % (fp.w, fp.h)))
    return e
