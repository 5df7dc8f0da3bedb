#!/usr/bin/python3
"""Makes the club's level files from the level table.

    /usr/bin/python3 tools/levels/make_levels.py [--check]

Reads tools/levels/levels.tsv (one row a level) and writes data/screen/game/level.<n>.xml and the
shared definitions every level includes: data/screen/game/common/club.xml (client templates,
balloons, bills, signs, the HUD) and data/screen/game/common/services.xml (every service kind at
every level with its states A, B, C). Footprints, anchors and the projection come from
tools/art/footprints.py. With --check the files are compared with what is on disk (exit 1 when
they differ)."""

import os
import re
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import footprints as fp  # noqa: E402
import service_values as sv  # noqa: E402
import floor_layout as fl  # noqa: E402

TABLE = os.path.join(ROOT, "tools", "levels", "levels.tsv")
OUT = os.path.join(ROOT, "data", "screen", "game")
GRID_W, GRID_H = 20, 18
TEMPLATES = ["M1", "M2", "M3", "M4", "W1", "W2", "W3", "W4"]
IMG = "images/"

# Where each kind stands on the 20 x 18 floor (origin cell: column, row). One layout for every
# level, so a player finds the services where they were. The rental's return counter stands
# at the front, apart from the cash desk, the kiosk and the rack (the desk stays out of the
# queue's way: waiting guests hid it and its bills by the entrance). Each level's floor is then
# settled (floor_layout.settle): a piece that would break floor_layout.py's rules there (a lane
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
# their own (kind: level, as a club owns them from the start).
EARLY_DECOR, EARLY_NIGHTS = {"xobject": 1, "xobject1": 1}, range(1, 10)


def place_of(n):
    """Where the pieces of level n stand before the floor is settled."""
    p = dict(PLACE)
    p.update(MOVED.get(n, {}))
    return p


def layout_of(row):
    """Where the pieces of a level stand: the usual places, with the pieces that would break the
    floor's rules (floor_layout.py) moved to the nearest cells that keep them."""
    n = row["n"]
    place = place_of(n)
    place.update(fl.settle(fl.level_pieces(n, pieces_of(row), place, line_level(n)), GRID_W, GRID_H, BLOCKED,
                          SPAWN, KILL))
    return place


def pieces_of(row):
    """The kinds a level's floor holds with their levels: the table's, and the early decor."""
    s = dict(row["services"])
    if row["n"] in EARLY_NIGHTS:
        for k, lv in EARLY_DECOR.items():
            s.setdefault(k, lv)
    return s


def line_level(n):
    return 1 + (n >= 10) + (n >= 25)
SPAWN, KILL, TIPSBOY = (19, 1), (0, 0), (16, 5)
# The cells the guests need free: where they come in and go out, and the tips boy's corner.
BLOCKED = frozenset((SPAWN, KILL, TIPSBOY))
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
            c += [""] * (23 - len(c))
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
                         "name_en": c[21], "name_ru": c[22]})
    return rows


# The kinds every club owns at level 1 from the start; every other kind starts at 0 (not owned)
# and is handed over as a present when a level offers its level 1.
STARTING = {"cashdesk", "bar", "line", "xobject", "xobject1", "xobject2", "ahockey", "cafe"}
MAX_LEVEL = {"bar": 5, "cafe": 5, "ahockey": 4, "rent": 4, "mgolf": 7, "darts": 7, "concert": 3,
             "line": 3, "cashdesk": 4, "clubsign": 3, "woofer": 3, "xobject": 3, "xobject1": 3,
             "xobject2": 3, "present-pane": 4}
UPGRADE_STEPS = 51
BASIC, MOUNTAIN = range(1, 47), range(47, 55)


def offers(row):
    out = []
    for item in row["upgrades"].replace(",", " ").split():
        k, v = item.split(":")
        out.append((k, int(v)))
    return out


def check_table(rows):
    """The table's rules: every service stands at the level a player owns when every offer of the
    earlier levels was taken; offers only raise a kind, up to its highest level; the offers total
    UPGRADE_STEPS steps; the wish counts fit the services; names in both languages."""
    problems = []
    owned = {k: 1 for k in STARTING}
    steps = 0
    for r in rows:
        n = r["n"]
        for k, lv in r["services"].items():
            if owned.get(k, 0) != lv:
                problems.append("level %d: %s at level %d, but a player owns level %d" % (n, k, lv, owned.get(k, 0)))
        wish = [k for k in WISHABLE if k in r["services"]]
        if not (1 <= r["min"] <= r["max"] <= len(wish)):
            problems.append("level %d: wish counts %d..%d do not fit the %d services" % (n, r["min"], r["max"], len(wish)))
        if not (r["goal"] < r["expert"] < r["master"]):
            problems.append("level %d: goal < expert < master must hold" % n)
        if not r["name_en"] or not r["name_ru"]:
            problems.append("level %d: a name is missing" % n)
        for k, v in offers(r):
            if k not in MAX_LEVEL or v > MAX_LEVEL[k] or v <= owned.get(k, 0):
                problems.append("level %d: offer %s:%d raises nothing" % (n, k, v))
                continue
            steps += v - owned.get(k, 0)
            owned[k] = v
    if steps != UPGRADE_STEPS:
        problems.append("the offers total %d steps, not %d" % (steps, UPGRADE_STEPS))
    problems += check_curve(rows)
    problems += check_hints(rows)
    return problems


