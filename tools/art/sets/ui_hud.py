"""The level's HUD for the 1024 x 768 game area (ui/hud/): score and target panels, the goal,
silver and gold blinkers, the clock with its turning arrow, the tips chain bar (a slider with
its tips plate and the gained/failed signs), the swap button with its animation, the chain sign
and opening sign plates, and the pause button. Numbers and labels are the game's fonts.

Suggested places (the mock used these): pause (8, 8); tips bar (66, 24), its plate centred at
(350, 36) where the tips trail starts; target panel (420, 6); score panel (656, 6), centred
near (757, 40) where the tips fly; clock (904, 2), centre (956, 54).
"""

import math

from tools.art import style as S
from tools.art import ui_kit as K
from tools.art.style import PALETTE as P


def info_panel(w, h, frame, icon):
    sh = S.Sheet(w + 18, h + 20, 1, 1, 0, 0)
    ctx = sh.frame(0)
    K.panel(ctx, 6, 6, w, h, frame, r=h / 2.0 - 4, border=4)
    icon(ctx, 6 + h / 2.0 + 2, 6 + h / 2.0)
    return sh


def target_icon(ctx, x, y):
    for r, c in ((17, P["red"]), (12, P["white"]), (7, P["red"])):
        S.ellipse(ctx, x, y, r, r, c, line=S.darken(P["red"], 0.3), width=1.5)
    S.line(ctx, (x, y), (x + 14, y - 14), K.INK, 2.5)


def blinker(w, h, colour, medal):
    """A glowing frame over the target panel, with a medal at its left end."""
    sh = S.Sheet(w + 18, h + 20, 1, 1, 0, 0)
    ctx = sh.frame(0)
    for lw, a in ((9, 0.3), (5, 0.7), (2, 1.0)):
        S.rounded_rect(ctx, 6, 6, w, h, h / 2.0 - 4)
        ctx.set_source_rgba(*(colour if lw > 2 else (1, 1, 1)), a)
        ctx.set_line_width(lw)
        ctx.stroke()
    x, y = 6 + h / 2.0 + 2, 6 + h / 2.0
    S.ellipse(ctx, x, y, 18, 18, medal, line=S.darken(medal, 0.45), hl=0.4, width=2)
    K.star(ctx, x, y, 10, S.lighten(medal, 0.5), line=S.darken(medal, 0.4))
    return sh


def clock():
    sh = S.Sheet(108, 108, 1, 1, 54, 54)
    ctx = sh.frame(0)
    S.ellipse(ctx, 3, 5, 44, 44, S.SHADOW, line=S.SHADOW, alpha=0.2)
    for k in (-1, 1):   # alarm bells
        S.ellipse(ctx, k * 30, -36, 13, 11, P["coral"], hl=0.35)
    S.ellipse(ctx, 0, 0, 44, 44, P["coral"], hl=0.3, width=2.5)
    S.ellipse(ctx, 0, 0, 36, 36, P["white"], line=S.darken(P["coral"], 0.3))
    for k in range(12):
        a = k * math.pi / 6
        r0 = 28 if k % 3 else 25
        S.line(ctx, (math.cos(a) * r0, math.sin(a) * r0), (math.cos(a) * 32, math.sin(a) * 32),
               K.INK, 3 if k % 3 == 0 else 1.5)
    return sh


def arrow():
    """The clock's hand, pointing up from the picture's centre (it turns about the centre)."""
    sh = S.Sheet(108, 108, 1, 1, 54, 54)
    ctx = sh.frame(0)
    S.poly(ctx, [(-4, 4), (0, -29), (4, 4)])
    S.fill_stroke(ctx, P["red"], width=1.5)
    S.ellipse(ctx, 0, 0, 5.5, 5.5, K.INK, hl=0.4)
    return sh


def tips_bar():
    """The tips chain slider: 2 columns, empty bar and filled bar (the filled part is cut to
    the value), 260 x 28."""
    sh = S.Sheet(260, 28, 2, 1, 0, 0)
    for f in range(2):
        ctx = sh.frame(f)
        if f == 0:
            S.rounded_rect(ctx, 2, 3, 256, 22, 11)
            S.fill_stroke(ctx, S.hexc("#E8DFCC"), line=S.darken(P["teal"], 0.3), width=2.5)
            S.rounded_rect(ctx, 6, 7, 248, 6, 3)
            ctx.set_source_rgba(*S.SHADOW, 0.12)
            ctx.fill()
        else:
            K.plate(ctx, 2, 3, 256, 22, P["sun"], line=S.darken(P["teal"], 0.3))
            for k in range(1, 10):
                S.line(ctx, (2 + k * 25.6, 8), (2 + k * 25.6, 20), S.darken(P["sun"], 0.15), 1.5)
    return sh


def tips_plate():
    sh = S.Sheet(92, 48, 1, 1, 46, 24)
    ctx = sh.frame(0)
    K.plate(ctx, -42, -19, 84, 38, P["gold"])
    K.coin(ctx, -24, 0, 12)
    return sh


def chain_sign(ok):
    sh = S.Sheet(60, 60, 1, 1, 30, 30)
    ctx = sh.frame(0)
    col = S.hexc("#52C46A") if ok else S.hexc("#F0604F")
    S.ellipse(ctx, 0, 0, 25, 25, col, hl=0.35, width=2.5)
    ctx.new_path()
    if ok:
        ctx.move_to(-11, 1)
        ctx.line_to(-3, 9)
        ctx.line_to(12, -9)
    else:
        ctx.move_to(-9, -9)
        ctx.line_to(9, 9)
        ctx.move_to(9, -9)
        ctx.line_to(-9, 9)
    K.symbol_stroke(ctx, width=5)
    return sh


