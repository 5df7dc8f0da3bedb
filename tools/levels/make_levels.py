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
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import footprints as fp  # noqa: E402

TABLE = os.path.join(ROOT, "tools", "levels", "levels.tsv")
OUT = os.path.join(ROOT, "data", "screen", "game")
GRID_W, GRID_H = 20, 18
TEMPLATES = ["M1", "M2", "M3", "M4", "W1", "W2", "W3", "W4"]
IMG = "images/"

# Where each kind stands on the 20 x 18 floor (origin cell: column, row). One layout for every
# level, so a player finds the services where they were.
PLACE = {
    "line": (12, 0), "cashdesk": (1, 2), "guard": (11, 2), "clubsign": (18, 2),
    "bar": (17, 7), "cafe": (8, 11), "ahockey": (12, 4), "rent": (1, 6), "machine": (5, 5),
    "rentexit": (1, 3), "mgolf": (0, 11), "concert": (8, 15), "darts": (14, 15),
    "woofer": (7, 14), "woofer-right": (14, 14), "xobject": (10, 2), "xobject1": (5, 1),
    "xobject2": (16, 12),
}
SPAWN, KILL, TIPSBOY = (19, 1), (0, 0), (16, 5)
ELEMENT = {"line": "line", "cashdesk": "cashdesk", "guard": "guard", "bar": "bar", "cafe": "cafe",
           "ahockey": "ahockey", "rent": "rent", "mgolf": "mgolf", "concert": "concert",
           "darts": "darts"}
WISHABLE = ["bar", "cafe", "ahockey", "rent", "mgolf", "concert", "darts"]
# price, joy and time of one service by kind (the level adds to the price)
SERVICE = {"bar": (30, 1.0, 5.0, 10), "cafe": (40, 1.0, 6.0, 10), "ahockey": (50, 1.0, 7.0, 15),
           "rent": (60, 1.0, 8.0, 15), "rentexit": (60, 1.0, 1.5, 15), "mgolf": (60, 1.0, 8.0, 10),
           "darts": (50, 1.0, 6.0, 10), "concert": (70, 1.0, 9.0, 20), "line": (0, 0.0, 1.0, 0),
           "cashdesk": (0, 0.0, 1.0, 0), "guard": (0, 0.0, 1.0, 0)}
