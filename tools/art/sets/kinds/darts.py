"""Service pictures: the darts wall, its boards and darts."""

import math

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import lamp, plant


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