def swap_icon(ctx, cx, cy, s):
    col = (1, 1, 1) if s else (0.9, 0.9, 0.9)
    ctx.new_path()
    ctx.arc(cx, cy, 17, math.pi * 1.1, math.pi * 1.9)
    K.symbol_stroke(ctx, col, 4.5)
    ctx.new_path()
    ctx.arc(cx, cy, 17, math.pi * 0.1, math.pi * 0.9)
    K.symbol_stroke(ctx, col, 4.5)
    for a, d in ((math.pi * 1.9, 1), (math.pi * 0.9, 1)):
        x, y = cx + 17 * math.cos(a), cy + 17 * math.sin(a)
        t = a + math.pi / 2
        S.poly(ctx, [(x + 8 * math.cos(t), y + 8 * math.sin(t)),
                     (x + 6 * math.cos(t + 2.2), y + 6 * math.sin(t + 2.2)),
                     (x + 6 * math.cos(t - 2.2), y + 6 * math.sin(t - 2.2))])
        K.symbol_fill(ctx, col)
    S.ellipse(ctx, cx - 8, cy, 5, 5, S.hexc("#3D8BFF"), width=1.5)
    S.ellipse(ctx, cx + 8, cy, 5, 5, S.hexc("#3BD16F"), width=1.5)


def swap_anim():
    """The swap button's level lights: frame 0 one pending swap, 1 two or three, 2 more."""
    sh = S.Sheet(86, 92, 3, 1, 0, 0)
    for f in range(3):
        ctx = sh.frame(f)
        for k in range(3):
            on = k <= f
            S.ellipse(ctx, 25 + k * 18, 82, 6, 6, P["sun"] if on else K.grey(P["sun"], 0.9),
                      hl=0.5 if on else 0, width=1.5)
    return sh


def sign_plate(w, h, frame):
    sh = S.Sheet(w + 20, h + 22, 1, 1, (w + 20) // 2, (h + 22) // 2)
    ctx = sh.frame(0)
    ctx.translate(-((w + 20) // 2), -((h + 22) // 2))
    K.panel(ctx, 7, 7, w, h, frame, r=22, border=6)
    for x in (26, w - 12):
        K.star(ctx, x, 7 + h / 2.0, 11)
    return sh


def pause_icon(ctx, cx, cy, s):
    for dx in (-6, 6):
        ctx.new_path()
        ctx.move_to(cx + dx, cy - 9)
        ctx.line_to(cx + dx, cy + 9)
        K.symbol_stroke(ctx, (1, 1, 1) if s else (0.92, 0.92, 0.92), 5)


def make(out):
    e = []
    add = lambda sh, path, what: e.append(sh.save(out, "ui/hud/" + path, what))  # noqa: E731
    add(info_panel(230, 56, "coral", lambda c, x, y: K.coin(c, x, y, 17)), "score-panel.png",
        "score panel (score.value in the font right of the coin, x 56..232; panel frame at (6, 6))")
    add(info_panel(226, 56, "teal", target_icon), "goal-panel.png",
        "target panel (goal.label and goal.value in the font right of the target, x 56..228; panel frame at (6, 6))")
    for name, col, medal in (("complete", S.hexc("#52C46A"), S.hexc("#52C46A")),
                             ("silver", S.hexc("#C9D3DC"), S.hexc("#B8C4CC")),
                             ("gold", P["sun"], P["gold"])):
        add(blinker(226, 56, col, medal), "goal-blinker-%s.png" % name,
            "goal-blinker-%s: glow and medal over the target panel (same size and place)"
            % name)
    add(clock(), "clock.png", "level clock face with alarm bells; anchor its centre")
    add(arrow(), "arrow.png", "clock hand pointing up, turning about the picture's centre "
        "(same size as clock.png); anchor its centre")
    add(tips_bar(), "progress-bar.png", "tips chain slider (progress.bar): 2 columns, empty "
        "and filled bar")
    add(tips_plate(), "progress-tips.png", "tips amount plate at the bar's right end "
        "(progress.tips in the font right of the coin); anchor its centre")
    add(chain_sign(True), "chain-gained.png", "chain gained sign; anchor its centre")
    add(chain_sign(False), "chain-failed.png", "chain failed sign; anchor its centre")
    add(K.button_sheet(70, 70, P["violet"], lambda c, x, y, s: swap_icon(c, x, y, s),
                       pad=8, r=22), "swap-button.png",
        "swap button: disabled, normal, hover, pressed (swap.anim lights go over its foot)")
    add(swap_anim(), "swap-anim.png", "swap level lights (swap.anim): 1, 2-3, 4+ pending "
        "swaps; same frame size as swap-button.png")
    add(sign_plate(380, 80, "coral"), "hud-sign.png", "chain bonus sign plate (hud-sign, "
        "text in the font between the stars); anchor its centre")
    add(sign_plate(460, 110, "teal"), "play-sign.png", "opening sign plate (play-sign, level "
        "name and goal in the font); anchor its centre")
    add(K.button_sheet(44, 44, P["teal"], pause_icon, pad=6, r=14), "pause-button.png",
        "pause button: disabled, normal, hover, pressed")
    return e