CLUBSIGN = {1: (5, 0.5), 2: (10, 0.75), 3: (15, 1.0)}
WOOFER_JOY = {1: 0.25, 2: 0.5, 3: 0.75}
# the client's pose at a kind's points: (picture pose, facing) by point letter
POSE = {"bar": lambda L: ("bar", "RU"), "cafe": None, "ahockey": lambda L: (
    "ahockey", "RU" if L in "AC" else "LD"), "rent": lambda L: ("W", "LU"),
    "machine": lambda L: ("use", "LU"), "rentexit": lambda L: ("hold", "LU"),
    "mgolf": lambda L: ("mgolf", "LU"), "darts": lambda L: ("darts", "LU"),
    "concert": lambda L: ("dance", "LU"), "line": lambda L: ("W", "")}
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
            c += [""] * (21 - len(c))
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
                         "N": c[18], "music": c[19], "hint": c[20]})
    return rows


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
        folder = "decor" if kind not in SERVICE else "services/" + kind
        for lv in levels:
            pic = "%s/%s-%d.png" % (folder, kind, lv)
            if pic not in CAT:
                continue
            d = dict(fp.masks_keys(kind, lv))
            if kind in SERVICE:
                cost, joy, t, step = SERVICE[kind]
                d.update({"service.cost": cost + step * (lv - 1), "service.joy": joy,
                          "service.time": t})
            elif kind == "clubsign":
                d.update({"service.cost": CLUBSIGN[lv][0], "service.joy": CLUBSIGN[lv][1]})
            elif kind.startswith("woofer"):
                d.update({"service.joy": WOOFER_JOY[lv]})
            out.append("<ref.%s-%d %s>" % (kind, lv, attrs(d)))
            out.append("  " + anim("pic", pic, {"frame": 0}))
            glow = "%s/%s-%d-glow.png" % (folder, kind, lv)
            if glow in CAT:
                out.append("  <stateimage %s/>" % attrs({
                    "id": "glow", "src": IMG + glow, "cols": 2, "states": 2,
                    "align.ax": -CAT[glow][4], "align.ay": -CAT[glow][5]}))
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
        tips = {"M": "0.1", "W": "0.12"}.get(who[0], "0.0")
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
    wills = " ".join(WISHABLE + ["pay"])
    out.append('<ref.baloon class="listbutton" wills.template="%s">' % wills)
    out.append('  <rect id="bubble" ax="-26" ay="-96" aw="52" ah="40" fill="0xFFFFFFFF" border="0xFF4A6070"/>')
    out.append('  <animation id="wills.animation" ax="-20" ay="-92" src="images/services/rent/wish-items.png" cols="5" frame="0"/>')
    out.append("</ref.baloon>")
    out.append('<ref.rent-baloon class="listbutton">')
    out.append('  <rect id="bubble" ax="-26" ay="-96" aw="52" ah="48" fill="0xFFFFFFFF" border="0xFF4A6070"/>')
    out.append('  ' + anim("rent-wills.animation", "services/rent/wish-items.png", {"ax": 0, "ay": -60}))
    out.append('  <slider id="item-waiting" ax="-22" ay="-52" src="images/services/rent/timebar.png" cols="2" value="1.0"/>')
    out.append("</ref.rent-baloon>")
    out.append('<ref.bar-drink class="listbutton">')
    out.append('  <rect id="bubble" ax="-26" ay="-96" aw="52" ah="48" fill="0xFFFFFFFF" border="0xFF4A6070"/>')
    out.append('  ' + anim("drink-wills.animation", "services/bar/glass.png", {"ax": 0, "ay": -60, "frame": 1}))
    out.append('  <slider id="cocktail-waiting" ax="-22" ay="-52" src="images/services/bar/timebar.png" cols="2" value="1.0"/>')
    out.append("</ref.bar-drink>")
    out.append('<ref.click-anim class="list"><rect id="flash" ax="-28" ay="-100" aw="56" ah="48" border="0xFFFFC83C"/></ref.click-anim>')
    out.append('<ref.effect-2s class="particles"/>')
    out.append('<ref.effect-1s class="list"/>')
    out.append('<ref.joy-sign class="string" ay="-110" font="joy_positive"/>')
    out.append('<ref.fly-sign class="list"><string id="text" ay="-110" font="sign"/></ref.fly-sign>')
    for bill, colour in (("cash", "0xFF3FA35A"), ("tips", "0xFFF2B632")):
        out.append('<ref.%s class="listbutton" killtime="4000"><rect id="bill" aw="40" ah="22" fill="%s" border="0xFF2B5D3A"/></ref.%s>' % (bill, colour, bill))
        out.append('<ref.%s-sign class="list"><int id="value" font="sign"/></ref.%s-sign>' % (bill, bill))
    out.append('<ref.hud class="hud">')
    out.append('  <rect id="hud.bg" ax="0" ay="0" aw="1024" ah="92" fill="0xE6FFF5DC" border="0xFF2A9D8F"/>')
    out.append('  <string id="score.label" ax="560" ay="14" font="hud-label" value="$"/>')
    out.append('  <int id="score.value" ax="590" ay="10" font="hud-score"/>')
    out.append('  <int id="goal.value" ax="360" ay="10" font="hud-score"/>')
    out.append('  <localestring id="goal.label" ax="360" ay="52" font="hud-label" value="hud.goal"/>')
    out.append('  <list id="goal-blinker-complete" visible="false"><rect ax="350" ay="6" aw="150" ah="80" border="0xFF3FA35A"/></list>')
    out.append('  <list id="goal-blinker-silver" visible="false"><rect ax="350" ay="6" aw="150" ah="80" border="0xFFB0B8C0"/></list>')
    out.append('  <list id="goal-blinker-gold" visible="false"><rect ax="350" ay="6" aw="150" ah="80" border="0xFFF2B632"/></list>')
    out.append('  <slider id="progress.bar" ax="40" ay="60" src="images/services/bar/timebar.png" cols="2" value="0.0"/>')
    out.append('  <int id="progress.tips" ax="140" ay="52" font="hud-label"/>')
    out.append('  <list id="chain"><string id="gained" ax="40" ay="20" font="hud-label" value="+" visible="false"/><string id="failed" ax="40" ay="20" font="hud-label" value="x" visible="false"/></list>')
    out.append('  <rect id="clock" ax="900" ay="8" aw="76" ah="76" fill="0xFFFFFFFF" border="0xFF2A9D8F"/>')
    out.append('  <rect id="arrow" ax="936" ay="14" aw="4" ah="32" fill="0xFFE76F51"/>')
    out.append('  <list id="swap" ax="1187" ay="110"><rect id="swap.bg" aw="72" ah="40" fill="0xFFFFFFFF" border="0xFF6D4C9F"/>' + anim("swap.anim", "services/cashdesk/present-gift.png") + '</list>')
    out.append("</ref.hud>")
    out.append('<ref.hud-sign class="list" ax="512" ay="-100"><localestring id="text" font="hud-score" value="hud.sign1"/></ref.hud-sign>')
    out.append('<ref.trail_fx class="particles"/>')
    for i in (1, 2, 3):
        out.append('<ref.gear-alarm%d class="list"/>' % i)
    out.append('<ref.play-sign class="list" ax="-400" ay="300"><localestring id="text" font="hud-score" value="map.level.name"/></ref.play-sign>')
    out.append('<ref.stagelight class="list">%s</ref.stagelight>' % anim("truss", "services/concert/stagelight.png", {"ax": 272, "ay": 0, "frame": 1}))
    out.append('<ref.tree class="service" name="tree" level="1" ax="3" ay="14" %s/>' % attrs(fp.masks_keys("tree", 1)))
    out.append('<ref.tree-1 class="service">%s</ref.tree-1>' % anim("pic", "decor/tree-1.png", {"frame": 0}))
    for i, s in enumerate("ABC"):
        out.append('<ref.tree-1-%s><animation id="pic" frame="%d"/></ref.tree-1-%s>' % (s, i, s))
    return "\n".join(out) + "\n"


