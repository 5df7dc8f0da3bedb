"""Service pictures: the rental kiosk, its try-out deck, return counter and items."""

import math

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import bulbs, lamp, lamp_post, plant


ITEMS = ["surfboard", "snorkel", "beachball", "kite", "skates"]


def draw_item(ctx, name, x, y, scale=1.0, grey=False):
    """A rental item standing/hanging with its centre-bottom at (x, y)."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)

    def c(col):
        return S.mix(col, S.hexc("#C9C4BA"), 0.8) if grey else col
    if name == "surfboard":
        ctx.save()
        ctx.rotate(-0.2)
        S.ellipse(ctx, 0, -16, 6, 16, c(P["sky"]), hl=0.3)
        S.line(ctx, (0, -31), (0, -1), c(P["white"]), 2)
        ctx.restore()
    elif name == "snorkel":
        S.rounded_rect(ctx, -10, -16, 20, 11, 5)
        S.fill_stroke(ctx, c(P["sun"]))
        S.rounded_rect(ctx, -7, -14, 14, 7, 3)
        S.fill_stroke(ctx, c(P["glass"]), width=1.2)
        S.line(ctx, (9, -10), (11, -28), c(P["coral"]), 3)
    elif name == "beachball":
        S.ellipse(ctx, 0, -11, 11, 11, c(P["white"]))
        for k, col in enumerate((P["coral"], P["sun"], P["sky"])):
            ctx.save()
            ctx.new_path()
            ctx.arc(0, -11, 10, 0, 2 * math.pi)
            ctx.clip()
            ctx.translate(0, -11)
            ctx.rotate(k * 2.1)
            S.poly(ctx, [(0, 0), (-4, -12), (4, -12)])
            ctx.set_source_rgb(*c(col))
            ctx.fill()
            ctx.restore()
        S.ellipse(ctx, 0, -11, 11, 11, c(P["white"]), alpha=0.0)
        ctx.new_path()
        ctx.arc(0, -11, 11, 0, 2 * math.pi)
        ctx.set_source_rgb(*S.darken(c(P["coral"]), 0.3))
        ctx.set_line_width(2)
        ctx.stroke()
    elif name == "kite":
        S.poly(ctx, [(0, -30), (11, -18), (0, -4), (-11, -18)])
        S.fill_stroke(ctx, c(P["violet"]))
        S.poly(ctx, [(0, -30), (11, -18), (0, -18)])
        ctx.set_source_rgb(*c(P["pink"]))
        ctx.fill()
        S.line(ctx, (0, -4), (4, 4), c(P["slate"]), 1.2)
    elif name == "skates":
        S.rounded_rect(ctx, -9, -20, 11, 14, 4)
        S.fill_stroke(ctx, c(P["lime"]))
        S.rounded_rect(ctx, -10, -8, 18, 5, 2)
        S.fill_stroke(ctx, c(P["lime"]))
        for dx in (-7, -1, 5):
            S.ellipse(ctx, dx, -2, 2.4, 2.4, c(P["slate"]), width=1)
    ctx.restore()


def item_sheets():
    """itm-img of each rental item: frame 0 available, frame 1 out (greyed)."""
    out = {}
    for name in ITEMS:
        sh = S.Sheet(44, 44, 2, 1, 22, 38)
        for i in range(2):
            ctx = sh.frame(i)
            S.rounded_rect(ctx, -20, -36, 40, 40, 8)
            S.fill_stroke(ctx, P["cream"] if i == 0 else S.hexc("#E4E0D8"),
                          line=S.darken(S.ACCENT["rent"], 0.1) if i == 0 else S.hexc("#A8A39A"))
            draw_item(ctx, name, 0, 0, 0.95, grey=i == 1)
        out[name] = sh
    return out


def item_icons():
    """The wished item in a client's balloon (rent-wills.animation): one frame per item."""
    sh = S.Sheet(40, 44, len(ITEMS), 1, 20, 36)
    for i, name in enumerate(ITEMS):
        draw_item(sh.frame(i), name, 0, 0, 0.95)
    return sh


def awning(ctx, c0, c1, r, z, colours, depth=0.45):
    """A striped awning along the columns c0..c1 hanging toward row r - depth."""
    n = int((c1 - c0) * 4)
    for k in range(n):
        a = c0 + (c1 - c0) * k / n
        b = c0 + (c1 - c0) * (k + 1) / n
        pts = [S.iso(a, r, z), S.iso(b, r, z), S.iso(b, r - depth, z - 10),
               S.iso(a, r - depth, z - 10)]
        S.poly(ctx, pts)
        ctx.set_source_rgb(*colours[k % len(colours)])
        ctx.fill()
        # scallop
        mx, my = S.iso((a + b) / 2, r - depth, z - 10)
        ctx.new_path()
        ctx.arc(mx, my, 6, 0, math.pi)
        ctx.set_source_rgb(*colours[k % len(colours)])
        ctx.fill()
    S.poly(ctx, [S.iso(c0, r, z), S.iso(c1, r, z), S.iso(c1, r - depth, z - 10),
                 S.iso(c0, r - depth, z - 10)])
    ctx.set_source_rgb(*S.darken(colours[0], 0.3))
    ctx.set_line_width(1.5)
    ctx.stroke()


