"""In-level pictures above the floor: the wish balloon with one frame per wish and its click
animation, the cash and tips bills with their sign plates, the joy sign plates, the frown sign
of a lost client, particles (sparkles, coins, the swap markers, the tips trail) and the effect
pieces. Texts and numbers on the plates are drawn by the game's fonts; the art is the plate.

All under ui/game/. Sheets are one row; button sheets have the four interaction looks
disabled, normal, hover, pressed.
"""

import math

import cairo

from tools.art import style as S
from tools.art import ui_kit as K
from tools.art.style import PALETTE as P

BW, BH = 68, 66          # balloon frame
BCX, BCY = 35, 30        # centre of the bubble (where the wish icon sits)
GREEN_BILL = S.hexc("#6CCB7A")


def bubble(ctx, state=1, scale=1.0):
    """The white rounded wish bubble with its tail toward the lower left (the client's head)."""
    ctx.save()
    ctx.translate(BCX, BCY)
    ctx.scale(scale, scale)
    ctx.translate(-BCX, -BCY)
    x, y, w, h, r = 8, 7, 54, 46, 16
    edge = S.darken(P["sky"], 0.35)
    if state == 2:
        edge = S.darken(P["sun"], 0.25)
    fill = P["white"] if state != 0 else S.hexc("#E6E3DC")
    # shadow
    S.rounded_rect(ctx, x + 2, y + 3, w, h, r)
    ctx.set_source_rgba(*S.SHADOW, 0.16)
    ctx.fill()

    def shape():
        S.rounded_rect(ctx, x, y, w, h, r)
        ctx.move_to(x + 12, y + h - 2)
        ctx.line_to(x - 2, y + h + 9)
        ctx.line_to(x + 24, y + h - 2)
        ctx.close_path()
    shape()
    ctx.set_source_rgb(*fill)
    ctx.fill()
    ctx.save()
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.clip()
    ctx.rectangle(x, y + h - 9, w, 9)
    ctx.set_source_rgba(*S.darken(fill, 0.06), 1)
    ctx.fill()
    S.rounded_rect(ctx, x + 6, y + 4, w - 20, 7, 3.5)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source_rgb(*edge)
    ctx.set_line_width(2.5 if state >= 2 else 2)
    ctx.stroke()
    # redraw the tail over the outline's bottom edge, outlined on its two sides only
    ctx.new_path()
    ctx.move_to(x + 12.5, y + h - 1.2)
    ctx.line_to(x - 2, y + h + 9)
    ctx.line_to(x + 23.5, y + h - 1.2)
    ctx.close_path()
    ctx.set_source_rgb(*S.darken(fill, 0.06))
    ctx.fill()
    ctx.new_path()
    ctx.move_to(x + 12, y + h)
    ctx.line_to(x - 2, y + h + 9)
    ctx.line_to(x + 24, y + h)
    ctx.set_source_rgb(*edge)
    ctx.stroke()
    if state == 2:
        S.rounded_rect(ctx, x - 3, y - 3, w + 6, h + 6, r + 3)
        ctx.set_source_rgba(*P["sun"], 0.9)
        ctx.set_line_width(3)
        ctx.stroke()
    elif state == 3:
        S.rounded_rect(ctx, x - 3, y - 3, w + 6, h + 6, r + 3)
        ctx.set_source_rgba(*P["lime"], 1)
        ctx.set_line_width(3.5)
        ctx.stroke()
    ctx.restore()


def balloon_sheet():
    sh = S.Sheet(BW, BH, 4, 1, 0, 0)
    for s in range(4):
        bubble(sh.frame(s), s)
    return sh


def wills_sheet():
    sh = S.Sheet(BW, BH, len(K.ICON_KINDS), 1, 0, 0)
    for i, kind in enumerate(K.ICON_KINDS):
        K.service_icon(sh.frame(i), kind, BCX, BCY + 1, 0.95)
    return sh


def click_anim():
    """The balloon answering a click: it swells and a ring of sparkles bursts out."""
    n = 4
    sh = S.Sheet(BW + 24, BH + 24, n, 1, 12, 12)
    for f in range(n):
        ctx = sh.frame(f)
        t = (f + 1) / float(n)
        bubble(ctx, 2, 1.0 + 0.12 * math.sin(t * math.pi))
        rr = 26 + 14 * t
        for k in range(8):
            a = k * math.pi / 4 + 0.3
            K.sparkle(ctx, BCX + math.cos(a) * rr, BCY + math.sin(a) * rr * 0.85, 6 - 2 * t,
                      P["sun"], 1.0 - 0.6 * t)
    return sh


