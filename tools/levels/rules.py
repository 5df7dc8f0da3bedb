"""The level table's own rules and the game's ranges, checked before anything is written."""

import os
import re

from tools.levels import floor_layout as fl
from tools.levels.table import (
    BASIC, GRID_H, GRID_W, KILL, LAST_SHOP, MAX_LEVEL, MOUNTAIN, OUT, ROOT, STARTING, UPGRADE_STEPS, WISHABLE,
    SPAWN, offers)
from tools.levels.layout import BLOCKED, layout_of, pieces_at_usual
from tools.levels.level_files import element


def check_table(rows):
    """The table's rules: every service stands at the level a player owns when every offer of the
    earlier levels was taken; a level offers one step at most, and only a level a shop follows
    (the shop sells one step a night, before levels 2 to LAST_SHOP: so the player owns every step
    offered before a level, as the data check's shop plays it); offers only raise a kind, up to
    its highest level, and every kind reaches its highest level; the offers total UPGRADE_STEPS steps; the wish counts fit the services;
    names in both languages."""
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
        steps_offered = sum(v - owned.get(k, 0) for k, v in offers(r))
        if steps_offered > 1 or (steps_offered and n >= LAST_SHOP):
            problems.append("level %d: offers %d steps, but the shop after it sells %s" %
                            (n, steps_offered, "one" if n < LAST_SHOP else "none"))
        for k, v in offers(r):
            if k not in MAX_LEVEL or v > MAX_LEVEL[k] or v <= owned.get(k, 0):
                problems.append("level %d: offer %s:%d raises nothing" % (n, k, v))
                continue
            steps += v - owned.get(k, 0)
            owned[k] = v
    if steps != UPGRADE_STEPS:
        problems.append("the offers total %d steps, not %d" % (steps, UPGRADE_STEPS))
    # A step the table has but no level offers could never be bought: the shop's count of all
    # upgrades and its trophy would then count a step out of reach.
    for k, top in sorted(MAX_LEVEL.items()):
        if owned.get(k, 0) < top:
            problems.append("%s stops at level %d, but the table has it up to %d" % (k, owned.get(k, 0), top))
    problems += check_curve(rows)
    problems += check_hints(rows)
    return problems


def check_floors(rows):
    """The floors' faults (floor_layout.py): a piece without its lane, a picture hiding another."""
    problems = []
    for r in rows:
        place = layout_of(r)
        pieces = [(p[0], p[1], p[2], place[p[0]]) for p in pieces_at_usual(r)]
        problems += fl.problems(r["n"], pieces, GRID_W, GRID_H, BLOCKED, SPAWN, KILL)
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
    the next over all the levels, goal paces that only tighten, and mountain and ship levels harder than the basic ones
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
    # The goal's pace forgives the first nights and tightens to one click every 3 s, never
    # easing again.
    for n in sorted(by):
        if not 2000 <= by[n]["goal.pace"] <= 10000:
            problems.append("level %d's goal pace %d ms is outside 2000 to 10000" % (n, by[n]["goal.pace"]))
        if n > 1 and by[n]["goal.pace"] > by[n - 1]["goal.pace"]:
            problems.append("level %d's goal pace is slower than level %d's" % (n, n - 1))
    last_basic = by[max(BASIC)]
    for n in list(MOUNTAIN) + [55, 56, 57]:
        r = by[n]
        if r["goal"] < last_basic["goal"] or r["spawn.min"] > last_basic["spawn.min"]:
            problems.append("level %d is not harder than the last basic level" % n)
    return problems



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
