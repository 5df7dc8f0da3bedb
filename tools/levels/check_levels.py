#!/usr/bin/python3
"""Checks club level files: /usr/bin/python3 tools/levels/check_levels.py [level files...]

Without arguments every data/screen/game/level.<n>.xml is checked. Lists every problem found and
exits 1 when there is any: element kinds the game does not register (game/Elements.cpp),
services whose id differs from their name, scene and template values the game cannot run with
("spawn.dt" > 0, "move.t" >= 10, "progression.clicks.b1" > 0, min/max client service counts
against the wishable services), footprints and the tips boy's cell (16, 5) outside the grid,
spawn, kill and cash-desk cells not reachable on the floor, missing includes, pictures that are
missing or not of the size data/images/catalogue.txt gives, sound files missing
(tools/audio/sounds.txt), level names missing from a language."""

import collections
import glob
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import footprints as fp  # noqa: E402

BUILTIN = {"button", "listbutton", "rectbutton", "slider", "checkbox", "image", "list", "string",
           "animation", "int", "timer", "rect", "text", "localestring", "localetext",
           "animatedbutton", "tiles", "tiledbutton", "tiledframe", "animator", "stateimage",
           "progressrect", "editbox", "particles", "radio", "colorstateimage"}
SPECIAL = {"include", "replacement", "res", "param"}
DECOR_NAMES = {"line", "guard", "service", "cashdesk"}
TIPSBOY = (16, 5)


def registered():
    names = set()
    path = os.path.join(ROOT, "game", "Elements.cpp")
    if os.path.exists(path):
        names |= set(re.findall(r'add<[^>]*>\("([^"]+)"\)', open(path, encoding="utf-8").read()))
    return {n.lower() for n in names} | BUILTIN