# ---------------------------------------------------------------- bills and signs

def cash_bill():
    """The clickable cash bill: a green banknote on a coin."""
    sh = S.Sheet(64, 48, 4, 1, 32, 24)
    for s in range(4):
        ctx = sh.frame(s)
        if s == 2:
            ctx.new_path()
            ctx.arc(0, 0, 23, 0, 2 * math.pi)
            ctx.set_source_rgba(*P["sun"], 0.35)
            ctx.fill()
        col = GREEN_BILL if s else K.grey(GREEN_BILL)
        dy = 1 if s == 3 else 0
        K.banknote(ctx, 3, 2 + dy, 40, 22, S.darken(col, 0.08), angle=0.18)
        K.banknote(ctx, -2, -2 + dy, 40, 22, col, angle=-0.12)
        K.coin(ctx, 14, 9 + dy, 7)
    return sh


def tips_bill():
    """The clickable tips: a small stack of coins with a folded note."""
    sh = S.Sheet(56, 52, 4, 1, 28, 30)
    for s in range(4):
        ctx = sh.frame(s)
        if s == 2:
            ctx.new_path()
            ctx.arc(0, -4, 22, 0, 2 * math.pi)
            ctx.set_source_rgba(*P["sun"], 0.35)
            ctx.fill()
        dy = 1 if s == 3 else 0
        K.banknote(ctx, -6, -8 + dy, 28, 15, S.hexc("#9BD8A4") if s else
                   K.grey(S.hexc("#9BD8A4")), angle=-0.35)
        for k in range(4):
            S.ellipse(ctx, 6, 12 - k * 4 + dy, 10, 4, P["gold"] if s else K.grey(P["gold"]),
                      line=S.darken(P["gold"], 0.45), width=1.5)
        K.coin(ctx, 6, -8 + dy, 8)
        K.sparkle(ctx, 17, -15, 5, P["white"])
    return sh


