"""Service pictures: the entrance queue."""

from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import lamp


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
