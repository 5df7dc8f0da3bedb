"""One level file from one row of the table: its parameters, scene and elements."""

from tools.art import footprints as fp
from tools.art import service_values as sv
from tools.levels.table import (
    ELEMENT, FLOOR, GRID_H, GRID_W, IMG, KILL, SPAWN, WISHABLE, attrs, line_level, pieces_of,
    place_of)
from tools.levels.definitions import layered, picture, sound_params
from tools.levels.layout import layout_of


# The least opacity of a service's picture that takes a click (soft shadows stay out).
HIT_ALPHA = 128
# The opening sign's z in the level's screen, above the club floor (z 0) and its HUD.
SIGN_Z = 100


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
         "level.master": row["master"], "level.goal.pace": row["goal.pace"], "level.name": "map.level.%d" % n,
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
    # Above the floor: the floor's pieces (the bar's raised mixer among them) would hide it.
    out.append('<play-sign id="play-sign" z="%d"/>' % SIGN_Z)
    return "\n".join(out) + "\n", p
