"""The level table as the level tool reads it: where each kind stands, the pictures'
catalogue, the rows of tools/levels/levels.tsv and what a club owns and may be offered."""

import os
from xml.sax.saxutils import quoteattr

from tools.levels import game_lists as gl


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

TABLE = os.path.join(ROOT, "tools", "levels", "levels.tsv")
OUT = os.path.join(ROOT, "data", "screen", "game")
GRID_W, GRID_H = 20, 18
TEMPLATES = ["M1", "M2", "M3", "M4", "W1", "W2", "W3", "W4"]
IMG = "images/"

# Where each kind stands on the 20 x 18 floor (origin cell: column, row). One layout for every
# level, so a player finds the services where they were. The rental's return counter stands
# at the front, apart from the cash desk, the kiosk and the rack (the desk stays out of the
# queue's way: waiting guests hid it and its bills by the entrance). Each level's floor is then
# settled (layout.layout_of): a piece that would break floor_layout.py's rules there (a lane
# along each piece, no picture hiding another or reaching under the HUD, every place within
# reach) moves to the nearest cells that keep them; the rest stay where every level has them.
PLACE = {
    "line": (12, 0), "cashdesk": (2, 2), "guard": (11, 2), "clubsign": (18, 2),
    "bar": (17, 7), "cafe": (8, 11), "ahockey": (12, 4), "rent": (1, 6), "machine": (5, 5),
    "rentexit": (6, 0), "mgolf": (0, 11), "concert": (8, 15), "darts": (14, 15),
    "woofer": (7, 14), "woofer-right": (14, 14), "xobject": (10, 2), "xobject1": (5, 1),
    "xobject2": (9, 8),
}
PLACE["tree"] = (3, 14)
# Pieces a level puts off their usual cells: level -> kind -> cell.
MOVED = {}
# The first nights' floors are dressed: a potted palm and a bench stand where later nights put
# their own, and a fountain in the middle of the floor until the café takes it (kind: level,
# as a club owns them from the start, and the nights).
EARLY_DECOR = {"xobject": (1, range(1, 10)), "xobject1": (1, range(1, 10)), "xobject2": (1, range(1, 5))}


def place_of(n):
    """Where the pieces of level n stand before the floor is settled."""
    p = dict(PLACE)
    p.update(MOVED.get(n, {}))
    return p


def pieces_of(row):
    """The kinds a level's floor holds with their levels: the table's, and the early decor."""
    s = dict(row["services"])
    for k, (lv, nights) in EARLY_DECOR.items():
        if row["n"] in nights:
            s.setdefault(k, lv)
    return s


def line_level(n):
    return 1 + (n >= 10) + (n >= 25)
SPAWN, KILL, TIPSBOY = (19, 1), (0, 0), (16, 5)
ELEMENT = {"line": "line", "cashdesk": "cashdesk", "guard": "guard", "bar": "bar", "cafe": "cafe",
           "ahockey": "ahockey", "rent": "rent", "mgolf": "mgolf", "concert": "concert",
           "darts": "darts"}
WISHABLE = ["bar", "cafe", "ahockey", "rent", "mgolf", "concert", "darts"]
# the client's pose at a kind's points: (picture pose, facing) by point letter
POSE = {"bar": lambda L: ("bar", "RU"), "cafe": None, "ahockey": lambda L: (
    "ahockey", "RU" if L in "AC" else "LD"), "rent": lambda L: ("W", "LU"),
    "machine": lambda L: ("use", "LU"), "rentexit": lambda L: ("hold", "LU"),
    "mgolf": lambda L: ("mgolf", "LU"), "darts": lambda L: ("darts", "LU"),
    "concert": lambda L: ("dance", "LU"), "line": lambda L: ("W", ""),
    "cashdesk": lambda L: ("W", "")}
FLOOR = {"beach": "club-beach", "beach-checker": "club-beach-checker", "mountain": "club-mountain",
         "ship": "club-ship"}


def catalogue():
    cat = {}
    with open(os.path.join(ROOT, "data", "images", "catalogue.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            p = line.rstrip("\n").split("\t")
            cat[p[0]] = tuple(int(v) for v in p[1:7])
    return cat


CAT = catalogue()


def attrs(d):
    return " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in d.items())


def anim(ident, path, extra=None):
    """An animation of a catalogued sprite sheet, its anchor on the object's position."""
    w, h, cols, rows, ax, ay = CAT[path]
    a = {"id": ident, "src": IMG + path, "cols": cols, "rows": rows,
         "align.ax": -ax, "align.ay": -ay}
    a.update(extra or {})
    return "<animation %s/>" % attrs(a)


def read_table():
    rows = []
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            c = line.rstrip("\n").split("\t")
            c += [""] * (24 - len(c))
            services = {}
            for item in filter(None, c[2].split(",")):
                k, lv = item.split(":")
                services[k] = int(lv)
            rows.append({"n": int(c[0]), "floor": c[1], "services": services,
                         "templates": TEMPLATES if c[3] == "all" else c[3].split(),
                         "time": int(c[4]), "goal": int(c[5]), "expert": int(c[6]),
                         "master": int(c[7]), "spawn.min": int(c[8]), "spawn.dt": int(c[9]),
                         "start": int(c[10]), "min": int(c[11]), "max": int(c[12]),
                         "upgrades": c[13], "b1": c[14], "q": c[15], "a1": c[16], "d": c[17],
                         "N": c[18], "music": c[19], "hint": c[20],
                         "name_en": c[21], "name_ru": c[22],
                         # the pace (ms a click) the goal is set for; 3 s where none is given
                         "goal.pace": int(c[23]) if c[23] else 3000})
    return rows


# The kinds every club owns at level 1 from the start; every other kind starts at 0 (not owned)
# and is handed over as a present when a level offers its level 1.
STARTING = gl.starting_kinds()
# The highest level of each kind a level offers: the shop sells UPGRADE_STEPS steps, and every
# step of this table is offered by some level (the bench and the fountain stop at their second
# look, the lounge sofas and the lit fountain are never sold).
MAX_LEVEL = {"bar": 5, "cafe": 5, "ahockey": 4, "rent": 4, "mgolf": 7, "darts": 7, "concert": 3,
             "line": 3, "cashdesk": 4, "clubsign": 3, "woofer": 3, "xobject": 3, "xobject1": 2,
             "xobject2": 2, "present-pane": 4}
UPGRADE_STEPS = 51
# The last level the upgrade shop opens before (the ship's levels have none).
LAST_SHOP = 54
BASIC, MOUNTAIN = range(1, 47), range(47, 55)


def offers(row):
    out = []
    for item in row["upgrades"].replace(",", " ").split():
        k, v = item.split(":")
        out.append((k, int(v)))
    return out
