"""Service pictures: the cash desk, its machine, presents and panes."""

import math

import cairo

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import bulbs, lamp, plant
from tools.art.sets.kinds.concert import star


def draw_cashdesk(ctx, lv, st, fp, shadow=True):
    """The cash desk: a counter across the front of the cashier's cell (1, 0), with the till,
    and a side counter on the origin cell (0, 0) carrying the cash machine from level 3. The
    cashier is not a child of the desk, so the desk is drawn over the cashier: nothing of it
    may stand behind the cashier's place, only in front of it."""
    acc = S.ACCENT["cashdesk"]
    kz = F.KIOSK_COUNTER_Z
    body = [P["wood"], P["cream"], P["white"], P["white"]][lv - 1]
    top = [P["wood_light"], P["wood_light"], P["chrome"], S.hexc("#F8F1DC")][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, -0.45, 0.45, 0.45, kz)
        S.ishadow(ctx, 0.45, -0.45, 1.45, -0.05, kz)
    # a sign pole with the price board and the lamp at the far left corner
    px, py = S.iso(-0.42, 0.42)
    S.line(ctx, (px, py), (px, py - 74), S.darken(P["steel"], 0.35), 4)
    S.line(ctx, (px - 0.6, py), (px - 0.6, py - 74), P["steel"], 1.8)
    S.rounded_rect(ctx, px - 8, py - 98, 40, 26, 6)
    S.fill_stroke(ctx, P["slate"], line=S.darken(acc, 0.35))
    coin(ctx, px + 4, py - 85, 6.5)
    S.text(ctx, px + 20, py - 79, "$", 16, colour=P["sun"])
    lamp(ctx, px + 34, py - 98, st, acc, 4)
    # side counter on the origin cell
    S.ibox(ctx, -0.45, -0.45, 0.45, 0.45, 0, kz, body, top=top)
    # front counter before the cashier's place
    S.ibox(ctx, 0.45, -0.45, 1.45, -0.05, 0, kz, body, top=top)
    # yellow bands on the front faces
    if lv >= 2:
        S.line(ctx, S.iso(-0.4, -0.45, 6), S.iso(1.4, -0.45, 6), acc, 3.5)
        S.line(ctx, S.iso(-0.45, -0.4, 6), S.iso(-0.45, 0.4, 6), acc, 3.5)
    if lv == 4:
        S.line(ctx, S.iso(-0.45, -0.45, kz - 3), S.iso(1.45, -0.45, kz - 3), P["gold"], 2.5)
    # the till on the front counter
    x, y = S.iso(1.0, -0.25, kz)
    S.poly(ctx, [(x - 12, y), (x + 4, y - 8), (x + 12, y - 4), (x - 4, y + 4)])
    S.fill_stroke(ctx, P["slate"] if lv >= 2 else P["wood_dark"])
    S.poly(ctx, [(x - 4, y - 6), (x + 6, y - 11), (x + 6, y - 20), (x - 4, y - 15)])
    S.fill_stroke(ctx, S.hexc("#9BE7C4") if st != "A" else S.hexc("#6A8C7E"))
    if lv >= 3:
        cash_machine(ctx, *S.iso(0.1, 0.0, kz), lv, st)
    else:
        # a coin tray
        cx, cy = S.iso(0.0, 0.0, kz)
        S.ellipse(ctx, cx, cy, 9, 4.5, P["wood_dark"] if lv == 1 else P["steel"])
        for dx, dy in ((-3, -1), (2, -2), (0, 1)):
            coin(ctx, cx + dx, cy + dy - 1, 2.5)
    if lv == 4:
        plant(ctx, *S.iso(-0.05, -0.25, kz), size=0.45, pot=acc, seed=31)
        bulbs(ctx, S.iso(-0.45, -0.45, kz + 2), S.iso(1.45, -0.45, kz + 2), 7, st != "A", 3)