def check_floors(rows):
    """The floors' faults (floor_layout.py): a piece without its lane, a picture hiding another."""
    problems = []
    for r in rows:
        problems += fl.problems(r["n"], fl.level_pieces(r["n"], pieces_of(r), layout_of(r), line_level(r["n"])),
                                GRID_W, GRID_H, BLOCKED, SPAWN, KILL)
    return problems


def check_hints(rows):
    """Every hint the table names has its trigger in the statistics definitions and its text in
    both languages."""
    stats = open(os.path.join(OUT, "trophy.xml"), encoding="utf-8").read()
    texts = {lang: open(os.path.join(ROOT, "data", "locale", lang, "hints.xml"), encoding="utf-8").read()
             for lang in ("en", "ru")}
    problems = []
    for r in rows:
        for name in r["hint"].split():
            if not re.search(r'<trigger name="%s" ' % re.escape(name), stats):
                problems.append("level %d: hint %s has no trigger" % (r["n"], name))
            for lang, text in texts.items():
                if '<string id="%s" ' % name not in text:
                    problems.append("level %d: hint %s has no %s text" % (r["n"], name, lang))
    return problems


def check_curve(rows):
    """The game's curve: one or two new kinds a level, goals that never fall from one level to
    the next over all the levels, and mountain and ship levels harder than the basic ones
    (clients arrive faster; calibrate.py asks a larger share of what a paced player earns)."""
    problems = []
    seen = set()
    for r in rows:
        new = [k for k in r["services"] if k not in seen]
        seen |= set(r["services"])
        if r["n"] > 1 and len(new) > 2:
            problems.append("level %d brings %d new kinds at once" % (r["n"], len(new)))
    by = {r["n"]: r for r in rows}
    for n in sorted(by)[1:]:
        if by[n]["goal"] < by[n - 1]["goal"]:
            problems.append("level %d's goal is below level %d's" % (n, n - 1))
    last_basic = by[max(BASIC)]
    for n in list(MOUNTAIN) + [55, 56, 57]:
        r = by[n]
        if r["goal"] < last_basic["goal"] or r["spawn.min"] > last_basic["spawn.min"]:
            problems.append("level %d is not harder than the last basic level" % n)
    return problems


def placed(ident, path, cell, up=0, extra=None):
    """A catalogued picture of a service's part standing on a footprint cell, `up` px above it."""
    d = {"ax": cell[0], "ay": cell[1]}
    d.update(extra or {})
    a = anim(ident, path, d)
    return a.replace('align.ay="%d"' % -CAT[path][5], 'align.ay="%d"' % (-CAT[path][5] - up))


COCKTAILS_FROM = 3   # the bar mixes cocktails from this level on
STYLES = ("pop", "rock", "country")


