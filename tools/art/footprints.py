"""Footprints of the club's services and decor pieces, for the pictures and the level tool.

Import this table (never copy it): the picture generator sizes its pictures from it and the
level tool writes a service's "grid.w", "grid.h", "mask.<row>" and "<L>.dz" keys from it, so
the pictures and the level files always agree.

Grid convention (the walk poses fix it): column + 1 is a step up and to the right on screen
(+24, -12) px and walks "RU"; row + 1 is a step up and to the left (-24, -12) and walks "LU".
A footprint's origin cell (0, 0) is its front (lowest) cell; mask row i describes row i,
character j column j: a lower-case letter a..w is a walkable service point, an upper-case
letter A..W an occupied one (the client walks to a free neighbour and is seated on it), X an
obstacle, '.' free floor.

Each entry: w, h (columns, rows), masks (one text a row), dz (depth added to a client served
at each point letter: clients at points in front of the furniture get a positive dz so they
are drawn over it; points behind the furniture get 0 and are covered by it), the picture frame
(fw, fh) and anchor (ax, ay): the pixel of a frame where the centre of the origin cell lies.
The service picture takes the origin cell's depth (place it at grid offset (0, 0)).
Extra fields per kind are listed in `notes`.
"""

import collections

Footprint = collections.namedtuple(
    "Footprint", "kind level w h masks dz fw fh ax ay height notes")

HALF_W, HALF_H = 24, 12
PAD = 14          # room for outlines and the aiming glow
FRONT_DZ = 400    # a client at a front point is drawn over the whole picture


def _frame(w, h, height, extra_right=0, extra_top=0, extra_left=0):
    """Frame size and anchor holding a w x h diamond, furniture `height` px tall, the shadow
    to the lower right and the glow margin."""
    left = -HALF_W * h - PAD - extra_left
    right = HALF_W * w + PAD + int(0.45 * height) + 6 + extra_right
    top = HALF_H - HALF_H * (w + h) - height - PAD - extra_top
    bottom = HALF_H + PAD + int(0.22 * height) + 4
    fw, fh = right - left, bottom - top
    return fw + (fw & 1), fh + (fh & 1), -left, -top


def _fp(kind, level, w, h, masks, height, notes="", extra_right=0, extra_top=0, back=(),
        extra_left=0):
    dz = {}
    for row in masks:
        for ch in row:
            if "A" <= ch.upper() <= "W":
                dz[ch.upper()] = 0 if ch.upper() in back else FRONT_DZ
    fw, fh, ax, ay = _frame(w, h, height, extra_right, extra_top, extra_left)
    return Footprint(kind, level, w, h, tuple(masks), dz, fw, fh, ax, ay, height, notes)


def _letters(n, start=0):
    return [chr(ord("a") + start + i) for i in range(n)]


# ------------------------------------------------------------------ the levels each kind reaches

LEVELS = {
    "bar": 5, "cafe": 5, "rent": 4, "machine": 4, "rentexit": 4, "mgolf": 7, "ahockey": 4,
    "darts": 7, "concert": 3, "line": 3, "cashdesk": 4, "guard": 1,
    "clubsign": 3, "woofer": 3, "woofer-s": 3, "woofer-right": 3, "woofer-s-right": 3,
    "xobject": 3, "xobject1": 3, "xobject2": 3, "tree": 1,
}

BAR_STOOLS = [2, 3, 4, 4, 5]
CAFE_TABLES = [1, 2, 3, 3, 4]
RENT_ITEMS = [2, 3, 4, 5]
MGOLF_POINTS = [2, 3, 3, 4, 5, 5, 6]
MGOLF_BALLS = [1, 2, 2, 2, 3, 3, 3]
DARTS_POINTS = [1, 2, 3, 4, 5, 6, 6]
CONCERT_POINTS = [3, 4, 6]
LINE_PLACES = [4, 6, 8]
MGOLF_SIZE = [(4, 5), (4, 5), (6, 7), (6, 7), (6, 7), (8, 7), (8, 7)]
# where each ball's course starts, in cells (column, row) of the footprint; the pixel offsets
# (ball-anchor-k) are in BALL_START below
MGOLF_BALL_CELLS = {1: [(1.0, 0.5)], 2: [(1.0, 0.5), (2.8, 0.5)],
                    3: [(0.9, 0.5), (2.2, 0.5)], 4: [(0.9, 0.5), (2.2, 0.5)],
                    5: [(0.9, 0.5), (2.2, 0.5), (3.3, 0.5)],
                    6: [(2.95, 0.5), (3.9, 0.5), (4.85, 0.5)],
                    7: [(2.95, 0.5), (3.9, 0.5), (4.85, 0.5)]}
