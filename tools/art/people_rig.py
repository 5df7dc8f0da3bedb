"""Drawing the club's people: a small 2-D rig (torso, head, two-segment arms and legs) posed
frame by frame, in the club's style (flat fills with one highlight band at the upper left, one
shade band at the lower right, 2 px outlines in a darkened tone of the fill, a soft shadow to
the lower right under the feet).

Coordinates: the origin is the feet point (the centre of the cell the person stands on), y grows
downwards, so heights are negative. A pose is written facing-normalised: +x is the direction the
person faces (screen right when facing "R", screen left when facing "L"); the rig mirrors the
geometry but never the light, which always comes from the upper left of the screen.

Views: "front" (facing down the screen, towards the viewer: the RD and LD walks) and "back"
(facing up the screen, away from the viewer: RU and LU). In a front view the person's near side,
drawn in front, is the screen side opposite to the facing; in a back view it is the facing side.
"""

import math

import cairo

from tools.art import style

OUT_W = 4.0          # outline stroke width (half of it shows outside the fill: 2 px)


def dcol(c, f=0.38):
    return style.darken(c, f)


def lcol(c, f=0.3):
    return style.lighten(c, f)


# ---------------------------------------------------------------- paths

def capsule(ctx, p1, r1, p2, r2):
    """A tapered capsule from p1 (radius r1) to p2 (radius r2)."""
    x1, y1 = p1
    x2, y2 = p2
    dx, dy = x2 - x1, y2 - y1
    d = math.hypot(dx, dy)
    ctx.new_path()
    if d < 1e-3 or d <= abs(r1 - r2):
        r = max(r1, r2)
        c = p1 if r1 >= r2 else p2
        ctx.arc(c[0], c[1], r, 0, 2 * math.pi)
        ctx.close_path()
        return
    a = math.atan2(dy, dx)
    phi = math.asin((r1 - r2) / d)
    ctx.arc(x2, y2, r2, a - math.pi / 2 - phi, a + math.pi / 2 + phi)
    ctx.arc(x1, y1, r1, a + math.pi / 2 + phi, a + 3 * math.pi / 2 - phi)
    ctx.close_path()


def smooth(ctx, pts, close=True):
    """A closed smooth curve through the points (Catmull-Rom turned into Bezier segments)."""
    n = len(pts)
    ctx.new_path()
    ctx.move_to(*pts[0])
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if close:
        ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    style.ellipse_path(ctx, cx, cy, rx, ry)


# ---------------------------------------------------------------- shaded shapes

def outline(ctx, path, colour, width=OUT_W):
    path(ctx)
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()


def fill_shaded(ctx, path, colour, hl=0.32, sh=0.2, hd=1.6, sd=2.6, flat=False):
    """Fill with one highlight band along the upper-left edge and one shade band along the
    lower-right edge (both follow the shape's own outline)."""
    if flat:
        path(ctx)
        ctx.set_source_rgb(*colour)
        ctx.fill()
        return
    ctx.save()
    path(ctx)
    ctx.clip()
    ctx.set_source_rgb(*lcol(colour, hl))
    ctx.paint()
    ctx.save()
    ctx.translate(hd, hd)
    path(ctx)
    ctx.restore()
    ctx.set_source_rgb(*colour)
    ctx.fill()
    # shade: inside the shape, outside the shape moved to the upper left
    ctx.save()
    ctx.translate(-sd, -sd * 0.8)
    path(ctx)
    ctx.restore()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.rectangle(-500, -500, 1000, 1000)
    ctx.set_source_rgb(*dcol(colour, sh))
    ctx.fill()
    ctx.restore()


def shape(ctx, path, colour, line=None, **kw):
    """One part: outline, then the shaded fill over the inner half of the outline."""
    outline(ctx, path, line or dcol(colour))
    fill_shaded(ctx, path, colour, **kw)


def group(ctx, parts):
    """Several parts that read as one piece (an arm's two segments): all outlines first, then
    all fills, so inner joints show no line. parts: (path, colour) or (path, colour, kw)."""
    for p in parts:
        outline(ctx, p[0], dcol(p[1]))
    for p in parts:
        fill_shaded(ctx, p[0], p[1], **(p[2] if len(p) > 2 else {}))


def shadow(ctx, scale=1.0, dx=0.0):
    """The soft shadow under the feet, to the lower right."""
    for rx, ry, a in ((17, 6.0, 0.07), (14.5, 5.0, 0.09), (11.5, 4.0, 0.12)):
        ellipse(ctx, dx + 5, 1.0, rx * scale, ry * scale)
        ctx.set_source_rgba(*style.SHADOW, a)
        ctx.fill()


# ---------------------------------------------------------------- helpers

def vec(angle_deg, length):
    """Facing-normalised direction: 0 = straight down, +90 = forward (facing), 180 = up."""
    a = math.radians(angle_deg)
    return (math.sin(a) * length, math.cos(a) * length)


def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def two_bone(a, c, l1, l2, bend=1):
    """The middle joint of a two-segment limb from a to c with segment lengths l1 and l2;
    bend +1 puts the joint forward (knees), -1 backward (elbows)."""
    dx, dy = c[0] - a[0], c[1] - a[1]
    d0 = math.hypot(dx, dy)
    ux, uy = (dx / d0, dy / d0) if d0 > 1e-3 else (0.0, 1.0)
    # a target nearer than the limb can fold counts as folded as far as it goes
    d = max(abs(l1 - l2) + 0.5, min(d0, l1 + l2 - 1e-3))
    x = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, l1 * l1 - x * x))
    mx, my = a[0] + ux * x, a[1] + uy * x
    # perpendicular pointing forward (+x) when the limb hangs down
    px, py = -uy, ux
    if px * bend < 0:
        px, py = -px, -py
    return (mx + px * h, my + py * h)
