#!/usr/bin/python3
"""Writes data/screen/map/map.xml: the level map with one button per level placed on the pads
of data/images/ui/map/level-positions.txt.

    /usr/bin/python3 -m tools.club.make_map [--positions FILE] [--out DIR] [--check]

(from the repository's root). The tool refuses, naming the levels, a layout whose pads, arrows,
info buttons, panels or gull's flight meet (layout_faults); --positions FILE --out DIR try
another layout."""
import os
import pathlib
import sys

from tools import gencheck

ROOT = pathlib.Path(gencheck.ROOT)
BASIC, LEVELS, ALL = 46, 54, 57


def read_positions(path):
    """{level: (x, y)} of the pads file; refuses a level without a pad."""
    positions = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if line.startswith("#") or not line.strip():
            continue
        n, x, y = (int(v) for v in line.split())
        positions[n] = (x, y)
    missing = [n for n in range(1, ALL + 1) if n not in positions]
    if missing:
        raise SystemExit(f"no pad position for levels {missing}")
    return positions


# A level button is as wide as its pad; its number is drawn on the pad's centre. The arrow to
# the next level stands on the pad's top, pointing down at it.
BUTTON_W, PAD_TOP = 60, 30
NUMBER_HALF_W, NUMBER_HALF_H = 14, 12
ARROW_W, ARROW_H, ARROW_TIP = 44, 56, 2


# The info buttons over the map (x, y, w, h), each beside the picture it explains: the ship's above
# its bow, the mountain's on its summit. No pad, arrow, panel or title may meet one.
INFO_BUTTONS = {"map.ship-info": (20, 20, 64, 56), "map.mountain-info": (828, 28, 64, 56)}
# The panel each info button shows while the pointer is on it (x, y, w, h): below its button.
INFO_PANELS = {"map.ship-info": ("map.special-level-info", (40, 136, 470, 190)),
               "map.mountain-info": ("map.mountain-level-info", (534, 102, 470, 150))}
# What else stands over the map (x, y, w, h): the menu button, the record panel of the hovered
# level, and room for the title centred at (512, 32) in any language.
MENU_BUTTON = (20, 696, 220, 56)
RECORD_PANEL = (494, 598, 520, 162)
TITLE = (312, 8, 400, 48)
# The gull: its picture's half size (2 frames of 48 x 32 anchored at the centre), where it comes
# in and goes out of the screen, how long the flight takes (it then starts again) and its depth
# all the way. It glides over the beach and the sea below the island's pads, above the menu
# button.
GULL_HALF_W, GULL_HALF_H = 24, 16
GULL_FROM, GULL_TO, GULL_TIME, GULL_Z = (-40, 656), (1064, 704), 15000, 55


def meets(a, b):
    """Whether two (x, y, w, h) rectangles share a pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def pad_rect(x, y):
    """The picture of the level pad centred at (x, y), its number in the middle."""
    return (x - BUTTON_W // 2, y - PAD_TOP, BUTTON_W, 2 * PAD_TOP + 4)


def arrow_rect(x, y):
    """The next-level arrow over the pad centred at (x, y)."""
    return (x - ARROW_W // 2, y - PAD_TOP - ARROW_H + ARROW_TIP, ARROW_W, ARROW_H)


def gull_path():
    """The gull's picture at each pixel step of its flight."""
    (x0, y0), (x1, y1) = GULL_FROM, GULL_TO
    steps = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(steps + 1):
        x, y = x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps
        yield (x - GULL_HALF_W, y - GULL_HALF_H, 2 * GULL_HALF_W, 2 * GULL_HALF_H)


def layout_faults(pads):
    """Pads closer than a button's width, pads whose number the arrow over another covers, info
    buttons over a pad, under an arrow, a panel or the title, and a gull flying over a pad or a
    button."""
    faults = []
    levels = sorted(pads)
    for name, rect in INFO_BUTTONS.items():
        for a in levels:
            if meets(rect, pad_rect(*pads[a])):
                faults.append(f"level pad {a} lies under the info button {name}")
            if a <= LEVELS and meets(rect, arrow_rect(*pads[a])):
                faults.append(f"the arrow over level pad {a} covers the info button {name}")
        others = [("the title", TITLE), ("the menu button", MENU_BUTTON), ("the record panel", RECORD_PANEL)]
        others += [(f"the info button {n}", r) for n, r in INFO_BUTTONS.items() if n < name]
        others += [(f"the panel {p}", r) for n, (p, r) in INFO_PANELS.items()]
        for what, other in others:
            if meets(rect, other):
                faults.append(f"the info button {name} meets {what}")
    for i, a in enumerate(levels):
        ax, ay = pads[a]
        for b in levels[i + 1:]:
            bx, by = pads[b]
            if (ax - bx) ** 2 + (ay - by) ** 2 < BUTTON_W ** 2:
                faults.append(f"level pads {a} and {b} overlap: centres ({ax}, {ay}) and ({bx}, {by}) "
                              f"are less than a button's width ({BUTTON_W} px) apart")
    for a in levels:
        ax, ay = pads[a]
        top, bottom = ay - PAD_TOP - ARROW_H + ARROW_TIP, ay - PAD_TOP + ARROW_TIP
        for b in levels:
            bx, by = pads[b]
            if b != a and abs(ax - bx) < ARROW_W // 2 + NUMBER_HALF_W and \
                    by - NUMBER_HALF_H < bottom and by + NUMBER_HALF_H > top:
                faults.append(f"the arrow over level pad {a} covers the number of level pad {b}")
    crossed = [(f"level pad {a}", pad_rect(*pads[a])) for a in levels]
    crossed += [(f"the info button {n}", r) for n, r in INFO_BUTTONS.items()] + [("the menu button", MENU_BUTTON)]
    for what, rect in crossed:
        if any(meets(gull, rect) for gull in gull_path()):
            faults.append(f"the gull's flight from {GULL_FROM} to {GULL_TO} crosses {what}")
    return faults