def service_parts(kind, lv):
    """The parts the game shows on a service: glasses, plates, dart boards, the drink machine,
    the concert's style pictures."""
    f = fp.FOOTPRINTS[kind, lv]
    letters = sorted({ch.upper() for row in f.masks for ch in row if "A" <= ch.upper() <= "W"})
    out = []
    if kind == "bar":
        for k in range(1, len(letters) + 1):
            out.append(placed("glass%d" % k, "services/bar/glass.png", (1, k - 1), fp.BAR_COUNTER_Z,
                              {"frame": 0, "visible": "false"}))
        if lv >= COCKTAILS_FROM:
            out.append(drink_machine(lv, f.h))
    elif kind == "cafe":
        for i in range(len(letters) // 2):
            out.append(placed("food%d" % (i + 1), "services/cafe/food.png", (2 * i + 1, 1), fp.CAFE_TABLE_Z,
                              {"frame": i % 4, "visible": "false"}))
    elif kind == "darts":
        n = sum(1 for ch in f.masks[0] if ch.isalpha())
        for k in range(1, (n + 1) // 2 + 1):
            out.append(placed("dart%d" % k, "services/darts/dart.png", (2 * k - 2, 2), 60, {"visible": "false"}))
    elif kind == "concert":
        for s in STYLES:
            out.append(anim("stage-" + s, "services/concert/stage-%s-%d.png" % (s, lv), {"visible": "false"}))
            for i in (1, 2, 3):
                out.append(anim("anim-%s%d" % (s, i), "services/concert/anim-%s%d-%d.png" % (s, i, lv),
                                {"time": 600, "visible": "false"}))
    return out


def drink_machine(lv, h):
    """The bar's drink machine: its picture on the counter, the pane of the four cocktails (a
    radio group raising 1 when one is picked, each entry with its shaker slider) and the button
    that shows a ready drink next to its row."""
    # Every layer gets its z: the pane's background under the four entries, each entry's
    # cocktail over its pick area and its shaker over the cocktail.
    entries = []
    for k in range(4):
        entries.append(
            '<list id="drink%d" ax="11" ay="%d">%s</list>' % (k + 1, 11 + 48 * k, layered(
                '<checkbox id="pick%d" aw="48" ah="48"/>' % (k + 1),
                '<animation id="cocktail%d" src="images/services/bar/cocktails.png" cols="4" rows="2" frame="%d"/>' % (k + 1, k),
                '<slider id="shaker" ay="40" src="images/services/bar/timebar.png" cols="2" value="0.0" visible="false"/>')))
    pane = layered('<image id="prep-bg" src="images/services/bar/prep-drinks.png"/>', *entries)
    machine = anim("machine", "services/bar/drinks.png", {"frame": 0}).replace(
        'align.ay="-66"', 'align.ay="%d"' % (-66 - fp.BAR_COUNTER_Z))
    return ('<drinks id="drinks" ax="1" ay="%d" prepare-time="%d" wish-percent="30" coctail-cost="%d" '
            'waiting-time="20000">%s</drinks>' % (max(0, h - 2), sv.value("bar", lv, "prepare"), 40 + 10 * lv, layered(
                machine,
                '<radio id="prep-drinks" eventid="1" ax="40" ay="-300">%s</radio>' % pane,
                '<listbutton id="cocktail-ready" ax="114" ay="-300" visible="false">'
                '<stateimage id="ready-look" src="images/services/bar/cocktail-ready.png" cols="2" states="2"/></listbutton>')))


# Where a standing client's wish balloon floats, from the client's feet: beside and above the
# head (people are 112 px tall, their feet 104 px below the picture's top; the bubble is 66 high
# with its tail at the lower left).
BALLOON_AT = (6, -170)


def service_defs():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Made by tools/levels/make_levels.py from tools/art/footprints.py; do not edit.",
           "     Every service kind at every level (name-level) and its states A idle, B serving,",
           "     C full (name-level-state): footprint, prices and picture. -->"]
    kinds = {}
    for (kind, lv) in sorted(fp.FOOTPRINTS):
        kinds.setdefault(kind, []).append(lv)
    for kind, levels in kinds.items():
        if kind == "tree":
            continue
        for lv in levels:
            folder = "services/" + kind if "services/%s/%s-%d.png" % (kind, kind, lv) in CAT else "decor"
            pic = "%s/%s-%d.png" % (folder, kind, lv)
            if pic not in CAT:
                continue
            d = dict(fp.masks_keys(kind, lv))
            d.update({"balloon.x": BALLOON_AT[0], "balloon.y": BALLOON_AT[1]})
            # The values a kind plays with at this level (the speakers' pieces share theirs).
            d.update(sv.attributes("woofer" if kind.startswith("woofer") else kind, lv))
            out.append("<ref.%s-%d %s>" % (kind, lv, attrs(d)))
            out.append("  " + anim("pic", pic, {"frame": 0}))
            glow = "%s/%s-%d-glow.png" % (folder, kind, lv)
            if glow in CAT:
                out.append("  <stateimage %s/>" % attrs({
                    "id": "glow", "src": IMG + glow, "cols": 2, "states": 2,
                    "align.ax": -CAT[glow][4], "align.ay": -CAT[glow][5]}))
            out += ["  " + part for part in service_parts(kind, lv)]
            out.append("</ref.%s-%d>" % (kind, lv))
            for i, state in enumerate("ABC"):
                out.append('<ref.%s-%d-%s><animation id="pic" frame="%d"/></ref.%s-%d-%s>'
                           % (kind, lv, state, i, kind, lv, state))
    return "\n".join(out) + "\n"


def pose_letters():
    letters = {}
    for (kind, lv), f in fp.FOOTPRINTS.items():
        for row in f.masks:
            for ch in row:
                if "A" <= ch.upper() <= "W":
                    letters.setdefault(kind, set()).add(ch.upper())
    return letters


def club_defs():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Made by tools/levels/make_levels.py; do not edit. The club's shared definitions:",
           "     client templates with their walks and poses, the cashier and the tips boy,",
           "     balloons, bills, signs, effects and the HUD. -->"]
    letters = pose_letters()
    for who in TEMPLATES + ["cashier", "tipsboy"]:
        tips = str(sv.TIPS_RATE.get(who, 0.0))
        patience = {"1": "3.0", "2": "3.5", "3": "2.5", "4": "4.0"}.get(who[-1], "3.0")
        out.append("<ref.%s %s/>" % (who, attrs({
            "class": "client", "name": who, "tips": tips, "joy": "0.2", "patience": patience,
            "time": 6400, "cols": 8, "move.t": 350})))
        for d in ("RU", "LU", "RD", "LD"):
            out.append("<ref.%s-%s class=\"list\">%s</ref.%s-%s>" % (
                who, d, anim("body", "people/%s-%s.png" % (who, d), {"time": 800}), who, d))
        out.append("<ref.%s-W class=\"list\">%s</ref.%s-W>" % (
            who, anim("body", "people/%s-W%s.png" % (who, "-RD" if who == "cashier" else ""),
                      {"time": 800}), who))
        if who == "cashier":
            out.append("<ref.cashier-C class=\"list\">%s</ref.cashier-C>" % anim(
                "body", "people/cashier-C-RD.png", {"time": 900}))
        if who not in TEMPLATES:
            continue
        for kind, fn in POSE.items():
            for L in sorted(letters.get(kind, ())):
                if kind == "cafe" or fn is None:
                    pose, face = "cafe", ("LU" if L < "E" else "RU")
                else:
                    pose, face = fn(L)
                path = "people/%s-%s%s.png" % (who, pose, "-" + face if face else "")
                if path not in CAT:
                    path = "people/%s-W.png" % who
                out.append("<ref.%s-%s-%s class=\"list\">%s</ref.%s-%s-%s>" % (
                    who, kind, L, anim("body", path, {"time": 900}), who, kind, L))
    out += shared_parts()
    out.append('<ref.tree class="service" name="tree" level="1" ax="%d" ay="%d" %s/>' % (
        PLACE["tree"][0], PLACE["tree"][1], attrs(fp.masks_keys("tree", 1))))
    out.append('<ref.tree-1 class="service">%s</ref.tree-1>' % anim("pic", "decor/tree-1.png", {"frame": 0}))
    for i, s in enumerate("ABC"):
        out.append('<ref.tree-1-%s><animation id="pic" frame="%d"/></ref.tree-1-%s>' % (s, i, s))
    return "\n".join(out) + "\n"


