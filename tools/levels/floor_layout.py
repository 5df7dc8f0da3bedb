"""How a level's floor reads: the footprints of its pieces with a walking lane around each, and
their drawn pictures, none covering another.

A piece's picture is taken as what it really draws (picture_extent.py: the opaque pixels of its
first frame, strip by strip), placed in the projection of tools/art/footprints.py; the data
check reads the same strips from the definitions. Two pieces drawing on more than COVER of the
smaller one's pixels hide a part of one behind the other; two footprints closer than the lane
leave no room to walk between them. A picture reaching under the HUD's panels is hidden by them, and every place a guest is served at
must be within walking reach of the entrance. settle() moves the pieces that break a rule on a
level's floor to the nearest cells that keep them, and searches further on a crowded floor
(anneal); make_levels.py reports what is left."""

import functools
import math

from tools.art import footprints as fp
from tools.levels import picture_extent as pe

LANE = 1  # free cells kept around every footprint (queue and decor included)
# The queue's posts stand low on the floor's edge, under the HUD's panels too; its waiting
# guests count as its picture where pictures meet (picture_extent.queue_strips).
LOW = {"line"}
# Pieces drawn as one set: the woofers stand beside their stage.
SETS = {frozenset(("concert", "woofer")), frozenset(("concert", "woofer-right"))}


COVER = 0.06  # the share of the smaller picture another may cover (a lane's worth of edge)


def cell_px(c, r, z=0.0):
    return (fp.HALF_W * (c - r), -fp.HALF_H * (c + r) - z)


@functools.lru_cache(maxsize=None)
def drawn(kind, level, at):
    """What the piece's picture draws on screen (picture_extent.py): the x of its first strip
    and each strip's (top, bottom) or None, placed at origin cell `at`."""
    pic = pe.pic_of(kind, level)
    x0, ss = pe.queue_strips(pic, fp.get(kind, level).w) if kind == "line" else pe.strips(pic)
    cx, cy = cell_px(*at)
    return (cx + x0, tuple(None if t is None else (cy + t[0], cy + t[1]) for t in ss))


def drawn_area(d):
    return pe.STRIP * sum(b - t for t, b in (s for s in d[1] if s))