def sound_params():
    params = {}
    with open(os.path.join(ROOT, "tools", "audio", "sounds.txt"), encoding="utf-8") as f:
        for line in f:
            p = line.split()
            if len(p) >= 2 and (p[0].startswith("sound.") or p[0].startswith("music.")):
                params[p[0]] = p[1]
    return params


def element(kind, level, extra=None):
    name = "machine" if kind == "machine" else kind
    tag = ELEMENT.get(kind, "service")
    c, r = PLACE[kind]
    d = {"id": name, "name": name, "ax": c, "ay": r}
    d.update(fp.masks_keys(kind, level))
    d.update(extra or {})
    return "  <%s %s/>" % (tag, attrs(d))


def level_file(row):
    n = row["n"]
    s = row["services"]
    wish = [k for k in WISHABLE if k in s]
    p = {"services": " ".join(wish), "min.client.service.count": row["min"],
         "max.client.service.count": row["max"], "clientsAtStart": row["start"],
         "level.time": row["time"], "level.goal": row["goal"], "level.expert": row["expert"],
         "level.master": row["master"], "level.name": "map.level.%d" % n,
         "progression.clicks.b1": row["b1"], "progression.clicks.q": row["q"],
         "progression.tips.a1": row["a1"], "progression.tips.d": row["d"],
         "progression.length": row["N"], "progression.overtips": "1.0",
         "score.increment.ms": 1000, "upgrades": row["upgrades"].replace(",", " ")}
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Level %d, made by tools/levels/make_levels.py from tools/levels/levels.tsv; do not edit. -->" % n,
           '<include path="screen/game/common/club.xml"/>',
           '<include path="screen/game/common/services.xml"/>',
           "<param %s/>" % attrs(p)]
    sounds = sound_params()
    music = {k: v for k, v in sounds.items() if k.startswith("music.game.")}
    out.append("<param %s/>" % attrs({k: v for k, v in sounds.items() if k.startswith("sound.")}))
    out.append("<param %s/>" % attrs(music))
    if "rent" in s:
        lv = s["rent"]
        out.append('<ref.exit class="service" %s/>' % attrs(dict(
            {"name": "rent", "ax": PLACE["rentexit"][0], "ay": PLACE["rentexit"][1]},
            **fp.masks_keys("rentexit", lv))))
        out.append('<ref.machine class="service" %s/>' % attrs(dict(
            {"name": "machine", "level": lv, "ax": PLACE["machine"][0], "ay": PLACE["machine"][1]},
            **fp.masks_keys("machine", lv))))
    proj = dict(fp.PROJECTION)
    scene = {"id": "scene", "grid.w": GRID_W, "grid.h": GRID_H, "spawn.x": SPAWN[0],
             "spawn.y": SPAWN[1], "kill.x": KILL[0], "kill.y": KILL[1],
             "spawn.min": row["spawn.min"], "spawn.dt": row["spawn.dt"]}
    scene.update(proj)
    out.append('<image id="floor" src="%sfloor/%s.png" z="-10000"/>' % (IMG, FLOOR[row["floor"]]))
    out.append("<scene %s>" % attrs(scene))
    out.append(element("line", 1 + (n >= 10) + (n >= 25)))
    out.append(element("cashdesk", 1))
    if n >= 51:
        out.append(element("guard", 1, {"level": 1}))
    for kind in ("clubsign", "bar", "cafe", "ahockey", "rent", "mgolf", "concert", "darts",
                 "xobject", "xobject1", "xobject2"):
        if kind in s:
            out.append(element(kind, s[kind]))
    if "woofer" in s:
        out.append(element("woofer", s["woofer"], {"id": "control_woofer", "name": "woofer"}))
        out.append(element("woofer-right", s["woofer"]))
    out.append("</scene>")
    return "\n".join(out) + "\n", p