def at(rect):
    """A rectangle's place as attributes."""
    return f'ax="{rect[0]}" ay="{rect[1]}"'


def size(rect):
    """A rectangle's size as attributes."""
    return f'aw="{rect[2]}" ah="{rect[3]}"'


SHIP_PANEL, MOUNTAIN_PANEL = (INFO_PANELS[n][1] for n in ("map.ship-info", "map.mountain-info"))
HEAD = f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Made by tools/club/make_map.py; do not edit. The level map: one button per level
     ("level." + n, event 1000 + n, hover 2000 + n) on the island's pads. The map adds each
     button's look (open, goal, silver, gold or locked) and moves the arrow to the next level;
     the mountain's and the ship's levels look locked until they open. -->
<include path="screen/club/common.xml"/>
<param levels="{LEVELS}" basiclevels="{BASIC}" gull.to.x="{GULL_TO[0]}" gull.to.y="{GULL_TO[1]}" gull.to.z="{GULL_Z}" gull.time="{GULL_TIME}"/>
<image id="map-bg" src="images/ui/map/map-bg.png" ax="0" ay="0" z="0"/>
<!-- The looks of a level button; a button's origin is the top middle of its pad. -->
<ref.pad class="image" align.ax="-30" align.ay="0" z="1"/>
<ref.open.pad src="images/ui/map/grade-open.png"/>
<ref.goal.pad src="images/ui/map/grade-goal.png"/>
<ref.silver.pad src="images/ui/map/grade-silver.png"/>
<ref.gold.pad src="images/ui/map/grade-gold.png"/>
<ref.locked.pad src="images/ui/map/grade-locked.png"/>
<!-- Off the screen until the map puts it over the next level to play. -->
<ref.maparrow class="image" src="images/ui/map/maparrow.png" align.ax="-{ARROW_W // 2}" align.ay="-{ARROW_H - ARROW_TIP}" ax="-100" ay="-100" z="60"/>
<!-- The map puts the waves at (222, 455), (212, 465) and (722, 455) each cycle; their drawing
     offsets carry them into the sea in front of the island. -->
<image id="wave1" src="images/ui/map/wave1.png" ax="222" ay="455" align.ax="58" align.ay="245" z="2" alpha="0"/>
<image id="wave2" src="images/ui/map/wave2.png" ax="212" ay="465" align.ax="348" align.ay="247" z="2" alpha="0"/>
<image id="wave3" src="images/ui/map/wave3.png" ax="722" ay="455" align.ax="158" align.ay="235" z="2" alpha="0"/>
<!-- The gull flies from here to the param's gull.to (its depth gull.to.z) in gull.time ms, again and again. -->
<animation id="bird1" src="images/ui/map/bird.png" cols="2" rows="1" time="500" align.ax="-{GULL_HALF_W}" align.ay="-{GULL_HALF_H}" ax="{GULL_FROM[0]}" ay="{GULL_FROM[1]}" z="{GULL_Z}"/>
<localestring id="map.title" name="map.title" ax="512" ay="32" align.x="0.5" align.y="0.5" z="5"/>
<btn id="map.menu" eventid="0" {at(MENU_BUTTON)} z="50"><localestring name="map.menu" ax="110" ay="28" align.x="0.5" align.y="0.5" z="1"/></btn>
"""

# The rows of the ship's conditions (y of each) and of the record panel's three figures.
CONDITION_ROWS = (78, 114, 150)
RECORD_ROWS = (70, 98, 126)


def each(template, rows, **fields):
    """The template once a row, a line each: {i} is the row's number from 1, {y} its height."""
    return "".join(template.format(i=i, y=y, **fields) + "\n" for i, y in enumerate(rows, 1))


def record_column(names, label_x, value_x):
    """The labels of three figures of the record panel and, right-aligned, their values."""
    return "".join(
        template.format(name=name, x=x, y=y) + "\n"
        for template, x in (('  <localestring name="map.{name}" ax="{x}" ay="{y}" align.y="0.5" z="1"/>', label_x),
                            ('  <string id="map-{name}-v" value="0$" font="club-value" ax="{x}" ay="{y}" align.x="1"'
                             ' align.y="0.5" z="1"/>', value_x))
        for name, y in zip(names, RECORD_ROWS))