def drawn_common(a, b):
    """The pixels two pieces' pictures both draw on (strip by strip)."""
    (xa, sa), (xb, sb) = a, b
    out = 0.0
    step = pe.STRIP
    for j, s2 in enumerate(sb):
        if not s2:
            continue
        left = xb + j * step
        # the strips of `a` this one crosses
        i0 = max(0, (left - xa) // step)
        for i in range(i0, min(len(sa), i0 + 2)):
            s1 = sa[i]
            if not s1:
                continue
            across = min(xa + (i + 1) * step, left + step) - max(xa + i * step, left)
            down = min(s1[1], s2[1]) - max(s1[0], s2[0])
            if across > 0 and down > 0:
                out += across * down
    return out


def share(a, b):
    """The share of the smaller drawn picture the other covers."""
    small = min(drawn_area(a), drawn_area(b))
    return drawn_common(a, b) / small if small > 0 else 0.0


def overlap(a, b):
    """True when one picture covers more than COVER of the smaller one."""
    return share(a, b) > COVER


@functools.lru_cache(maxsize=None)
def cells(kind, level, at, lane=0):
    f = fp.get(kind, level)
    c0, r0 = at
    return {(c, r) for c in range(c0 - lane, c0 + f.w + lane) for r in range(r0 - lane, r0 + f.h + lane)}


# Where the centre of cell (0, 0) lies on the 1024 x 768 screen (the level files' projection).
ORIGIN = (488.2, 744.3)
# The HUD's panels a piece's picture must leave free, as screen rectangles (x0, y0, x1, y1):
# the top band (goal, chain meter, money, clock), the pause button, the swap control below it
# (shown once the ship sails), and the panels a level shows by what it holds: the rental's
# item pane and the cash desk's present pane.
HUD_ALWAYS = [(0, 0, 1024, 120), (955, 118, 1024, 175), (934, 184, 1020, 274)]
HUD_BY_KIND = {"rent": [(735, 682, 868, 768)]}
HUD_COVER = 0.02  # the share of a picture that may reach under a panel (its glow margin)
# The HUD's pictures as the HUD draws them over the floor: the goal panel, the chain meter,
# the money panel, the chain bonus badge, the clock and the pause button. The bar's cocktail
# tray hangs over the floor in the band's gaps, but never under one of these.
HUD_PANELS = ((16, 6, 260, 82), (16, 88, 276, 116), (560, 6, 808, 82), (538, 78, 630, 126),
              (904, 4, 1012, 112), (962, 116, 1018, 176), (934, 184, 1020, 274))
COCKTAIL_BAR = 3  # the bar level from which its drink machine and tray stand
# The tray and its ready sign beside it, from the drink machine's cell (the level files'
# drinks element: its ax, ay on the counter's last row, the pane at TRAY_AT).
TRAY_AT = (40, -326)
TRAY_SIZE = (118, 218)


def hud_rects(kinds):
    out = list(HUD_ALWAYS)
    if "rent" in kinds:
        out += HUD_BY_KIND["rent"]
    return tuple(out)


def machine_cell(level, at):
    """The cell of the bar's drink machine: on the counter's last row, one column in."""
    return (at[0] + 1, at[1] + max(0, fp.get("bar", level).h - 2))


@functools.lru_cache(maxsize=None)
def tray_rect(level, at):
    """Where the bar's cocktail tray and its ready sign stand on the screen (x0, y0, x1, y1),
    or None for a bar without its drink machine."""
    if level < COCKTAIL_BAR:
        return None
    x, y = cell_px(*machine_cell(level, at))
    x0, y0 = ORIGIN[0] + x + TRAY_AT[0], ORIGIN[1] + y + TRAY_AT[1]
    return (x0, y0, x0 + TRAY_SIZE[0], y0 + TRAY_SIZE[1])


def rects_meet(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


@functools.lru_cache(maxsize=None)
def under_hud(kind, level, at, rects):
    """Whether more than HUD_COVER of what the piece draws lies under one of the panels."""
    x0, ss = drawn(kind, level, at)
    total = drawn_area((x0, ss))
    for r in rects:
        inside = 0.0
        for i, s in enumerate(ss):
            if not s:
                continue
            left = x0 + i * pe.STRIP + ORIGIN[0]
            across = min(left + pe.STRIP, r[2]) - max(left, r[0])
            down = min(s[1] + ORIGIN[1], r[3]) - max(s[0] + ORIGIN[1], r[1])
            if across > 0 and down > 0:
                inside += across * down
        if total > 0 and inside > HUD_COVER * total:
            return True
    return False


def in_set(k1, k2):
    return frozenset((k1, k2)) in SETS


RENTAL = {"rent", "machine", "rentexit"}
RENTAL_REACH = 10  # steps between the origins of two of the rental's parts


@functools.lru_cache(maxsize=None)
def grown_cells(kind, level, at):
    """The cells a piece takes at its level and at the largest its kind grows to."""
    return frozenset(cells(kind, level, at) | (cells(kind, fp.LEVELS[kind], at) if kind in fp.LEVELS else set()))


@functools.lru_cache(maxsize=None)
def side_lane(kind, level, at):
    """A piece's cells and the lane along its sides: two pieces whose corners meet on a
    diagonal leave the lanes on both sides of the corner free."""
    f = fp.get(kind, level)
    c0, r0 = at
    return frozenset({(c, r) for c in range(c0 - LANE, c0 + f.w + LANE) for r in range(r0, r0 + f.h)}
                     | {(c, r) for c in range(c0, c0 + f.w) for r in range(r0 - LANE, r0 + f.h + LANE)})


@functools.lru_cache(maxsize=None)
def pair_faults(p1, p2):
    """The faults between two pieces: no lane between them, pictures that hide one another (a
    pair may have both, and both are told, as the data check tells the overlap on its own).
    The pieces of a set (a stage and its speakers) stand together."""
    n1, k1, l1, a1 = p1
    n2, k2, l2, a2 = p2
    # The rental's kiosk hands its items to the rack and takes them back at the return
    # counter: the three stand within a few steps.
    if {k1, k2} <= RENTAL and abs(a1[0] - a2[0]) + abs(a1[1] - a2[1]) > RENTAL_REACH:
        return ("%s stands too far from %s" % (n2, n1),)
    # Whatever level each grows to, no two pieces share a cell.
    if grown_cells(k1, l1, a1) & grown_cells(k2, l2, a2):
        return ("%s and %s stand on one cell" % (n1, n2),)
    if in_set(k1, k2):
        return ()
    out = ()
    if side_lane(k1, l1, a1) & cells(k2, l2, a2):
        out += ("no walking lane between %s and %s" % (n1, n2),)
    if overlap(drawn(k1, l1, a1), drawn(k2, l2, a2)):
        out += ("the pictures of %s and %s overlap" % (n1, n2),)
    # The cocktail tray hangs over the floor: a piece drawn under it is hidden by it.
    for (nb, kb, lb, ab), (no, ko, lo, ao) in ((p1, p2), (p2, p1)):
        tray = tray_rect(lb, ab) if kb == "bar" else None
        if tray and ko not in LOW and under_hud(ko, lo, ao, (tray,)):
            out += ("the cocktail tray of %s hides %s" % (nb, no),)
    return out


@functools.lru_cache(maxsize=None)
def own_faults(piece, grid_w, grid_h, blocked, rects):
    """A piece's faults on its own: off the floor, on a cell the guests need, under the HUD."""
    name, kind, lv, at = piece
    out = []
    cs = cells(kind, lv, at)
    # Every level the kind grows to must fit where it stands (the level file holds them all).
    grown = cs | cells(kind, fp.LEVELS[kind], at) if kind in fp.LEVELS else cs
    off = [c for c in sorted(grown) if not (0 <= c[0] < grid_w and 0 <= c[1] < grid_h)]
    if off:
        out.append("%s leaves the floor at cell (%d, %d)" % (name, off[0][0], off[0][1]))
    if cs & blocked:
        out.append("%s stands on the guests' way in or out" % name)
    if kind not in LOW and under_hud(kind, lv, at, rects):
        out.append("the picture of %s reaches under the HUD" % name)
    tray = tray_rect(lv, at) if kind == "bar" else None
    if tray and any(rects_meet(tray, p) for p in HUD_PANELS):
        out.append("the cocktail tray of %s reaches under the HUD" % name)
    return tuple(out)


def problems(n, pieces, grid_w, grid_h, blocked=frozenset(), spawn=None, kill=None):
    """pieces: (name, kind, level, origin cell). The floor's faults, one line each."""
    rects = hud_rects({k: lv for _, k, lv, _ in pieces})
    out = []
    if spawn is not None:
        out += ["level %d: %s cannot be reached from the spawn cell" % (n, w)
                for w in unreachable(pieces, grid_w, grid_h, spawn, kill)]
    for p in pieces:
        out += ["level %d: %s" % (n, f) for f in own_faults(p, grid_w, grid_h, blocked, rects)]
    for i, p1 in enumerate(pieces):
        for p2 in pieces[i + 1:]:
            out += ["level %d: %s" % (n, f) for f in pair_faults(p1, p2)]
    return out


DECOR = {"xobject", "xobject1", "xobject2", "tree"}


@functools.lru_cache(maxsize=None)
def mask_cells(kind, at):
    """The cells a kind takes at its largest level (a walker cannot cross them) and its places,
    as the data check reads the floor: a service may grow on it."""
    f = fp.get(kind, fp.LEVELS[kind])
    taken, places = set(), []
    for i, row in enumerate(f.masks):
        for j, ch in enumerate(row):
            cell = (at[0] + j, at[1] + i)
            if ch == "X" or ch.isupper():
                taken.add(cell)
            if ch.isalpha() and ch != "X":
                places.append(cell)
    return frozenset(taken), tuple(places)


def unreachable(pieces, grid_w, grid_h, spawn, kill):
    """The places no guest can walk to from the spawn cell (walking up, down, left and right
    over free cells; a taken place is reached from a free neighbour)."""
    taken = set()
    for _, kind, _, at in pieces:
        taken |= mask_cells(kind, at)[0]
    seen = {spawn}
    todo = [spawn]
    while todo:
        c, r = todo.pop()
        for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
            if n not in seen and n not in taken and 0 <= n[0] < grid_w and 0 <= n[1] < grid_h:
                seen.add(n)
                todo.append(n)

    def reached(cell):
        c, r = cell
        return (cell in seen and cell not in taken) or any(
            n in seen for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)))

    out = [] if reached(kill) else ["the way out"]
    for name, kind, _, at in pieces:
        if kind in DECOR:
            continue
        if not all(reached(p) for p in mask_cells(kind, at)[1]):
            out.append(name)
    return out