# The order of the wish pictures in ui/game/balloon-wills.png (one frame a wish).
WILLS = "bar cafe rent rentexit machine mgolf ahockey darts concert pay"
# The rental's items in the order of their wish pictures (services/rent/wish-items.png).
RENT_ITEMS = ["surfboard", "snorkel", "beachball", "kite", "skates"]
PRESENTS = ["gift", "flowers", "balloons", "icecream"]
# Where the panes stand on the screen (the scene's own coordinates).
RENT_PANE_AT, PRESENT_PANE_AT = (740, 690), (16, 682)


def picture(ident, path, x=0, y=0, extra=None):
    """A catalogued picture with its anchor on (x, y)."""
    w, h, cols, rows, ax, ay = CAT[path]
    kind = "animation" if cols * rows > 1 else "image"
    d = {"id": ident, "src": IMG + path, "ax": x - ax, "ay": y - ay}
    if kind == "animation":
        d.update({"cols": cols, "rows": rows})
    d.update(extra or {})
    return "<%s %s/>" % (kind, attrs(d))


def layered(*parts):
    """Children stacked in the order given: each gets its own z (the first lowest). A list keeps
    children of equal z in no promised order, so parts drawn over one another need it."""
    out = []
    for i, part in enumerate(parts):
        m = re.match(r"<([A-Za-z][\w.-]*)", part)
        head = part[:part.find(">")]
        if m and ' z="' not in head:
            part = part[:m.end()] + ' z="%d"' % i + part[m.end():]
        out.append(part)
    return "".join(out)


def button_look(ident, path, extra=None):
    """A state picture: the catalogued sheet's frames are the button's looks."""
    w, h, cols, rows, ax, ay = CAT[path]
    d = {"id": ident, "src": IMG + path, "cols": cols, "rows": rows, "states": min(4, cols * rows)}
    d.update(extra or {})
    return "<stateimage %s/>" % attrs(d)