def draw_rent(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["rent"]
    n = F.RENT_ITEMS[lv - 1]
    kz = F.KIOSK_COUNTER_Z
    wz = 96
    body = [P["wood"], P["cream"], P["white"], P["white"]][lv - 1]
    wall = [P["wood_light"], P["sky"], P["sky"], S.hexc("#2D7FC4")][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, 1.5, 2.45, 2.2, wz)
        S.ishadow(ctx, -0.45, 0.5, 2.45, 1.1, kz)
    # display wall; the awning hangs from its top, above the items
    S.ibox(ctx, -0.45, 1.5, 2.45, 2.2, 0, wz, wall, top=S.lighten(wall, 0.3))
    if lv >= 3:
        awning(ctx, -0.45, 2.45, 1.5, wz - 2, [acc, P["white"]], 0.4)
    # the items hang on the wall's front (right) face, which faces down-right toward the
    # clients, between the counter top and the awning
    for k in range(n):
        c = -0.3 + 2.6 * (k + 0.5) / n
        x, y = S.iso(c, 1.5, kz + 8)
        draw_item(ctx, ITEMS[k], x, y, 0.9 if n < 5 else 0.8)
    if lv >= 4:
        bulbs(ctx, S.iso(-0.45, 1.1, wz - 14), S.iso(2.45, 1.1, wz - 14), 9, st != "A", 3)
    # counter
    S.ibox(ctx, -0.45, 0.5, 2.45, 1.1, 0, kz, body,
           top=P["wood_light"] if lv < 3 else P["chrome"])
    # stripes on the counter front
    for k in range(6):
        c = -0.45 + 2.9 * (k + 0.5) / 6
        S.line(ctx, S.iso(c, 0.5, 5), S.iso(c, 0.5, kz - 5),
               acc if lv >= 2 else S.darken(body, 0.15), 3)
    # sign on the wall top with a surfboard and a ball, and the lamp
    sx, sy = S.iso(1, 1.85, wz)
    S.rounded_rect(ctx, sx - 30, sy - 26, 60, 22, 7)
    S.fill_stroke(ctx, P["white"] if lv < 4 else P["slate"], line=S.darken(acc, 0.3))
    draw_item(ctx, "surfboard", sx - 12, sy - 6, 0.55)
    draw_item(ctx, "beachball", sx + 6, sy - 7, 0.55)
    lamp(ctx, sx + 22, sy - 15, st, acc, 3.5)
    if lv >= 2:
        plant(ctx, *S.iso(2.2, 0.0), size=0.7, pot=acc, seed=9)


def draw_machine(ctx, lv, st, fp, shadow=True):
    """The try-out deck: one stand per item behind the places."""
    acc = S.ACCENT["rent"]
    n = fp.w
    deck = [P["wood_light"], P["wood_light"], P["wood"], P["wood"]][lv - 1]
    S.poly(ctx, S.diamond(0, 0, n, 2))
    S.fill_stroke(ctx, deck)
    for k in range(1, 2 * n):
        S.line(ctx, S.corner(k / 2, 0), S.corner(k / 2, 2), S.darken(deck, 0.15), 1)
    for k in range(n - 1, -1, -1):
        x, y = S.iso(k, 1)
        if shadow:
            S.shadow_ellipse(ctx, x, y, 10, 5, 46)
        S.line(ctx, (x - 8, y), (x - 8, y - 40), S.darken(P["steel"], 0.3), 3)
        S.line(ctx, (x + 8, y), (x + 8, y - 40), S.darken(P["steel"], 0.3), 3)
        S.line(ctx, (x - 8, y - 38), (x + 8, y - 38), P["steel"], 3)
        draw_item(ctx, ITEMS[k % len(ITEMS)], x, y - 8, 1.0)
        S.ellipse(ctx, x, y + 1, 9, 3.5, acc if lv >= 3 else P["cream"], width=1.5)
    lamp_post(ctx, *S.iso(n - 0.45, 0.35), 46, st, acc)


def draw_rentexit(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["rent"]
    body = [P["wood"], P["cream"], P["white"], P["white"]][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, 0.55, 1.45, 1.2, F.KIOSK_COUNTER_Z)
    S.ibox(ctx, -0.45, 0.55, 1.45, 1.2, 0, F.KIOSK_COUNTER_Z, body,
           top=P["wood_light"] if lv < 3 else P["chrome"])
    # return bin with an arrow
    x, y = S.iso(0.5, 0.88, F.KIOSK_COUNTER_Z)
    S.rounded_rect(ctx, x - 16, y - 14, 32, 14, 3)
    S.fill_stroke(ctx, acc)
    S.poly(ctx, [(x - 7, y - 26), (x + 3, y - 26), (x + 3, y - 31), (x + 11, y - 23),
                 (x + 3, y - 15), (x + 3, y - 20), (x - 7, y - 20)])
    S.fill_stroke(ctx, P["white"], line=S.darken(acc, 0.3))
    # a handed-back ball and board in the bin
    draw_item(ctx, "beachball", x - 8, y - 9, 0.45)
    lamp_post(ctx, *S.iso(1.5, 0.5), 46, st, acc)
    if lv >= 3:
        # a little canopy on two poles behind the counter, high above the return bin
        for c in (-0.4, 1.4):
            S.line(ctx, S.iso(c, 1.2), S.iso(c, 1.2, 84), S.darken(P["steel"], 0.3), 3)
        awning(ctx, -0.45, 1.45, 1.2, 86, [acc, P["white"]], 0.4)