# Pieces that stay where every level has them: the queue and the desk by the entrance, the
# guard at the door, and the tree (its place is in the shared definitions).
FIXED = ("line", "cashdesk", "guard", "tree")
# Pieces that move together, led by the first: a stage with its speakers.
GROUPS = {"concert": ("woofer", "woofer-right")}


@functools.lru_cache(maxsize=None)
def pair_cost(p1, p2):
    """The weight of two pieces' faults; an overlap weighs more the more it hides."""
    out = pair_faults(p1, p2)
    k = sum(fault_cost(f) for f in out)
    if any("overlap" in f for f in out):
        k += 100.0 * share(drawn(p1[1], p1[2], p1[3]), drawn(p2[1], p2[2], p2[3]))
    return k


SEARCH_STEPS = 60000  # tries of the search for a crowded floor
SEARCH_DRIFT = 0.02  # the weight of a step away from a piece's usual cell against a fault


def floor_cost(pieces, at, grid_w, grid_h, blocked=frozenset(), spawn=None, kill=None):
    """The weighted faults of a floor with its pieces at `at` (name -> origin cell)."""
    rects = hud_rects({k: lv for _, k, lv, _ in pieces})
    ps = [(p[0], p[1], p[2], at[p[0]]) for p in pieces]
    k = sum(fault_cost(f) for p in ps for f in own_faults(p, grid_w, grid_h, blocked, rects))
    for i, p in enumerate(ps):
        for q in ps[i + 1:]:
            k += pair_cost(p, q)
    if spawn is not None:
        k += 1000 * len(unreachable(ps, grid_w, grid_h, spawn, kill))
    return k