def shared_parts():
    """Balloons, bills, signs, effects, the HUD, the panes and the markers every level shares."""
    out = []
    balloon = button_look("bubble", "ui/game/balloon.png")
    # A click on the wish balloon raises 1 to the scene (the client is selected, or pays); on the
    # rental's and the cocktail's balloons 2 to the service the client stands at.
    out.append('<ref.baloon class="listbutton" eventid="1" ax="0" ay="-66" wills.template="%s">%s</ref.baloon>' % (
        WILLS, layered(balloon, picture("wills.animation", "ui/game/balloon-wills.png", extra={"frame": 0}))))
    out.append('<ref.rent-baloon class="listbutton" eventid="2" ax="0" ay="-66">%s</ref.rent-baloon>' % layered(
        balloon, picture("rent-wills.animation", "services/rent/wish-items.png", 34, 46, {"frame": 0}),
        '<slider id="item-waiting" ax="-8" ay="60" src="images/services/rent/timebar.png" cols="2" value="1.0"/>'))
    out.append('<ref.bar-drink class="listbutton" eventid="2" ax="0" ay="-66">%s</ref.bar-drink>' % layered(
        balloon, '<animation id="drink-wills.animation" ax="10" ay="9" src="images/services/bar/cocktails.png" cols="4" rows="2" frame="0"/>',
        '<slider id="cocktail-waiting" ax="-8" ay="60" src="images/services/bar/timebar.png" cols="2" value="1.0"/>'))
    out.append('<ref.click-anim class="animation" ax="-12" ay="-78" src="images/ui/game/balloon-click.png" cols="4" time="100"/>')
    out.append('<ref.effect-2s class="animation" ax="-32" ay="-72" src="images/ui/game/effect-2s.png" cols="8" time="2000"/>')
    # The HUD's sparkle at a new target: beside the target panel, clear of its numbers and of
    # the chain meter below; the HUD runs it once.
    out.append('<ref.effect-1s class="animation" z="30" ax="262" ay="-34" src="images/ui/game/effect-1s.png" cols="8" time="1000"/>')
    out.append('<ref.joy-sign class="string" ay="-110" font="joy_positive"/>')
    out.append('<ref.fly-sign class="list"><string id="text" ay="-110" font="sign"/></ref.fly-sign>')
    out.append('<ref.cash class="listbutton" killtime="4000">%s</ref.cash>' % button_look("bill", "ui/game/bill-cash.png", {"ax": -32, "ay": -24}))
    out.append('<ref.tips class="listbutton" killtime="4000">%s</ref.tips>' % button_look("bill", "ui/game/bill-tips.png", {"ax": -28, "ay": -30}))
    out.append('<ref.cash-sign class="list">%s</ref.cash-sign>' % layered(picture("plate", "ui/game/cash-sign.png"), '<int id="value" ax="-18" ay="-12" font="sign"/>'))
    # The tips' sign floats above its bill, leaving the bill free to click.
    out.append('<ref.tips-sign class="list">%s</ref.tips-sign>' % layered(picture("plate", "ui/game/tips-sign.png", 0, -58), '<int id="value" ax="-18" ay="-70" font="sign"/>'))
    # The HUD: the target panel and the tips chain on the left, the score and the clock on the right.
    hud = [picture("goal.panel", "ui/hud/goal-panel.png", 16, 6),
           '<int id="goal.value" ax="76" ay="16" font="hud-score"/>',
           '<localestring id="goal.label" ax="76" ay="52" font="hud-label" name="hud.goal"/>',
           '<list id="goal-blinker-complete" visible="false">%s</list>' % picture("glow", "ui/hud/goal-blinker-complete.png", 16, 6),
           '<list id="goal-blinker-silver" visible="false">%s</list>' % picture("glow", "ui/hud/goal-blinker-silver.png", 16, 6),
           '<list id="goal-blinker-gold" visible="false">%s</list>' % picture("glow", "ui/hud/goal-blinker-gold.png", 16, 6),
           picture("score.panel", "ui/hud/score-panel.png", 560, 6),
           '<int id="score.value" ax="620" ay="26" font="hud-score"/>',
           '<slider id="progress.bar" ax="16" ay="88" src="images/ui/hud/progress-bar.png" cols="2" value="0.0"/>',
           # The chain meter and its bonus badge say what they are.
           '<localestring id="progress.label" ax="28" ay="102" align.y="0.5" font="hud-label" name="hud.chain"/>',
           picture("tips.plate", "ui/hud/progress-tips.png", 584, 102),
           # The bonus amount centred on its badge right of the badge's coin, so every width
           # stays inside it.
           '<int id="progress.tips" ax="598" ay="102" align.x="0.5" align.y="0.5" font="hud-label"/>',
           '<localestring id="tips.label" ax="584" ay="136" align.x="0.5" align.y="0.5" font="hud-label" name="hud.bonus"/>',
           '<list id="chain">%s</list>' % layered(picture("gained", "ui/hud/chain-gained.png", 640, 102, {"visible": "false"}),
                                                  picture("failed", "ui/hud/chain-failed.png", 640, 102, {"visible": "false"})),
           picture("clock", "ui/hud/clock.png", 958, 58),
           # The hand turns about its alignment point, the clock's centre.
           '<image id="arrow" src="images/ui/hud/arrow.png" ax="958" ay="58" align.ax="-54" align.ay="-54"/>',
           # The pause button under the clock: the play screen opens the pause dialog on 3001.
           '<listbutton id="pause" ax="962" ay="116" eventid="3001">%s</listbutton>' % button_look("pause.look", "ui/hud/pause-button.png"),
           '<listbutton id="swap" ax="1187" ay="110" eventid="1008">%s</listbutton>' % layered(
               button_look("swap.button", "ui/hud/swap-button.png"),
               '<animation id="swap.anim" src="images/ui/hud/swap-anim.png" cols="3" frame="0"/>')]
    out.append('<ref.hud class="hud">\n  %s</ref.hud>' % layered(*[part + "\n  " for part in hud]))
    # The chain's sign goes on the screen over the club (the scene lies at depth 0), named as
    # the HUD finds it to replace it and send it away.
    out.append('<ref.hud-sign class="list" id="hud-sign" ax="512" ay="-100" z="10">%s</ref.hud-sign>' % layered(
        picture("plate", "ui/hud/hud-sign.png"), '<localestring id="text" ax="-150" ay="-14" font="hud-score" name="hud.sign1"/>'))
    out.append('<ref.trail-star class="framedimage" src="images/ui/game/trail-star.png" cols="4"/>')
    out.append('<ref.trail_fx class="particles" z="30" item="trail-star" capacity="40" ttl="600" time="1000" count="40" '
               'v.y="-20" emmitter.w="8" emmitter.h="8" item.fade="1.0 0.0" autokill="false" start="false"/>')
    for i, (x, y) in enumerate(((930, 20), (990, 96), (900, 100)), 1):
        out.append('<ref.gear-alarm%d class="list" z="30">%s</ref.gear-alarm%d>' % (i, picture("gear", "ui/game/gear-alarm%d.png" % i, x, y), i))
    for colour in ("blue", "green"):
        out.append('<ref.sfx_%s class="image" src="images/ui/game/sfx-%s.png"/>' % (colour, colour))
        out.append('<ref.prt-%s class="framedimage" src="images/ui/game/prt-%s.png" cols="3"/>' % (colour, colour))
        out.append('<ref.prt_%s class="particles" item="prt-%s" capacity="30" ttl="400" time="2250" count="60" '
                   'emmitter.w="4" emmitter.h="4" item.fade="1.0 0.0" item.scale="1.0 0.3"/>' % (colour, colour))
    # The lamps hang in front of the truss, their beams crossing one another.
    lights = [anim("stage-light%d" % i, "services/concert/stage-light%d.png" % i, {"ax": x, "ay": y})
              for i, (x, y) in enumerate(((320, 48), (380, 52), (455, 57), (562, 57), (647, 52), (705, 48)), 1)]
    truss = anim("truss", "services/concert/stagelight.png", {"ax": 272, "ay": 0, "frame": 1})
    out.append('<ref.stagelight class="list">%s</ref.stagelight>' % layered(truss, *lights))
    # The cash desk: the present pane of each desk level (buttons raising 1) and the cash machine.
    for lv in range(1, 5):
        items = [picture("pane-bg", "services/cashdesk/present-pane-%d.png" % lv)]
        for i in range(lv):
            items.append('<listbutton id="present-%s" eventid="1" ax="%d" ay="11">%s</listbutton>' % (
                PRESENTS[i], 11 + 52 * i, button_look("look", "services/cashdesk/present-%s.png" % PRESENTS[i])))
        out.append('<ref.present-pane-%d class="list" ax="%d" ay="%d">%s</ref.present-pane-%d>' % (
            lv, PRESENT_PANE_AT[0], PRESENT_PANE_AT[1], layered(*items), lv))
        out.append('<ref.cash-machine-up%d id="cash-machine" class="animation" %s/>' % (lv, attrs({
            "src": "images/services/cashdesk/cash-machine.png", "cols": 2, "align.ax": -20,
            "align.ay": -42 - fp.KIOSK_COUNTER_Z, "frame": 0})))
    # The rental: the item pane of each rental level (a radio group raising 7001).
    for lv in range(1, 5):
        n = fp.RENT_ITEMS[lv - 1]
        items = [picture("pane-bg", "services/rent/pane-%d.png" % n)]
        for i in range(n):
            items.append('<list id="item%d" ax="%d" ay="11">%s</list>' % (
                i + 1, 11 + 48 * i, layered(
                '<checkbox id="pick%d" aw="48" ah="48"/>' % (i + 1),
                picture("itm-img", "services/rent/item-%s.png" % RENT_ITEMS[i], 24, 40, {"frame": 0}),
                picture("item-clicked", "services/rent/picked.png", 24, 24, {"visible": "false"}),
                '<slider id="shaker" ax="-20" ay="50" src="images/services/rent/timebar.png" cols="2" value="0.0" visible="false"/>')))
        out.append('<ref.pane-%d class="radio" eventid="7001" ax="%d" ay="%d">%s</ref.pane-%d>' % (
            lv, RENT_PANE_AT[0], RENT_PANE_AT[1], layered(*items), lv))
    # The air hockey's puck and where its two paths start on each table level.
    out.append('<ref.washer class="image" src="images/services/ahockey/washer.png" align.ax="-10" align.ay="-9" visible="false"/>')
    for lv, starts in fp.PUCK_START.items():
        for side, (x, y) in zip("ru", starts):
            out.append('<ref.washer-anchor-%s%d x="%d" y="%d" z="1"/>' % (side, lv, x, y))
    out.append('<ref.ball class="image" src="images/services/mgolf/ball.png" align.ax="-7" align.ay="-10" visible="false"/>')
    return out


