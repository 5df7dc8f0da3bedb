"""How a level's floor reads: the footprints of its pieces with a walking lane around each, and
their drawn pictures, none covering another.

A piece's picture is taken as what it draws on screen: its footprint's diamond raised by the
furniture's height (the convex outline of the footprint's corners on the floor and at that
height), in the projection of tools/art/footprints.py. Two pieces whose outlines cross hide a
part of one behind the other; two footprints closer than the lane leave no room to walk
between them. make_levels.py reports every floor that breaks either rule."""

from tools.art import footprints as fp
from tools.art import geometry

LANE = 1  # free cells kept around every footprint (queue and decor included)
# The queue's posts stand low on the floor's edge: the lane is all they need.
LOW = {"line"}
# Pieces drawn as one set: the woofers stand beside their stage.
SETS = {frozenset(("concert", "woofer")), frozenset(("concert", "woofer-right"))}


def cell_px(c, r, z=0.0):
    return (fp.HALF_W * (c - r), -fp.HALF_H * (c + r) - z)


def outline(kind, level, at):
    """The screen outline (convex polygon, counter-clockwise) of a piece at origin cell `at`."""
    f = fp.get(kind, level)
    c0, r0 = at
    # corners of the footprint's cells: from half a cell before the origin to half after the end
    corners = [(c0 - 0.5, r0 - 0.5), (c0 + f.w - 0.5, r0 - 0.5), (c0 + f.w - 0.5, r0 + f.h - 0.5),
               (c0 - 0.5, r0 + f.h - 0.5)]
    # the height the picture's frame holds above the footprint (the furniture and what stands
    # on it), as the data check reads it from the picture's anchor
    top = f.ay - fp.HALF_H * (f.w + f.h) + fp.HALF_H - fp.PAD
    pts = [cell_px(c, r) for c, r in corners] + [cell_px(c, r, top) for c, r in corners]
    return hull(pts)


hull = geometry.hull


COVER = 0.06  # the share of the smaller picture another may hide (a lane's worth of edge)


def area(poly):
    return abs(sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                   for i in range(len(poly)))) / 2.0


def clip(subject, clipper):
    """The intersection of two convex polygons, both counter-clockwise (Sutherland-Hodgman)."""
    out = subject
    for i in range(len(clipper)):
        if not out:
            break
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]

        def inside(p):
            return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

        def cut(p, q):
            x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
            dx, dy = b[0] - a[0], b[1] - a[1]
            den = dx * (y2 - y1) - dy * (x2 - x1)
            t = (dx * (a[1] - y1) - dy * (a[0] - x1)) / den if den else 0.0
            return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

        src, out = out, []
        for j in range(len(src)):
            p, q = src[j], src[(j + 1) % len(src)]
            if inside(q):
                if not inside(p):
                    out.append(cut(p, q))
                out.append(q)
            elif inside(p):
                out.append(cut(p, q))
    return out


def overlap(a, b):
    """True when one outline hides more than COVER of the smaller one."""
    common = clip(a, b)
    return len(common) >= 3 and area(common) > COVER * min(area(a), area(b))


def cells(kind, level, at, lane=0):
    f = fp.get(kind, level)
    c0, r0 = at
    return {(c, r) for c in range(c0 - lane, c0 + f.w + lane) for r in range(r0 - lane, r0 + f.h + lane)}


def problems(n, pieces, grid_w, grid_h):
    """pieces: (name, kind, level, origin cell). The floor's faults, one line each."""
    out = []
    for name, kind, lv, at in pieces:
        for c, r in cells(kind, lv, at):
            if not (0 <= c < grid_w and 0 <= r < grid_h):
                out.append("level %d: %s leaves the floor at cell (%d, %d)" % (n, name, c, r))
                break
    for i, (n1, k1, l1, a1) in enumerate(pieces):
        for n2, k2, l2, a2 in pieces[i + 1:]:
            if cells(k1, l1, a1, LANE) & cells(k2, l2, a2):
                out.append("level %d: no walking lane between %s and %s" % (n, n1, n2))
            elif (k1 not in LOW and k2 not in LOW and frozenset((k1, k2)) not in SETS
                  and overlap(outline(k1, l1, a1), outline(k2, l2, a2))):
                out.append("level %d: the pictures of %s and %s overlap" % (n, n1, n2))
    return out


def level_pieces(n, services, place, line_level):
    """The pieces a level's floor holds (as the level tool writes them): name, kind, level, cell."""
    out = [("line", "line", line_level, place["line"]), ("cashdesk", "cashdesk", 1, place["cashdesk"])]
    if n >= 51:
        out.append(("guard", "guard", 1, place["guard"]))
    for kind in ("clubsign", "bar", "cafe", "ahockey", "rent", "mgolf", "concert", "darts",
                 "xobject", "xobject1", "xobject2"):
        if kind in services:
            out.append((kind, kind, services[kind], place[kind]))
    if "rent" in services:
        out.append(("rentexit", "rentexit", services["rent"], place["rentexit"]))
        out.append(("machine", "machine", services["rent"], place["machine"]))
    if "woofer" in services:
        out.append(("woofer", "woofer", services["woofer"], place["woofer"]))
        out.append(("woofer-right", "woofer-right", services["woofer"], place["woofer-right"]))
    if "mgolf" not in services and "darts" not in services:
        out.append(("tree", "tree", 1, place["tree"]))
    return out