def settle(pieces, grid_w, grid_h, blocked=frozenset(), spawn=None, kill=None, steps=SEARCH_STEPS, tries=1):
    """Moves the pieces that break the rules to the nearest cells that keep them, so a player
    finds the rest where every level has them: every piece starts on its usual cell; then, a few
    rounds, each piece at fault (the smaller first: they find room nearest) takes the nearest
    cell where it has fewer faults with the others as they stand. A piece without a fault never
    moves, nor a fixed one. Answers the origin cell of every piece by name."""
    rects = hud_rects({k: lv for _, k, lv, _ in pieces})
    by_name = {p[0]: p for p in pieces}
    # Speakers without their stage (a club that owns them before the stage) move on their own.
    followers = {f for lead, fs in GROUPS.items() if lead in by_name for f in fs}

    def size(p):
        f = fp.get(p[1], p[2])
        return f.w * f.h

    order = sorted((p for p in pieces if p[0] not in FIXED and p[0] not in followers),
                   key=lambda p: (size(p), p[0]))

    cost = fault_cost

    def faults(group, others, limit):
        k = 0
        for i, p in enumerate(group):
            k += sum(cost(f) for f in own_faults(p, grid_w, grid_h, blocked, rects))
            if k >= limit:
                return k
            for q in others + group[i + 1:]:
                k += sum(cost(f) for f in pair_faults(p, q))
                if k >= limit:
                    return k
        return k

    def walk_faults(all_pieces):
        return 1000 * len(unreachable(all_pieces, grid_w, grid_h, spawn, kill)) if spawn is not None else 0

    span = max(grid_w, grid_h)
    near_first = sorted(((dc, dr) for dc in range(-span, span + 1) for dr in range(-span, span + 1)),
                        key=lambda d: (abs(d[0]) + abs(d[1]), max(abs(d[0]), abs(d[1])), d))
    usual = {p[0]: p[3] for p in pieces}
    placed = list(pieces)
    for _ in range(4):
        changed = False
        for lead in order:
            names = {lead[0]} | set(GROUPS.get(lead[0], ()))
            mine = [p for p in placed if p[0] in names]
            others = [p for p in placed if p[0] not in names]
            now = faults(mine, others, float("inf")) + walk_faults(placed)
            if now == 0:
                continue
            members = [by_name[lead[0]]] + [by_name[f] for f in GROUPS.get(lead[0], ()) if f in by_name]
            best, best_k = mine, now
            for dc, dr in near_first:
                group = [(m[0], m[1], m[2], (usual[m[0]][0] + dc, usual[m[0]][1] + dr)) for m in members]
                if any(cost(f) >= 1000 for m in group for f in own_faults(m, grid_w, grid_h, blocked, rects)):
                    continue
                k = faults(group, others, best_k)
                if k < best_k:
                    k += walk_faults(others + group)
                if k < best_k:
                    best, best_k = group, k
                if best_k == 0:
                    break
            if best is not mine:
                changed = True
            placed = others + best
        if not changed:
            break
    at = {p[0]: p[3] for p in placed}
    if faults(placed, [], float("inf")) > 0:
        # Several seeded searches from the nearest cells' floor; the least faulty one stands.
        found = [anneal(pieces, at, grid_w, grid_h, blocked, spawn, kill, steps, seed) for seed in range(tries)]
        at = min(found, key=lambda a: floor_cost(pieces, a, grid_w, grid_h, blocked, spawn, kill))
    return at


def fault_cost(fault):
    """Weights: a piece off the floor, on the guests' way, on another's cell or out of the
    rental's reach cannot stand, nor a cocktail tray whose top drink the HUD hides; a picture
    under the HUD or the tray is hidden; hidden pictures weigh more than a narrow lane."""
    if ("leaves the floor" in fault or "guests' way" in fault or "one cell" in fault or "too far" in fault
            or "tray" in fault and "HUD" in fault):
        return 1000
    return 30 if "HUD" in fault or "overlap" in fault or "hides" in fault else 3