def catalogue():
    cat = {}
    for line in open(os.path.join(DATA, "images", "catalogue.txt"), encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        p = line.split("\t")
        cat["images/" + p[0]] = (int(p[1]), int(p[2]), int(p[3]), int(p[4]))
    return cat


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def load(path, problems, seen=None):
    """The file's top-level elements with the included files' in their place."""
    seen = seen or set()
    text = open(path, encoding="utf-8").read()
    try:
        root = ET.fromstring("<root>" + re.sub(r"<\?xml[^>]*\?>", "", text) + "</root>")
    except ET.ParseError as e:
        problems.append("%s: not well-formed: %s" % (path, e))
        return []
    out = []
    for el in root:
        if el.tag.lower() == "include":
            inc = os.path.join(DATA, el.get("path", ""))
            if not os.path.exists(inc):
                problems.append("%s: include %s not found" % (path, el.get("path")))
            elif inc not in seen:
                seen.add(inc)
                out += load(inc, problems, seen)
        else:
            out.append(el)
    return out


def reachable(grid, start, targets):
    w, h = len(grid[0]), len(grid)
    seen = {start}
    todo = collections.deque([start])
    while todo:
        c, r = todo.popleft()
        for dc, dr in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            n = (c + dc, r + dr)
            if 0 <= n[0] < w and 0 <= n[1] < h and n not in seen and not grid[n[1]][n[0]]:
                seen.add(n)
                todo.append(n)
    missing = []
    for t in targets:
        near = [(t[0] + dc, t[1] + dr) for dc, dr in ((0, 0), (0, 1), (0, -1), (1, 0), (-1, 0))]
        if not any(p in seen for p in near):
            missing.append(t)
    return missing


def check(path, reg, cat, sounds, locales):
    problems = []
    name = os.path.relpath(path, DATA)
    elements = load(path, problems)
    params, refs = {}, {}
    scene = None
    pictures = set()
    for el in elements:
        tag = el.tag
        if tag.lower() == "param":
            params.update(el.attrib)
        elif tag.startswith("ref."):
            refs[tag[4:].split(".")[0].upper()] = el
        elif tag.lower() == "scene":
            scene = el
        for sub in el.iter():
            if "src" in sub.attrib:
                pictures.add(sub.get("src"))
            kind = (sub.get("class") or sub.tag).lower()
            if sub.tag.startswith("ref.") and not sub.get("class"):
                continue
            if kind.startswith("ref."):
                continue
            if kind not in reg and kind not in SPECIAL and kind != "root":
                if kind.upper() not in refs and sub is not el or kind not in reg:
                    if not (sub.tag.startswith("ref.") and sub is el and not sub.get("class")):
                        problems.append("%s: element kind '%s' is not registered by the game"
                                        % (name, kind))
    for key in ("services", "level.time", "level.goal", "level.expert", "level.master",
                "progression.clicks.b1", "clientsAtStart", "min.client.service.count",
                "max.client.service.count"):
        if key not in params:
            problems.append("%s: parameter %s missing" % (name, key))
    if float(params.get("progression.clicks.b1", "0")) <= 0:
        problems.append("%s: progression.clicks.b1 must be above 0" % name)
    for ref in ["M1", "M2", "M3", "M4", "W1", "W2", "W3", "W4", "cashier", "baloon", "cash",
                "cash-sign", "tips", "tips-sign", "fly-sign", "hud", "joy-sign", "click-anim",
                "effect-2s", "effect-1s", "play-sign", "tree"]:
        if ref.upper() not in refs:
            problems.append("%s: reference definition %s missing" % (name, ref))
    for t in ["M1", "M2", "M3", "M4", "W1", "W2", "W3", "W4", "cashier"]:
        el = refs.get(t)
        if el is not None and int(el.get("move.t", "1000")) < 10:
            problems.append("%s: template %s: move.t below 10" % (name, t))
        for state in ("RU", "LU", "RD", "LD", "W"):
            if (t + "-" + state).upper() not in refs:
                problems.append("%s: reference definition %s-%s missing" % (name, t, state))
    for k, v in params.items():
        if k.startswith("sound.") or k.startswith("music."):
            if not os.path.exists(os.path.join(DATA, v)):
                problems.append("%s: %s names %s, which does not exist" % (name, k, v))
    for k in sounds:
        if k not in params:
            problems.append("%s: sound parameter %s missing" % (name, k))
    for pic in sorted(pictures):
        full = os.path.join(DATA, pic)
        if not os.path.exists(full):
            problems.append("%s: picture %s missing" % (name, pic))
        elif pic in cat:
            size = png_size(full)
            if size != cat[pic][:2]:
                problems.append("%s: picture %s is %s, the catalogue says %s" % (name, pic, size, cat[pic][:2]))
    n = re.search(r"level\.(\d+)\.xml$", path)
    if n:
        for lang, keys in locales.items():
            if "map.level." + n.group(1) not in keys:
                problems.append("%s: locale %s lacks map.level.%s" % (name, lang, n.group(1)))
    if scene is None:
        problems.append("%s: no scene element" % name)
        return problems
    gw, gh = int(scene.get("grid.w", 0)), int(scene.get("grid.h", 0))
    if int(scene.get("spawn.dt", 200)) <= 0:
        problems.append("%s: spawn.dt must be above 0" % name)
    grid = [[False] * gw for _ in range(gh)]
    wishable, cashdesk = [], None
    for s in scene:
        sid, sname = s.get("id"), s.get("name")
        if sid != sname and not (sname == "woofer" and sid == "control_woofer"):
            problems.append("%s: service id '%s' differs from its name '%s'" % (name, sid, sname))
        kind = sname if (sname, 1) in fp.FOOTPRINTS else s.tag
        levels = [lv for (k, lv) in fp.FOOTPRINTS if k == kind] or [1]
        c, r = int(s.get("ax", 0)), int(s.get("ay", 0))
        for lv in levels:  # every level the player may own must fit
            f = fp.FOOTPRINTS.get((kind, lv))
            if f is None:
                continue
            if c < 0 or r < 0 or c + f.w > gw or r + f.h > gh:
                problems.append("%s: %s at level %d lies outside the %dx%d grid" % (name, sname, lv, gw, gh))
                continue
            for i, row in enumerate(f.masks):
                for j, ch in enumerate(row):
                    if ch.isupper():
                        grid[r + i][c + j] = True
        if sname not in DECOR_NAMES and kind in ("bar", "cafe", "ahockey", "rent", "mgolf", "concert", "darts"):
            wishable.append(sname)
        if s.tag == "cashdesk":
            cashdesk = (c + 1, r)
    for el in elements:
        if el.tag.startswith("ref.") and el.tag[4:].upper() in ("MACHINE", "EXIT"):
            kind = "machine" if el.tag[4:].upper() == "MACHINE" else "rentexit"
            c, r = int(el.get("ax", 0)), int(el.get("ay", 0))
            f = fp.FOOTPRINTS[(kind, 4)]
            if c + f.w > gw or r + f.h > gh:
                problems.append("%s: %s lies outside the grid" % (name, kind))
            else:
                for i, row in enumerate(f.masks):
                    for j, ch in enumerate(row):
                        if ch.isupper():
                            grid[r + i][c + j] = True
    listed = params.get("services", "").split()
    for w in listed:
        if w not in wishable:
            problems.append("%s: services lists '%s', which the scene does not hold" % (name, w))
    mn, mx = int(params.get("min.client.service.count", 0)), int(params.get("max.client.service.count", 0))
    if mn > len(listed):
        problems.append("%s: min.client.service.count %d > the %d listed services" % (name, mn, len(listed)))
    if mx < mn:
        problems.append("%s: max.client.service.count below the minimum" % name)
    if not (0 <= TIPSBOY[0] < gw and 0 <= TIPSBOY[1] < gh) or grid[TIPSBOY[1]][TIPSBOY[0]]:
        problems.append("%s: the tips boy's cell %s is outside the grid or occupied" % (name, TIPSBOY))
    spawn = (int(float(scene.get("spawn.x", 0))), int(float(scene.get("spawn.y", 0))))
    kill = (int(float(scene.get("kill.x", 0))), int(float(scene.get("kill.y", 0))))
    for label, cell in (("spawn", spawn), ("kill", kill)):
        if not (0 <= cell[0] < gw and 0 <= cell[1] < gh) or grid[cell[1]][cell[0]]:
            problems.append("%s: the %s cell %s is outside the grid or occupied" % (name, label, cell))
    if cashdesk is None:
        problems.append("%s: no cash desk" % name)
    else:
        for t in reachable(grid, spawn, [kill, cashdesk]):
            problems.append("%s: cell %s cannot be reached from the spawn cell" % (name, t))
    return problems


def main():
    files = sys.argv[1:] or sorted(glob.glob(os.path.join(DATA, "screen", "game", "level.*.xml")))
    reg, cat = registered(), catalogue()
    sounds = [l.split()[0] for l in open(os.path.join(ROOT, "tools", "audio", "sounds.txt"), encoding="utf-8")
              if l.split() and l.split()[0].startswith("sound.")]
    locales = {}
    for lang in ("en", "ru"):
        p = os.path.join(DATA, "locale", lang, "levels.xml")
        locales[lang] = set(re.findall(r'id="([^"]+)"', open(p, encoding="utf-8").read())) if os.path.exists(p) else set()
    problems = []
    for f in files:
        problems += check(os.path.abspath(f), reg, cat, sounds, locales)
    for p in dict.fromkeys(problems):
        print(p)
    print("%d files, %d problems" % (len(files), len(set(problems))))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