# The marks before the ship's conditions, hidden until the map shows which are met.
MARK = ('  <string id="{prefix}{i}" value="{mark}" font="{font}" ax="44" ay="{y}" align.x="0.5" align.y="0.5" z="1"'
        ' visible="false"/>')
INFO_BUTTON = ('<stateimage src="images/ui/menu/button.png" cols="3" rows="4" states="4" aw="64" ah="56"/>'
               '<string value="?" font="club-button" ax="32" ay="28" align.x="0.5" align.y="0.5" z="1"/>')

TAIL = f"""
<!-- The ship's and the mountain's info buttons and panels. -->
<listbutton id="map.ship-info" eventid="89" state.eventid="89" {at(INFO_BUTTONS['map.ship-info'])} z="20">{INFO_BUTTON}</listbutton>
<listbutton id="map.mountain-info" eventid="99" state.eventid="99" {at(INFO_BUTTONS['map.mountain-info'])} z="20">{INFO_BUTTON}</listbutton>
<list id="map.special-level-info" {at(SHIP_PANEL)} z="70" visible="false">
  <tiledframe src="images/ui/menu/panel-teal.png" cols="3" rows="3" ax="0" ay="0" {size(SHIP_PANEL)}/>
  <localestring id="map.special-level" name="map.special-level" ax="235" ay="30" align.x="0.5" align.y="0.5" z="1"/>
""" + each('  <localestring id="t{i}" name="map.ship-cond{i}" ax="70" ay="{y}" align.y="0.5" z="1"/>', CONDITION_ROWS) \
    + each(MARK, CONDITION_ROWS, prefix="g", mark="&#x2718;", font="club-mark-no") \
    + each(MARK, CONDITION_ROWS, prefix="cg", mark="&#x2714;", font="club-mark-ok") + f"""\
  <localetext id="map.special-level-opened" name="map.special-level-opened" ax="30" ay="60" wrap="0.4" z="1" visible="false"/>
</list>
<list id="map.mountain-level-info" {at(MOUNTAIN_PANEL)} z="70" visible="false">
  <tiledframe src="images/ui/menu/panel-teal.png" cols="3" rows="3" ax="0" ay="0" {size(MOUNTAIN_PANEL)}/>
  <localestring name="map.mountain" ax="235" ay="30" align.x="0.5" align.y="0.5" z="1"/>
  <localetext name="map.mountain-info" ax="30" ay="58" wrap="0.4" z="1"/>
</list>
<!-- The record panel of the hovered level. -->
<list id="map.stats" {at(RECORD_PANEL)} z="70" visible="false">
  <tiledframe src="images/ui/menu/panel-teal.png" cols="3" rows="3" ax="0" ay="0" {size(RECORD_PANEL)}/>
  <listbutton id="ico" ax="46" ay="54" spotw="0" spoth="0" z="1"><stateimage src="images/ui/map/grade-pads.png" cols="4" rows="1" states="4" align.ax="-30" align.ay="0"/></listbutton>
  <localestring id="map.level.name" name="map.level.1" ax="260" ay="30" align.x="0.5" align.y="0.5" z="1"/>
""" + record_column(("goal", "expert", "master"), 92, 290) + record_column(("best", "last", "total"), 318, 500) + """\
</list>
"""

def level_buttons(positions):
    """The level buttons, one a line, on their pads."""
    buttons = []
    for n in range(1, ALL + 1):
        x, y = positions[n]
        buttons.append(
            f'<listbutton id="level.{n}" eventid="{1000 + n}" state.eventid="{2000 + n}" ax="{x}" ay="{y - 30}" z="10">'
            f'<string value="{n}" font="club-number" ax="0" ay="30" align.x="0.5" align.y="0.5" z="5"/>'
            # The mountain and the ship look locked until the map gives them their grade.
            + ('<image id="lock" src="images/ui/map/grade-locked.png" align.ax="-30" align.ay="0" z="0"/>' if n > BASIC else '')
            + '</listbutton>')
    return buttons


def map_text(positions):
    """The map's screen file for the pads, or SystemExit naming every fault of their layout."""
    faults = layout_faults(positions)
    if faults:
        raise SystemExit("\n".join(faults))
    return HEAD + "\n".join(level_buttons(positions)) + "\n" + TAIL


def main(argv):
    def options(ap):
        ap.add_argument("--positions", type=pathlib.Path, default=ROOT / "data/images/ui/map/level-positions.txt",
                        help="the pad centres, one level a line")

    def write(out, args):
        text = map_text(read_positions(args.positions))
        path = os.path.join(out, "map.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"wrote {path}: {ALL} level buttons")

    return gencheck.run(argv, "make_map", str(ROOT / "data/screen/map"), write, __doc__.splitlines()[0], options)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