def anneal(pieces, start, grid_w, grid_h, blocked=frozenset(), spawn=None, kill=None, steps=SEARCH_STEPS, seed=0):
    """A crowded floor the nearest cells cannot settle: a seeded random search over the movable
    pieces' cells (a stage with its speakers), taking a worse floor now and then early on so it
    does not stick (simulated annealing). Every step keeps each place within reach; a piece far
    from its usual cell costs a little, so the floor stays as a player knows it where it can.
    The search is seeded by the floor's pieces: the same floor always settles alike. Answers
    the origin cell of every piece by name."""
    import random

    rects = hud_rects({k: lv for _, k, lv, _ in pieces})
    info = {p[0]: p for p in pieces}
    names = [p[0] for p in pieces]
    usual = {p[0]: p[3] for p in pieces}
    followers = {f for lead, fs in GROUPS.items() if lead in info for f in fs}
    leads = [n for n in names if n not in FIXED and n not in followers]
    members = {n: (n,) + tuple(f for f in GROUPS.get(n, ()) if f in info) for n in leads}
    owner = {m: n for n in leads for m in members[n]}

    def piece(name, at):
        p = info[name]
        return (p[0], p[1], p[2], at[name])

    def group_cost(moving, at):
        """The faults of the pieces of the leads `moving` (each pair among them once)."""
        mine = {m for lead in moving for m in members[lead]}
        k = 0
        for m in sorted(mine):
            p = piece(m, at)
            k += sum(fault_cost(f) for f in own_faults(p, grid_w, grid_h, blocked, rects))
            for o in names:
                if o != m and (o not in mine or o > m):
                    k += pair_cost(p, piece(o, at))
        return k

    def total(at):
        ps = [piece(n, at) for n in names]
        k = sum(fault_cost(f) for p in ps for f in own_faults(p, grid_w, grid_h, blocked, rects))
        for i, p in enumerate(ps):
            for q in ps[i + 1:]:
                k += pair_cost(p, q)
        return k

    def lost(at):
        if spawn is None:
            return 0
        return len(unreachable([piece(n, at) for n in names], grid_w, grid_h, spawn, kill))

    def drift(lead, at):
        return SEARCH_DRIFT * (abs(at[lead][0] - usual[lead][0]) + abs(at[lead][1] - usual[lead][1]))

    rnd = random.Random(repr((sorted(pieces), seed)))
    at = dict(start)
    k, walk = total(at), lost(at)
    now = k + 1000 * walk + sum(drift(n, at) for n in leads)
    best, best_score = dict(at), now
    for step in range(steps):
        if k == 0 and walk == 0 and best_score <= now:
            # No fault left: only the drift could still fall; a short way on is enough.
            if step > steps // 4:
                break
        # Cooling from a few lanes' weight to a small part of one.
        heat = 6.0 * (0.01 ** (step / steps))
        lead = leads[rnd.randrange(len(leads))]
        moves = {}
        pick = rnd.random()
        if pick < 0.1 and len(leads) > 1:
            # Two pieces trade places (each by its origin cell).
            other = leads[rnd.randrange(len(leads))]
            if other == lead:
                continue
            moves = {lead: at[other], other: at[lead]}
        elif pick < 0.3:
            moves = {lead: (rnd.randrange(grid_w), rnd.randrange(grid_h))}
        else:
            moves = {lead: (at[lead][0] + rnd.randint(-3, 3), at[lead][1] + rnd.randint(-3, 3))}
        if all(to == at[n] for n, to in moves.items()):
            continue
        moved = dict(at)
        for n, to in moves.items():
            dc, dr = to[0] - at[n][0], to[1] - at[n][1]
            for m in members[n]:
                moved[m] = (at[m][0] + dc, at[m][1] + dr)
        if any(fault_cost(f) >= 1000 for n in moves for m in members[n]
               for f in own_faults(piece(m, moved), grid_w, grid_h, blocked, rects)):
            continue
        dk = group_cost(moves, moved) - group_cost(moves, at)
        delta = dk + sum(drift(n, moved) - drift(n, at) for n in moves)
        if delta > 0 and rnd.random() >= math.exp(-delta / heat):
            continue
        w = lost(moved)
        delta += 1000 * (w - walk)
        if delta > 0 and w > walk:
            continue
        at, k, walk, now = moved, k + dk, w, now + delta
        if now < best_score - 1e-9:
            best, best_score = dict(at), now
    return best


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
