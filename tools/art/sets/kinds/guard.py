"""Service pictures: the guard post."""

from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import lamp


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