def sound_params():
    params = {}
    with open(os.path.join(ROOT, "tools", "audio", "sounds.txt"), encoding="utf-8") as f:
        for line in f:
            p = line.split()
            if len(p) >= 2 and (p[0].startswith("sound.") or p[0].startswith("music.")):
                params[p[0]] = p[1]
    return params


# The least opacity of a service's picture that takes a click (soft shadows stay out).
HIT_ALPHA = 128


def element(kind, level, place, extra=None):
    name = "machine" if kind == "machine" else kind
    tag = ELEMENT.get(kind, "service")
    c, r = place[kind]
    # No footprint here: the service takes it from its definition at the level the player owns
    # (a footprint given here would keep its extra places when the definition's is smaller).
    # A service takes the pointer on its drawn pictures only, not over its whole rectangle: on a
    # crowded floor the rectangle of a piece in front (a stage) covered the piece behind it.
    d = {"id": name, "name": name, "ax": c, "ay": r, "hit.alpha": HIT_ALPHA}
    d.update(extra or {})
    return "  <%s %s/>" % (tag, attrs(d))


def level_file(row):
    n = row["n"]
    s = pieces_of(row)
    place = layout_of(row)
    wish = [k for k in WISHABLE if k in s]
    p = {"services": " ".join(wish), "min.client.service.count": row["min"],
         "max.client.service.count": row["max"], "clientsAtStart": row["start"],
         "level.time": row["time"], "level.goal": row["goal"], "level.expert": row["expert"],
         "level.master": row["master"], "level.name": "map.level.%d" % n,
         "progression.clicks.b1": row["b1"], "progression.clicks.q": row["q"],
         "progression.tips.a1": row["a1"], "progression.tips.d": row["d"],
         "progression.length": row["N"], "progression.overtips": "1.0",
         "score.increment.ms": 1000, "upgrades": row["upgrades"].replace(",", " ")}
    if row["hint"].split():
        # The hints this level introduces: the play screen arms them, each shows when its
        # thing first happens from this level on.
        p["level.hints"] = " ".join(row["hint"].split())
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Level %d, made by tools/levels/make_levels.py from tools/levels/levels.tsv; do not edit. -->" % n,
           '<include path="screen/game/common/club.xml"/>',
           '<include path="screen/game/common/services.xml"/>',
           "<param %s/>" % attrs(p)]
    sounds = sound_params()
    music = {k: v for k, v in sounds.items() if k.startswith("music.game.")}
    # Every service answers a click of its own (the scene plays "sound.<name>.click"): those
    # without a sound of their kind borrow the nearest one.
    clicks = {"sound.machine.click": sounds["sound.rent.click"], "sound.guard.click": sounds["sound.line.click"],
              "sound.rentexit.click": sounds["sound.rent.click"], "sound.clubsign.click": sounds["sound.line.click"],
              "sound.woofer.click": sounds["sound.concert.click"],
              "sound.woofer-right.click": sounds["sound.concert.click"]}
    for decoration in ("xobject", "xobject1", "xobject2"):
        clicks["sound.%s.click" % decoration] = sounds["sound.btnClick"]
    out.append("<param %s/>" % attrs(dict({k: v for k, v in sounds.items() if k.startswith("sound.")}, **clicks)))
    out.append("<param %s/>" % attrs(music))
    if "rent" in s:
        lv = s["rent"]
        # The exit answers to the rental's name, but its own name picks its first look and
        # footprint (rentexit-<level>), at the rental's level.
        out.append('<ref.exit class="service" %s/>' % attrs(dict(
            {"name": "rentexit", "level": lv, "ax": place["rentexit"][0], "ay": place["rentexit"][1],
             "hit.alpha": HIT_ALPHA},
            **fp.masks_keys("rentexit", lv))))
        out.append('<ref.machine class="service" %s/>' % attrs(dict(
            {"name": "machine", "level": lv, "ax": place["machine"][0], "ay": place["machine"][1],
             "hit.alpha": HIT_ALPHA},
            **fp.masks_keys("machine", lv))))
    # The opening sign: the level's name on its plate (the play screen slides it in).
    out.append('<ref.play-sign class="list" ax="-400" ay="300">%s</ref.play-sign>' % layered(
        picture("plate", "ui/hud/play-sign.png"),
        '<localestring id="text" ax="-200" ay="-30" font="hud-score" name="map.level.%d"/>' % n,
        '<localestring id="goal.label" ax="-200" ay="14" font="hud-label" name="hud.goal"/>',
        '<int id="goal" ax="40" ay="10" font="hud-label" value="%d"/>' % row["goal"]))
    if "mgolf" in s:
        # Where each ball's course starts on the mini golf of this level.
        # (The courses beyond this level's balls start where the largest course has them.)
        starts = fp.BALL_START[s["mgolf"]] + fp.BALL_START[max(fp.BALL_START)][len(fp.BALL_START[s["mgolf"]]):]
        for k, (x, y) in enumerate(starts, 1):
            out.append('<ref.ball-anchor-%d x="%d" y="%d" z="1"/>' % (k, x, y))
    proj = dict(fp.PROJECTION)
    scene = {"id": "scene", "grid.w": GRID_W, "grid.h": GRID_H, "spawn.x": SPAWN[0],
             "spawn.y": SPAWN[1], "kill.x": KILL[0], "kill.y": KILL[1],
             "spawn.min": row["spawn.min"], "spawn.dt": row["spawn.dt"]}
    scene.update(proj)
    out.append('<image id="floor" src="%sfloor/%s.png" z="-10000"/>' % (IMG, FLOOR[row["floor"]]))
    out.append("<scene %s>" % attrs(scene))
    out.append(element("line", line_level(n), place))
    out.append(element("cashdesk", 1, place))
    if n >= 51:
        out.append(element("guard", 1, place, {"level": 1}))
    for kind in ("clubsign", "bar", "cafe", "ahockey", "rent", "mgolf", "concert", "darts",
                 "xobject", "xobject1", "xobject2"):
        if kind in s:
            # Guests of a kind that tips leave a tips bill from the night it starts tipping.
            out.append(element(kind, s[kind], place, {"receiving.tips": "true"} if sv.tips_at(kind, n) else None))
    if "woofer" in s:
        out.append(element("woofer", s["woofer"], place, {"id": "control_woofer", "name": "woofer"}))
        out.append(element("woofer-right", s["woofer"], place))
    out.append("</scene>")
    out.append('<play-sign id="play-sign"/>')
    return "\n".join(out) + "\n", p


