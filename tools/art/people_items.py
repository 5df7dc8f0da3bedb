"""Things people hold: glasses, forks, putters, air-hockey mallets, darts, bills and the
rental case. Each is drawn at the hand's screen point; `fig` is the Figure (for mirroring
facing-normalised offsets with fig.m and fig.s)."""

import math

from tools.art import people_rig as rig
from tools.art import style

# items the hand closes over (drawn before the hand)
BEHIND_HAND = {"glass": True, "putter": True, "mallet": True, "bill": False, "case": True,
               "fork": False, "dart": False, "cup": True}

GLASS = style.PALETTE["glass"]
STEEL = style.PALETTE["steel"]


def draw(ctx, kind, hand, fig, side, opts):
    globals()["_" + kind](ctx, hand, fig, opts)


def _glass(ctx, h, fig, o):
    drink = o.get("drink", style.PALETTE["orange"])
    x, y = h[0] + fig.s * o.get("dx", 0.0), h[1] + o.get("dy", 0.0)
    tilt = o.get("tilt", 0.0) * fig.s
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(tilt))
    body = lambda c: (c.new_path(), c.move_to(-3.2, -10.0), c.line_to(3.2, -10.0),
                      c.line_to(2.4, 2.5), c.line_to(-2.4, 2.5), c.close_path())
    rig.shape(ctx, body, GLASS, flat=True, line=rig.dcol(GLASS, 0.45))
    level = lambda c: (c.new_path(), c.move_to(-2.6, -5.0), c.line_to(2.6, -5.0),
                       c.line_to(2.0, 1.6), c.line_to(-2.0, 1.6), c.close_path())
    level(ctx)
    ctx.set_source_rgb(*drink)
    ctx.fill()
    ctx.new_path()
    ctx.move_to(1.0, -4.0)
    ctx.line_to(2.6, -14.0)
    ctx.line_to(4.6, -15.0)
    ctx.set_source_rgb(*style.PALETTE["coral"])
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(-2.0, -8.5)
    ctx.line_to(-1.6, -1.0)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.restore()


def _cup(ctx, h, fig, o):
    x, y = h[0], h[1]
    rig.shape(ctx, lambda c: c.rectangle(x - 3.0, y - 5.0, 6.0, 6.0), style.PALETTE["white"])


def _fork(ctx, h, fig, o):
    a = math.radians(o.get("angle", 160.0))
    dx, dy = math.sin(a) * fig.s, math.cos(a)
    tip = (h[0] + dx * 8.0, h[1] + dy * 8.0)
    ctx.new_path()
    ctx.move_to(h[0] - dx * 1.5, h[1] - dy * 1.5)
    ctx.line_to(*tip)
    ctx.set_source_rgb(*rig.dcol(STEEL, 0.3))
    ctx.set_line_width(2.6)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(h[0] - dx * 1.5, h[1] - dy * 1.5)
    ctx.line_to(*tip)
    ctx.set_source_rgb(*STEEL)
    ctx.set_line_width(1.2)
    ctx.stroke()
    if o.get("food"):
        rig.shape(ctx, lambda c: rig.ellipse(c, tip[0], tip[1], 2.0, 1.7), o["food"],
                  flat=True)


def _putter(ctx, h, fig, o):
    head = fig.m(o.get("head", (6.0, -1.0)))
    ctx.new_path()
    ctx.move_to(h[0], h[1] - 2.0)
    ctx.line_to(*head)
    ctx.set_source_rgb(*rig.dcol(STEEL, 0.45))
    ctx.set_line_width(3.2)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(h[0], h[1] - 2.0)
    ctx.line_to(*head)
    ctx.set_source_rgb(*style.PALETTE["chrome"])
    ctx.set_line_width(1.4)
    ctx.stroke()
    hx, hy = head
    club = lambda c: rig.capsule(c, (hx - 3.5 * fig.s, hy), 1.6, (hx + 3.0 * fig.s, hy), 1.8)
    rig.shape(ctx, club, style.PALETTE["slate"], flat=True)
    grip = (h[0] + (head[0] - h[0]) * 0.08, h[1] + (head[1] - h[1]) * 0.08)
    rig.shape(ctx, lambda c: rig.capsule(c, (h[0], h[1] - 3.0), 1.8, grip, 1.8),
              style.PALETTE["lime"], flat=True)


def _mallet(ctx, h, fig, o):
    colour = o.get("colour", style.PALETTE["red"])
    x, y = h[0], h[1] + 3.0
    rig.shape(ctx, lambda c: rig.ellipse(c, x, y + 1.0, 6.0, 3.0), rig.dcol(colour, 0.15),
              flat=True)
    rig.shape(ctx, lambda c: rig.ellipse(c, x, y - 0.5, 6.0, 3.0), colour, flat=True)
    rig.shape(ctx, lambda c: rig.capsule(c, (x, y - 1.0), 2.0, (x, y - 4.5), 2.4),
              rig.lcol(colour, 0.2), flat=True)


def _dart(ctx, h, fig, o):
    a = math.radians(o.get("angle", 120.0))
    dx, dy = math.sin(a) * fig.s, math.cos(a)
    tip = (h[0] + dx * 8.0, h[1] + dy * 8.0)
    tail = (h[0] - dx * 4.5, h[1] - dy * 4.5)
    for colour, width in ((rig.dcol(STEEL, 0.5), 3.0), (style.PALETTE["chrome"], 1.3)):
        ctx.new_path()
        ctx.move_to(*tail)
        ctx.line_to(*tip)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    flight = o.get("colour", style.PALETTE["sun"])
    px, py = -dy, dx
    pts = [tail, (tail[0] - dx * 3.5 + px * 3.0, tail[1] - dy * 3.5 + py * 3.0),
           (tail[0] - dx * 3.5 - px * 3.0, tail[1] - dy * 3.5 - py * 3.0)]
    style.poly(ctx, pts)
    ctx.set_source_rgb(*flight)
    ctx.fill_preserve()
    ctx.set_source_rgb(*rig.dcol(flight))
    ctx.set_line_width(1.0)
    ctx.stroke()


def _bill(ctx, h, fig, o):
    # held at the fingertips, so most of it shows beside the hand
    x, y = h[0] + fig.s * o.get("dx", 4.5), h[1] + o.get("dy", -3.5)
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(o.get("tilt", -15.0) * fig.s))
    green = style.hexc("#5FBF6A")
    rig.shape(ctx, lambda c: c.rectangle(-6.5, -4.0, 13.0, 8.0), green, flat=True)
    ctx.new_path()
    ctx.arc(0, 0, 2.2, 0, 2 * math.pi)
    ctx.set_source_rgb(*rig.dcol(green, 0.3))
    ctx.set_line_width(0.9)
    ctx.stroke()
    ctx.restore()


def _case(ctx, h, fig, o):
    colour = o.get("colour", style.PALETTE["sky"])
    x, y = h[0], h[1]
    ctx.new_path()
    ctx.arc(x, y + 2.5, 2.5, math.pi, 0)
    ctx.set_source_rgb(*rig.dcol(colour, 0.4))
    ctx.set_line_width(1.4)
    ctx.stroke()
    rig.shape(ctx, lambda c: style.rounded_rect(c, x - 8.0, y + 2.5, 16.0, 12.0, 2.5),
              colour, hd=1.2, sd=1.8)
    ctx.new_path()
    ctx.rectangle(x - 8.0, y + 6.5, 16.0, 2.4)
    ctx.set_source_rgb(*style.PALETTE["sun"])
    ctx.fill()