MGOLF_GREEN_Z = 6
AHOCKEY_TABLE_Z = 30
# heights above the floor (px) that the people's poses are drawn to
BAR_COUNTER_Z = 40   # bar counter top
BAR_SEAT_Z = 28      # bar stool seat top
CAFE_TABLE_Z = 26    # café table top
CAFE_SEAT_Z = 16     # café chair seat top
KIOSK_COUNTER_Z = 40  # rental kiosk, rental return and cash desk counters


def _build():
    t = {}
    for lv in range(1, 6):
        n = BAR_STOOLS[lv - 1]
        t["bar", lv] = _fp("bar", lv, 3, n, [l + "XX" for l in _letters(n)], 110,
                           "counter along the rows at column 1, stools (points) at column 0, "
                           "back shelf at column 2; glass k stands on the counter at cell "
                           "(1, k-1), %d px up; the drink machine (drinks.png) on the counter "
                           "at (1, h-2)" % BAR_COUNTER_Z)
    for lv in range(1, 6):
        k = CAFE_TABLES[lv - 1]
        row0 = "".join("." + chr(ord("A") + i) for i in range(k))
        row1 = "".join(chr(ord("A") + k + i) + "X" for i in range(k))
        t["cafe", lv] = _fp("cafe", lv, 2 * k, 2, [row0, row1], 104,
                            "table i (0-based) at cell (2i+1, 1) with a parasol; its chairs are "
                            "the points i (cell (2i+1, 0)) and i+%d (cell (2i, 1)); food i+1 "
                            "stands on the table %d px up" % (k, CAFE_TABLE_Z))
    for lv in range(1, 5):
        n = RENT_ITEMS[lv - 1]
        pts = min(3, n)
        t["rent", lv] = _fp("rent", lv, 3, 3, ["".join(_letters(pts)).ljust(3, "."), "XXX",
                                                "XXX"], 112,
                            "kiosk: counter row 1, display wall row 2; clients wait at row 0 "
                            "facing the counter; %d items on display" % n)
        t["machine", lv] = _fp("machine", lv, n, 2, ["".join(_letters(n)), "X" * n], 52,
                               "try-out deck: one stand per rented item at row 1, the renter "
                               "stands in front of it at row 0")
        t["rentexit", lv] = _fp("rentexit", lv, 2, 2, ["ab", "XX"], 92,
                                "return counter: items are handed back from row 0")
    for lv in range(1, 8):
        n = MGOLF_POINTS[lv - 1]
        w, h = MGOLF_SIZE[lv - 1]
        first = 1 if w == 8 else 0
        row0 = ("." * first + "".join(_letters(n))).ljust(w, ".")
        t["mgolf", lv] = _fp("mgolf", lv, w, h, [row0] + ["X" * w] * (h - 1), 30,
                             "players stand on row 0; ball k starts at the pixel "
                             "BALL_START[level][k-1] (from the origin cell's centre, the "
                             "ball-anchor-k offset) and rolls up the green to its hole")
    for lv in range(1, 5):
        masks = ["aXX.", ".XXb"]
        if lv > 2:
            masks += ["....", "cXX.", ".XXd"]
        t["ahockey", lv] = _fp("ahockey", lv, 4, len(masks), masks, 40,
                               "table on columns 1-2, rows 0-1 (a second one on rows 3-4 from "
                               "level 3); the front player (a, c) is drawn over the table, the "
                               "far one (b, d) behind it; puck k starts at PUCK_START[level][k-1]",
                               back=("B", "D"), extra_top=30)
    for lv in range(1, 8):
        n = DARTS_POINTS[lv - 1]
        boards = (n + 1) // 2
        w = max(2, 2 * boards)
        row0 = "".join(chr(ord("a") + i // 2) for i in range(n)).ljust(w, ".")
        t["darts", lv] = _fp("darts", lv, w, 3, [row0, "." * w, "X" * w], 110,
                             "wall with boards along row 2; board k (dart+k) hangs in front of "
                             "columns 2k-2..2k-1; players throw from row 0")
    for lv in range(1, 4):
        n = CONCERT_POINTS[lv - 1]
        t["concert", lv] = _fp("concert", lv, 6, 3, ["".join(_letters(n)).center(6, "."),
                                                      "XXXXXX", "XXXXXX"], 150,
                               "stage on rows 1-2, the audience dances on row 0; the style "
                               "pictures stage-<style> and anim-<style>1..3 share the frame "
                               "and anchor of the concert picture", extra_top=20,
                               extra_left=12)
    for lv in range(1, 4):
        n = LINE_PLACES[lv - 1]
        t["line", lv] = _fp("line", lv, n, 1, ["".join(_letters(n))], 40,
                            "places along the columns: the head a at column 0 (nearest the "
                            "club), the tail at the last column", extra_left=12)
    for lv in range(1, 5):
        t["cashdesk", lv] = _fp("cashdesk", lv, 2, 1, ["XA"], 110,
                                "counter: a side counter on the origin cell (0, 0), the "
                                "cashier's place A at (1, 0) behind a front counter; paying "
                                "clients stop in front of it at (1, -1); the cash machine "
                                "stands on the side counter (levels 3-4). Nothing of the desk "
                                "stands behind the cashier, who is drawn before the desk",
                                back=("A",), extra_left=8)
    t["guard", 1] = _fp("guard", 1, 1, 1, ["X"], 80, "podium with the guard and a lamp")
    for kind, w, h, height, wide in (("clubsign", 1, 1, 130, 14), ("woofer", 1, 1, 70, 0),
                                     ("woofer-s", 1, 1, 46, 0), ("woofer-right", 1, 1, 70, 0),
                                     ("woofer-s-right", 1, 1, 46, 0), ("xobject", 1, 1, 90, 24),
                                     ("xobject1", 2, 1, 90, 0), ("xobject2", 2, 2, 70, 0)):
        for lv in range(1, 4):
            t[kind, lv] = _fp(kind, lv, w, h, ["X" * w] * h, height, "decor",
                              extra_left=wide, extra_right=wide)
    t["tree", 1] = _fp("tree", 1, 2, 2, ["XX", "XX"], 150,
                       "A on a grass bed, B in a stone planter, C in a ship's tub")
    return t


FOOTPRINTS = _build()

# The scene projection the pictures are drawn for (the "scene" element's attributes): a grid
# point (row, column) lands at screen (ox + 24 (column - row), oy - 12 (column + row)), with
# the origin cell's centre at (ox, oy) = (488, 744) for the 20 x 18 floor backgrounds.
# The translation is applied before the rotation; it puts the points a quarter pixel right of
# and below the whole pixels, so the truncation to ints lands on the pixel the pictures expect.
PROJECTION = {
    "grid.scale.x": "1.0", "grid.scale.y": "0.5", "grid.rotate": "-2.3561945",
    "grid.cell": "33.941125", "grid.translate.x": "-41.182292", "grid.translate.y": "-20.838542",
}


def _cell_px(c, r, z=0):
    return (int(round(HALF_W * (c - r))), int(round(-HALF_H * (c + r) - z)))


# ball-anchor-k of a mini golf level: the pixel (x, y) from the origin cell's centre where ball
# k's course starts
BALL_START = {lv: [_cell_px(c, r, MGOLF_GREEN_Z) for c, r in cells]
              for lv, cells in MGOLF_BALL_CELLS.items()}
# washer-anchor-r<level> (puck 1) and washer-anchor-u<level> (puck 2): where the puck paths
# start, the front end of each table's surface
PUCK_START = {lv: [_cell_px(0.9, 0.2, AHOCKEY_TABLE_Z)]
              + ([_cell_px(0.9, 3.2, AHOCKEY_TABLE_Z)] if lv > 2 else []) for lv in range(1, 5)}


def get(kind, level):
    return FOOTPRINTS[kind, level]


def masks_keys(kind, level):
    """The level-file keys of a footprint: grid.w, grid.h, mask.i and L.dz."""
    f = FOOTPRINTS[kind, level]
    keys = {"grid.w": str(f.w), "grid.h": str(f.h)}
    for i, m in enumerate(f.masks):
        keys["mask.%d" % i] = m
    for letter, dz in sorted(f.dz.items()):
        keys[letter + ".dz"] = str(dz)
    return keys
