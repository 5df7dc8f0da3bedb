"""Service pictures: the air hockey table and its puck."""

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import lamp_post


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
