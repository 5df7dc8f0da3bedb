"""Service pictures: the mini golf green and its ball."""

import math

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import lamp_post, plant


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