# The HUD's texts: the target's label at each grade, the chain meter's and its badge's labels
# and the sign of the n-th chain bonus.
HUD_TEXTS = {
    "en": {"hud.goal": "Goal", "hud.expert": "Expert", "hud.master": "Master",
           "hud.chain": "Chain: no mistakes", "hud.bonus": "chain bonus",
           "hud.sign1": "Chain bonus!", "hud.sign2": "Double chain!", "hud.sign3": "Triple chain!",
           "hud.sign4": "Super chain!", "hud.sign5": "Mega chain!"},
    "ru": {"hud.goal": "Цель", "hud.expert": "Эксперт", "hud.master": "Мастер",
           "hud.chain": "Цепочка без ошибок", "hud.bonus": "бонус цепочки",
           "hud.sign1": "Бонус за цепочку!", "hud.sign2": "Двойная цепочка!", "hud.sign3": "Тройная цепочка!",
           "hud.sign4": "Суперцепочка!", "hud.sign5": "Мегацепочка!"},
}


# A chain's sign is shown with the number of chains completed so far, which may pass the
# progression's length (chains keep completing, each one needing more clicks): the texts go
# up to a count no evening reaches (each chain takes half as many clicks again as the one before).
MAX_CHAIN_SIGN = 15
for _k in range(6, MAX_CHAIN_SIGN + 1):
    HUD_TEXTS["en"]["hud.sign%d" % _k] = "Chain x%d!" % _k
    HUD_TEXTS["ru"]["hud.sign%d" % _k] = "Цепочка x%d!" % _k