def locale_files(rows):
    names_en = ["Opening Day", "Pay Here", "Bills Please", "Patience", "Coffee Time",
                "Chains", "The Sign", "Puck Fever", "Swap Shop", "Beach Gear"]
    names_ru = ["День открытия", "Касса", "Счета", "Терпение", "Время кофе",
                "Цепочки", "Вывеска", "Шайба", "Обмен", "Пляжный прокат"]
    en, ru = [], []
    for r in rows:
        n = r["n"]
        kind = "Mountain Club" if 47 <= n <= 54 else "Ship Club" if n >= 55 else "Beach Club"
        kind_ru = "Горный клуб" if 47 <= n <= 54 else "Клуб на корабле" if n >= 55 else "Пляжный клуб"
        en.append(names_en[n - 1] if n <= len(names_en) else "%s, night %d" % (kind, n))
        ru.append(names_ru[n - 1] if n <= len(names_ru) else "%s, вечер %d" % (kind_ru, n))
    files = {}
    for lang, names in (("en", en), ("ru", ru)):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 "<!-- Level names (made by tools/levels/make_levels.py). -->", "<strings>"]
        for i, nm in enumerate(names, 1):
            lines.append('  <string id="map.level.%d" value=%s/>' % (i, quoteattr(nm)))
        lines.append("</strings>")
        files["data/locale/%s/levels.xml" % lang] = "\n".join(lines) + "\n"
    return files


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
