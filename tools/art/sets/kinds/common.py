"""Service pictures: the pieces several kinds share: status lamps, bulbs, plants, stools, chairs."""

import math

import cairo

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P


RED_LAMP = S.hexc("#FF3B30")
GREEN_LAMP = S.hexc("#38E05A")



def lamp(ctx, x, y, state, accent, r=4.5):
    r = max(r, 5.0)
    """The status lamp: unlit (A), green (B: serving, room left), red (C: full), with a halo
    when lit; the same two colours as the floor highlight when a client is aimed at it."""
    if state == "A":
        S.ellipse(ctx, x, y, r, r, S.hexc("#E8E2D6"), line=S.hexc("#8C8578"), hl=0.5)
        return
    colour = GREEN_LAMP if state == "B" else RED_LAMP
    halo = cairo.RadialGradient(x, y, r * 0.5, x, y, r * 3.6)
    halo.add_color_stop_rgba(0, *colour, 0.7)
    halo.add_color_stop_rgba(1, *colour, 0.0)
    ctx.set_source(halo)
    ctx.arc(x, y, r * 3.6, 0, 2 * math.pi)
    ctx.fill()
    S.ellipse(ctx, x, y, r, r, S.lighten(colour, 0.15), line=S.darken(colour, 0.4), hl=0.6)


def lamp_post(ctx, x, y, z, state, accent):
    """A slim post carrying the status lamp, for services without a high part."""
    S.line(ctx, (x, y), (x, y - z), S.darken(P["steel"], 0.3), 3.2)
    S.line(ctx, (x, y), (x, y - z), P["steel"], 1.4)
    lamp(ctx, x, y - z - 4, state, accent)


def bulbs(ctx, a, b, n, on, sag=6.0, colours=None, seed=1):
    """A string of little lights from a to b."""
    colours = colours or [P["sun"], P["coral"], P["teal"], P["pink"]]
    ctx.new_path()
    ctx.move_to(*a)
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + sag * 2
    ctx.curve_to(mx, my, mx, my, *b)
    ctx.set_source_rgb(*P["slate"])
    ctx.set_line_width(1.2)
    ctx.stroke()
    for i in range(n):
        t = (i + 0.5) / n
        x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * mx + t * t * b[0]
        y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * my + t * t * b[1] + 2
        c = colours[i % len(colours)]
        if on:
            ctx.set_source_rgba(*c, 0.35)
            ctx.arc(x, y, 5, 0, 2 * math.pi)
            ctx.fill()
            S.ellipse(ctx, x, y, 2.2, 2.6, S.lighten(c, 0.3), line=S.darken(c, 0.3), width=1)
        else:
            S.ellipse(ctx, x, y, 2.2, 2.6, S.mix(c, P["cream"], 0.6),
                      line=S.darken(S.mix(c, P["cream"], 0.6), 0.4), width=1)


def plant(ctx, x, y, size=1.0, pot=None, seed=3):
    """A potted plant standing at floor point (x, y)."""
    pot = pot or P["coral"]
    S.shadow_ellipse(ctx, x, y, 8 * size, 4 * size, 24 * size)
    S.cylinder(ctx, x, y, 7 * size, 3.5 * size, 0, 11 * size, pot)
    rnd = S.rng(seed)
    for i in range(7):
        a = -math.pi / 2 + (i - 3) * 0.42 + rnd.uniform(-0.1, 0.1)
        ln = (15 + rnd.uniform(0, 7)) * size
        tip = (x + math.cos(a) * ln, y - 11 * size + math.sin(a) * ln)
        S.leaf(ctx, (x, y - 11 * size), tip, 4.5 * size,
             P["leaf"] if i % 2 else S.lighten(P["leaf"], 0.12))


def stool(ctx, c, r, seat, z, rx=9.0):
    """A bar stool whose seat top is z + 4 px above the cell centre."""
    x, y = S.iso(c, r)
    S.shadow_ellipse(ctx, x, y, 7, 3.5, z)
    S.ellipse(ctx, x, y, 6, 3, S.darken(P["steel"], 0.2))
    S.line(ctx, (x, y), (x, y - z), S.darken(P["steel"], 0.35), 4)
    S.line(ctx, (x - 0.5, y), (x - 0.5, y - z), P["chrome"], 1.6)
    S.cylinder(ctx, x, y, rx, rx / 2, z, z + 4, seat)


def chair(ctx, c, r, colour, facing, lv):
    """A café chair at cell (c, r) whose table is up-right ("c") or up-left ("r") of it: the
    seat, and the back rest on the side away from the table."""
    x, y = S.iso(c, r)
    seat_z = F.CAFE_SEAT_Z   # the seated pose's height
    S.shadow_ellipse(ctx, x, y, 10, 5, 28)
    leg = S.darken(colour, 0.35)
    for dx, dy in ((-7, 0), (7, 0), (0, 3.5), (0, -3.5)):
        S.line(ctx, (x + dx, y + dy), (x + dx, y + dy - seat_z), leg, 2.2)
    # back rest: a panel standing on the seat's far edge from the table
    if facing == "c":       # table up-right: back rest on the down-left side
        bc, br = (c - 0.3, r - 0.3), (c - 0.3, r + 0.3)
    else:                   # table up-left: back rest on the down-right side
        bc, br = (c - 0.3, r - 0.3), (c + 0.3, r - 0.3)
    back = [S.iso(bc[0], bc[1], seat_z), S.iso(br[0], br[1], seat_z),
            S.iso(br[0], br[1], seat_z + 16), S.iso(bc[0], bc[1], seat_z + 16)]
    S.ellipse(ctx, x, y - seat_z, 10, 5, colour, hl=0.3)
    if lv >= 5:
        S.ellipse(ctx, x, y - seat_z - 1, 7, 3.5, P["coral"], hl=0.3, width=1.2)
    S.face(ctx, back, colour if lv < 4 else S.lighten(colour, 0.1), hl=0.25, sh=0.15)
    if lv == 4:
        for k in range(1, 4):
            t = k / 4.0
            p0 = (back[0][0] + (back[1][0] - back[0][0]) * t,
                  back[0][1] + (back[1][1] - back[0][1]) * t)
            S.line(ctx, p0, (p0[0], p0[1] - 16), S.darken(colour, 0.25), 1)


def rows_desc(n):
    return range(n - 1, -1, -1)