def locale_files(rows):
    en = [r["name_en"] for r in rows]
    ru = [r["name_ru"] for r in rows]
    longest = max(int(r["N"]) for r in rows)
    if any("hud.sign%d" % i not in HUD_TEXTS[lang] for lang in HUD_TEXTS for i in range(1, longest)):
        sys.exit("a chain of the table has no hud.sign text")
    files = {}
    for lang, names in (("en", en), ("ru", ru)):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 "<!-- Level names and the HUD's texts (made by tools/levels/make_levels.py). -->", "<strings>"]
        # The names in the opening sign's font; the HUD's labels in its label font, the chain
        # signs in its large one.
        for i, nm in enumerate(names, 1):
            lines.append('  <string id="map.level.%d" value=%s font="hud-score"/>' % (i, quoteattr(nm)))
        for key, text in HUD_TEXTS[lang].items():
            font = "hud-score" if key.startswith("hud.sign") else "hud-label"
            lines.append('  <string id="%s" value=%s font="%s"/>' % (key, quoteattr(text), font))
        lines.append("</strings>")
        files["data/locale/%s/levels.xml" % lang] = "\n".join(lines) + "\n"
    return files


LIMITS = os.path.join(ROOT, "tools", "levels", "limits.tsv")


def read_limits():
    """The ranges of tools/levels/limits.tsv: {element: [(key, lowest, highest)]}; the game
    refuses a level with a figure outside them, so the tool refuses to write one."""
    limits = {}
    with open(LIMITS, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            element, key, lowest, highest = line.rstrip("\n").split("\t")
            limits.setdefault(element, []).append((key, float(lowest), float(highest)))
    return limits


def check_limits(files):
    """Every figure of the written files inside its range: the level's <param>, the services'
    definitions (service.*) and the client templates (class="client")."""
    limits = read_limits()
    problems = []
    tags = {"param": re.compile(r"<param\b[^>]*>"),
            "service": re.compile(r"<ref\.[\w.-]+\b[^>]*\bservice\.cost=[^>]*>"),
            "client": re.compile(r"<ref\.[\w.-]+ class=\"client\"[^>]*>")}
    for path, text in sorted(files.items()):
        for element, pattern in tags.items():
            for tag in pattern.findall(text):
                for key, lowest, highest in limits.get(element, []):
                    m = re.search(r'\s%s="([^"]*)"' % re.escape(key), tag)
                    if not m:
                        continue
                    try:
                        value = float(m.group(1))
                    except ValueError:
                        value = float("nan")
                    if not lowest <= value <= highest:
                        problems.append("%s: %s %s=%s outside %g..%g" % (path, element, key, m.group(1), lowest, highest))
    return problems


def outputs():
    rows = read_table()
    files = {"data/screen/game/common/services.xml": service_defs(),
             "data/screen/game/common/club.xml": club_defs()}
    for r in rows:
        files["data/screen/game/level.%d.xml" % r["n"]] = level_file(r)[0]
    files.update(locale_files(rows))
    return rows, files


def main():
    rows, files = outputs()
    if len(rows) != 57 or [r["n"] for r in rows] != list(range(1, 58)):
        sys.exit("the table must hold the levels 1 to 57 in order")
    problems = check_table(rows) + check_limits(files)
    if problems:
        sys.exit("\n".join(problems))
    # What the settling leaves is shown, not refused: on the crowded late floors (every kind at
    # its largest) some pieces stand side by side without a lane, and a few pictures still meet.
    for p in check_floors(rows):
        print("floor: " + p, file=sys.stderr)
    differ = 0
    for path, text in sorted(files.items()):
        full = os.path.join(ROOT, path)
        if "--check" in sys.argv:
            old = open(full, encoding="utf-8").read() if os.path.exists(full) else None
            if old != text:
                print("differs: " + path)
                differ += 1
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