def sign_plate(w, h, colour, icon=None):
    """A sign plate for a number: rounded, raised, a small symbol at its left end."""
    sh = S.Sheet(w + 8, h + 10, 1, 1, (w + 8) // 2, (h + 10) // 2)
    ctx = sh.frame(0)
    ctx.translate(-(w + 8) // 2, -(h + 10) // 2)
    S.rounded_rect(ctx, 6, 8, w, h, h / 2)
    ctx.set_source_rgba(*S.SHADOW, 0.18)
    ctx.fill()
    K.plate(ctx, 4, 4, w, h, colour)
    if icon:
        icon(ctx, 4 + h / 2.0, 4 + h / 2.0)
    return sh


def joy_plate(positive):
    col = S.hexc("#52C46A") if positive else S.hexc("#F0604F")
    sh = S.Sheet(52, 36, 1, 1, 26, 18)
    ctx = sh.frame(0)
    S.rounded_rect(ctx, -22, -12, 46, 28, 14)
    ctx.set_source_rgba(*S.SHADOW, 0.18)
    ctx.fill()
    K.plate(ctx, -24, -15, 46, 28, col)
    # a small heart at the left tip
    hx, hy = -16, -1
    ctx.new_path()
    ctx.move_to(hx, hy + 6)
    ctx.curve_to(hx - 9, hy - 1, hx - 4, hy - 8, hx, hy - 3)
    ctx.curve_to(hx + 4, hy - 8, hx + 9, hy - 1, hx, hy + 6)
    ctx.close_path()
    S.fill_stroke(ctx, P["white"], line=S.darken(col, 0.4), width=1.5)
    return sh


def frown_sign():
    sh = S.Sheet(52, 60, 1, 1, 26, 56)
    ctx = sh.frame(0)
    S.line(ctx, (0, -4), (0, -18), S.darken(P["wood"], 0.3), 4)
    S.line(ctx, (0, -4), (0, -18), P["wood"], 2)
    K.frown(ctx, 0, -34, 19)
    S.ellipse(ctx, 12, -24, 3, 4.5, P["sky"], hl=0.4, width=1.2)   # a tear
    return sh


# ---------------------------------------------------------------- particles and effects

def sparkle_sheet():
    sh = S.Sheet(24, 24, 4, 1, 12, 12)
    for f in range(4):
        t = [0.4, 1.0, 0.7, 0.3][f]
        K.sparkle(sh.frame(f), 0, 0, 10 * t + 1, P["sun"], 0.6 + 0.4 * t)
    return sh


def coin_sheet():
    sh = S.Sheet(24, 24, 6, 1, 12, 12)
    for f in range(6):
        K.coin(sh.frame(f), 0, 0, 9, math.cos(f * math.pi / 6))
    return sh


def marker(colour):
    sh = S.Sheet(5, 5, 1, 1, 2, 2)
    ctx = sh.frame(0)
    ctx.arc(0.5, 0.5, 2.5, 0, 2 * math.pi)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    return sh


def particle(colour):
    """A swap-flight particle: a soft glowing dot in 3 sizes (frames)."""
    sh = S.Sheet(12, 12, 3, 1, 6, 6)
    for f in range(3):
        ctx = sh.frame(f)
        r = 5 - f * 1.4
        g = cairo.RadialGradient(0, 0, 0, 0, 0, r)
        g.add_color_stop_rgba(0, 1, 1, 1, 1)
        g.add_color_stop_rgba(0.4, *colour, 0.95)
        g.add_color_stop_rgba(1, *colour, 0)
        ctx.set_source(g)
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        ctx.fill()
    return sh


def trail_sheet():
    sh = S.Sheet(18, 18, 4, 1, 9, 9)
    for f in range(4):
        ctx = sh.frame(f)
        ctx.rotate(f * math.pi / 10)
        K.star(ctx, 0, 0, 7 - f * 1.2, P["sun"])
    return sh


def burst_sheet(n=8, size=120):
    """effect-1s: a ring of stars bursting from the centre (goal, expert, master reached)."""
    sh = S.Sheet(size, size, n, 1, size // 2, size // 2)
    for f in range(n):
        ctx = sh.frame(f)
        t = (f + 0.5) / n
        a0 = 1.0 - t
        g = cairo.RadialGradient(0, 0, 0, 0, 0, 20 + 30 * t)
        g.add_color_stop_rgba(0, 1, 1, 0.9, 0.8 * a0)
        g.add_color_stop_rgba(1, *P["sun"], 0)
        ctx.set_source(g)
        ctx.arc(0, 0, 20 + 30 * t, 0, 2 * math.pi)
        ctx.fill()
        for k in range(10):
            a = k * math.pi / 5 + t * 0.6
            r = 10 + 42 * t
            col = [P["sun"], P["coral"], P["teal"], P["pink"], P["lime"]][k % 5]
            ctx.save()
            ctx.push_group()
            K.star(ctx, math.cos(a) * r, math.sin(a) * r, 7 * (1 - 0.5 * t), col)
            ctx.pop_group_to_source()
            ctx.paint_with_alpha(min(1.0, 1.6 * a0))
            ctx.restore()
    return sh


def hearts_sheet(n=8):
    """effect-2s: hearts rising around a client whose joy fills up."""
    sh = S.Sheet(64, 80, n, 1, 32, 72)
    for f in range(n):
        ctx = sh.frame(f)
        for k, (x0, ph) in enumerate(((-16, 0.0), (10, 0.35), (-2, 0.7))):
            t = (f / float(n) + ph) % 1.0
            y = -8 - 56 * t
            x = x0 + 4 * math.sin(t * 6.28)
            s = 5 + 3 * math.sin(t * math.pi)
            ctx.save()
            ctx.push_group()
            ctx.new_path()
            ctx.move_to(x, y + s)
            ctx.curve_to(x - 1.6 * s, y - 0.2 * s, x - 0.7 * s, y - 1.4 * s, x, y - 0.5 * s)
            ctx.curve_to(x + 0.7 * s, y - 1.4 * s, x + 1.6 * s, y - 0.2 * s, x, y + s)
            ctx.close_path()
            S.fill_stroke(ctx, [P["pink"], P["coral"], P["red"]][k], width=1.5)
            ctx.pop_group_to_source()
            ctx.paint_with_alpha(math.sin(t * math.pi))
            ctx.restore()
    return sh


def gear(ctx, r, teeth, colour):
    ctx.new_path()
    for k in range(teeth * 2):
        a0 = k * math.pi / teeth
        rr = r if k % 2 == 0 else r * 0.8
        ctx.line_to(rr * math.cos(a0 - 0.18), rr * math.sin(a0 - 0.18))
        ctx.line_to(rr * math.cos(a0 + 0.18), rr * math.sin(a0 + 0.18))
    ctx.close_path()
    S.fill_stroke(ctx, colour)
    S.ellipse(ctx, 0, 0, r * 0.5, r * 0.5, S.lighten(colour, 0.2), hl=0.3)
    S.ellipse(ctx, 0, 0, r * 0.18, r * 0.18, S.darken(colour, 0.3))


def gear_pic(r, teeth, colour):
    d = int(2 * r + 8)
    sh = S.Sheet(d, d, 1, 1, d // 2, d // 2)
    gear(sh.frame(0), r, teeth, colour)
    return sh


def make(out):
    e = []
    add = lambda sh, path, what: e.append(sh.save(out, "ui/game/" + path, what))  # noqa: E731
    add(balloon_sheet(), "balloon.png",
        "wish balloon (white bubble, tail to the lower left = the client's head): disabled, "
        "normal, hover, pressed; anchor its top-left corner")
    add(wills_sheet(), "balloon-wills.png",
        "wish icons in the balloon (wills.animation), same frame as balloon.png; frames in "
        "order (wills.template): " + " ".join(K.ICON_KINDS))
    add(click_anim(), "balloon-click.png",
        "balloon click animation (click-anim, 4 frames over 100 ms); frame 24 px larger than "
        "the balloon, anchor (12, 12) = the balloon's top-left")
    add(cash_bill(), "bill-cash.png", "cash bill (clickable): disabled, normal, hover, "
        "pressed; anchor its centre")
    add(tips_bill(), "bill-tips.png", "tips (clickable coins and note): disabled, normal, "
        "hover, pressed; anchor the coins' foot")
    add(sign_plate(92, 32, GREEN_BILL,
                   lambda c, x, y: K.coin(c, x, y, 11)), "cash-sign.png",
        "cash sign plate (\"$\" + amount in the font, right of the coin at x 30..96); "
        "anchor its centre")
    add(sign_plate(84, 30, P["sun"],
                   lambda c, x, y: K.star(c, x, y, 11, S.lighten(P["sun"], 0.5))),
        "tips-sign.png", "tips sign plate (amount in the font, right of the star at x "
        "28..88); anchor its centre")
    add(joy_plate(True), "joy-plus.png", "joy sign plate, gain (\"+n\" in the font, right "
        "of the heart); anchor its centre")
    add(joy_plate(False), "joy-minus.png", "joy sign plate, loss (\"-n\" in the font, right "
        "of the heart); anchor its centre")
    add(frown_sign(), "frown-sign.png", "frown sign over a lost client walking off; anchor "
        "the foot of its post")
    add(sparkle_sheet(), "sparkle.png", "sparkle particle: 4 frames; anchor its centre")
    add(coin_sheet(), "coin-spin.png", "flying coin particle: 6 frames of a turn; anchor "
        "its centre")
    add(marker(S.hexc("#3D8BFF")), "sfx-blue.png", "swap flight marker, blue, 5 x 5")
    add(marker(S.hexc("#3BD16F")), "sfx-green.png", "swap flight marker, green, 5 x 5")
    add(particle(S.hexc("#3D8BFF")), "prt-blue.png", "swap flight particle, blue glow: 3 "
        "sizes; anchor its centre")
    add(particle(S.hexc("#3BD16F")), "prt-green.png", "swap flight particle, green glow: 3 "
        "sizes; anchor its centre")
    add(trail_sheet(), "trail-star.png", "tips trail particle (trail_fx): 4 shrinking "
        "stars; anchor its centre")
    add(burst_sheet(), "effect-1s.png", "star burst (effect-1s, 8 frames over 1 s); anchor "
        "its centre")
    add(hearts_sheet(), "effect-2s.png", "rising hearts around a client (effect-2s, 8 frames, "
        "loop); anchor the client's feet")
    add(gear_pic(14, 9, P["steel"]), "gear-alarm1.png", "alarm gear, small; anchor its hub")
    add(gear_pic(20, 11, P["gold"]), "gear-alarm2.png", "alarm gear, middle; anchor its hub")
    add(gear_pic(10, 7, P["coral"]), "gear-alarm3.png", "alarm gear, tiny; anchor its hub")
    return e