def coin(ctx, x, y, r):
    S.ellipse(ctx, x, y, r, r, P["sun"], line=S.darken(P["sun"], 0.45), hl=0.4)
    S.ellipse(ctx, x, y, r * 0.6, r * 0.6, S.darken(P["sun"], 0.08),
              line=S.darken(P["sun"], 0.3), width=1)


def cash_machine(ctx, x, y, lv, st):
    """The automatic cash machine on the right wing (levels 3 and 4)."""
    S.rounded_rect(ctx, x - 11, y - 30, 22, 30, 4)
    S.fill_stroke(ctx, P["sky"] if lv == 3 else P["teal"])
    S.rounded_rect(ctx, x - 8, y - 27, 16, 9, 2)
    S.fill_stroke(ctx, S.hexc("#9BE7C4") if st != "A" else S.hexc("#6A8C7E"), width=1.2)
    for j in range(2):
        for i in range(3):
            S.ellipse(ctx, x - 5 + i * 5, y - 13 + j * 5, 1.6, 1.4, P["white"], width=0.6)
    S.line(ctx, (x - 6, y - 3), (x + 6, y - 3), P["slate"], 2)


PRESENTS = ["gift", "flowers", "icecream", "balloons"]


def draw_present(ctx, name, x, y, s=1.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    if name == "gift":
        S.rounded_rect(ctx, -11, -18, 22, 18, 2)
        S.fill_stroke(ctx, P["coral"])
        S.rounded_rect(ctx, -13, -23, 26, 6, 2)
        S.fill_stroke(ctx, S.lighten(P["coral"], 0.15))
        S.line(ctx, (0, -23), (0, 0), P["sun"], 4)
        for dx in (-1, 1):
            S.ellipse(ctx, dx * 5, -26, 5, 3, P["sun"], width=1.2)
    elif name == "flowers":
        for dx, c in ((-6, P["pink"]), (0, P["sun"]), (6, P["coral"]), (-3, P["violet"]),
                      (3, P["white"])):
            S.line(ctx, (0, -4), (dx, -18 - abs(dx)), P["leaf_dark"], 1.5)
            S.ellipse(ctx, dx, -19 - abs(dx), 4, 4, c, width=1.2)
        S.poly(ctx, [(-8, -10), (8, -10), (3, 2), (-3, 2)])
        S.fill_stroke(ctx, P["sky"])
    elif name == "icecream":
        S.poly(ctx, [(-7, -14), (7, -14), (0, 4)])
        S.fill_stroke(ctx, P["wood_light"])
        S.ellipse(ctx, -3, -17, 6, 5, P["pink"], hl=0.3)
        S.ellipse(ctx, 3, -19, 6, 5, P["cream"], hl=0.3)
        S.ellipse(ctx, 0, -25, 5, 4.5, S.hexc("#9C6A3F"), hl=0.3)
    else:
        for dx, dy, c in ((-7, -22, P["red"]), (6, -25, P["sky"]), (0, -30, P["sun"])):
            S.line(ctx, (0, 0), (dx, dy + 7), P["slate"], 1)
            S.ellipse(ctx, dx, dy, 6, 7.5, c, hl=0.4)
    ctx.restore()


def present_sheets():
    """The cash desk's present pane: each present a button of 4 looks (normal, hover, picked,
    disabled), 52 x 52."""
    out = {}
    for name in PRESENTS:
        sh = S.Sheet(52, 52, 4, 1, 26, 26)
        for f in range(4):
            ctx = sh.frame(f)
            fill = [P["cream"], P["white"], P["sun"], S.hexc("#E4E0D8")][f]
            line = S.darken(S.ACCENT["cashdesk"], 0.35) if f < 3 else S.hexc("#A8A39A")
            S.rounded_rect(ctx, -23, -23, 46, 46, 10)
            S.fill_stroke(ctx, fill, line=line, width=2.5 if f != 1 else 3.5)
            draw_present(ctx, name, 0, 15, 1.0)
            if f == 3:
                S.rounded_rect(ctx, -23, -23, 46, 46, 10)
                ctx.set_source_rgba(0.9, 0.89, 0.86, 0.6)
                ctx.fill()
        out[name] = sh
    return out


def cocktail_ready():
    """cocktail-ready: the button beside the prepared drink, normal and hover (a star)."""
    sh = S.Sheet(44, 44, 2, 1, 22, 22)
    for f in range(2):
        ctx = sh.frame(f)
        if f:
            g = cairo.RadialGradient(0, 0, 4, 0, 0, 21)
            g.add_color_stop_rgba(0, *P["sun"], 0.7)
            g.add_color_stop_rgba(1, *P["sun"], 0)
            ctx.set_source(g)
            ctx.arc(0, 0, 21, 0, 2 * math.pi)
            ctx.fill()
        star(ctx, 0, 1, 15, P["sun"] if f == 0 else S.lighten(P["sun"], 0.3))
        S.line(ctx, (-5, 1), (-1, 5), P["white"], 2.5)
        S.line(ctx, (-1, 5), (6, -4), P["white"], 2.5)
    return sh


def pane(n, accent, cell=48, vertical=False):
    """The backdrop of a pane of n buttons of `cell` px: a cream panel with the kind's accent
    frame and one soft slot per button (left to right, or top to bottom)."""
    pad = 8
    w = pad * 2 + cell * (1 if vertical else n)
    h = pad * 2 + cell * (n if vertical else 1)
    sh = S.Sheet(w + 10, h + 10, 1, 1, 0, 0)
    ctx = sh.frame(0)
    ctx.translate(1, 1)
    S.rounded_rect(ctx, 6, 6, w, h, 12)
    ctx.set_source_rgba(*S.SHADOW, 0.25)
    ctx.fill()
    S.rounded_rect(ctx, 2, 2, w, h, 12)
    S.fill_stroke(ctx, P["cream"], line=S.darken(accent, 0.15), width=3)
    for k in range(n):
        x = 2 + pad + (0 if vertical else k * cell)
        y = 2 + pad + (k * cell if vertical else 0)
        S.rounded_rect(ctx, x + 2, y + 2, cell - 4, cell - 4, 9)
        ctx.set_source_rgba(*S.darken(P["cream"], 0.06), 1)
        ctx.fill()
    return sh


def picked_mark(accent):
    """The mark of a picked pane item (item-clicked): a glowing ring, 52 x 52."""
    sh = S.Sheet(56, 56, 1, 1, 28, 28)
    ctx = sh.frame(0)
    for r, rgba, wdt in ((24, (*S.darken(accent, 0.5), 0.5), 6), (24, (*accent, 1.0), 3.5),
                         (21.5, (1, 1, 1, 1.0), 1.5)):
        S.rounded_rect(ctx, -r, -r, 2 * r, 2 * r, 11)
        ctx.set_source_rgba(*rgba)
        ctx.set_line_width(wdt)
        ctx.stroke()
    return sh


def time_bar(accent):
    """A slider's sheet for remaining time (shaker, item-waiting): 2 columns, the empty bar
    and the filled bar, 44 x 10."""
    sh = S.Sheet(44, 10, 2, 1, 0, 0)
    for f in range(2):
        ctx = sh.frame(f)
        S.rounded_rect(ctx, 1, 1, 42, 8, 4)
        if f == 0:
            S.fill_stroke(ctx, S.hexc("#E4E0D8"), line=S.hexc("#8C8578"), width=1.2)
        else:
            S.fill_stroke(ctx, accent, line=S.darken(accent, 0.4), width=1.2)
            S.rounded_rect(ctx, 3, 2.5, 38, 2, 1)
            ctx.set_source_rgba(1, 1, 1, 0.5)
            ctx.fill()
    return sh


def cash_machine_sheet():
    """The cash-machine child alone (the desk of levels 3-4 draws it too): frames idle, paying."""
    sh = S.Sheet(40, 48, 2, 1, 20, 42)
    for f in range(2):
        ctx = sh.frame(f)
        cash_machine(ctx, 0, 0, 3, "AB"[f])
        if f:
            coin(ctx, 12, -34, 5)
    return sh
