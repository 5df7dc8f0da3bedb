#!/usr/bin/python3
"""Writes data/screen/map/map.xml: the level map with one button per level placed on the pads
of data/images/ui/map/level-positions.txt (run from the repository root)."""
import argparse
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
ARGS = argparse.ArgumentParser(description=__doc__)
ARGS.add_argument("--positions", type=pathlib.Path, default=ROOT / "data/images/ui/map/level-positions.txt",
                  help="the pad centres, one level a line")
ARGS.add_argument("--out", type=pathlib.Path, default=ROOT / "data/screen/map/map.xml")
ARGS.add_argument("--check", action="store_true",
                  help="compare what would be written with the output file instead of writing it")
OPTIONS = ARGS.parse_args()
POSITIONS = OPTIONS.positions
OUT = OPTIONS.out
BASIC, LEVELS, ALL = 46, 54, 57

positions = {}
for line in POSITIONS.read_text().splitlines():
    if line.startswith("#") or not line.strip():
        continue
    n, x, y = (int(v) for v in line.split())
    positions[n] = (x, y)
missing = [n for n in range(1, ALL + 1) if n not in positions]
if missing:
    raise SystemExit(f"no pad position for levels {missing}")

# A level button is as wide as its pad; its number is drawn on the pad's centre. The arrow to
# the next level stands on the pad's top, pointing down at it.
BUTTON_W, PAD_TOP = 60, 30
NUMBER_HALF_W, NUMBER_HALF_H = 14, 12
ARROW_W, ARROW_H, ARROW_TIP = 44, 56, 2


# The info buttons over the map (x, y, w, h): no pad may lie under one.
INFO_BUTTONS = {"map.ship-info": (20, 20, 64, 56), "map.mountain-info": (716, 40, 64, 56)}


def layout_faults(pads):
    """Pads closer than a button's width, pads whose number the arrow over another covers, and
    pads under an info button."""
    faults = []
    levels = sorted(pads)
    for name, (x, y, w, h) in INFO_BUTTONS.items():
        for a in levels:
            ax, ay = pads[a]
            if ax - BUTTON_W // 2 < x + w and x < ax + BUTTON_W // 2 and ay - PAD_TOP < y + h and y < ay + PAD_TOP + 4:
                faults.append(f"level pad {a} lies under the info button {name}")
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
    return faults


faults = layout_faults(positions)
if faults:
    raise SystemExit("\n".join(faults))

head = f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Made by tools/club/make_map.py; do not edit. The level map: one button per level
     ("level." + n, event 1000 + n, hover 2000 + n) on the island's pads. The map adds each
     button's look (open, goal, silver, gold or locked) and moves the arrow to the next level;
     the mountain's and the ship's levels look locked until they open. -->
<include path="screen/club/common.xml"/>
<param levels="{LEVELS}" basiclevels="{BASIC}"/>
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
<animation id="bird1" src="images/ui/map/bird.png" cols="2" rows="1" time="500" align.ax="-24" align.ay="-16" ax="-40" ay="430" z="55"/>
<localestring id="map.title" name="map.title" ax="512" ay="32" align.x="0.5" align.y="0.5" z="5"/>
<btn id="map.menu" eventid="0" ax="20" ay="696" z="50"><localestring name="map.menu" ax="110" ay="28" align.x="0.5" align.y="0.5" z="1"/></btn>
"""

buttons = []
for n in range(1, ALL + 1):
    x, y = positions[n]
    buttons.append(
        f'<listbutton id="level.{n}" eventid="{1000 + n}" state.eventid="{2000 + n}" ax="{x}" ay="{y - 30}" z="10">'
        f'<string value="{n}" font="club-number" ax="0" ay="30" align.x="0.5" align.y="0.5" z="5"/>'
        # The mountain and the ship look locked until the map gives them their grade.
        + ('<image id="lock" src="images/ui/map/grade-locked.png" align.ax="-30" align.ay="0" z="0"/>' if n > BASIC else '')
        + '</listbutton>')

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

tail = f"""
<!-- The ship's and the mountain's info buttons and panels. -->
<listbutton id="map.ship-info" eventid="89" state.eventid="89" ax="{INFO_BUTTONS['map.ship-info'][0]}" ay="{INFO_BUTTONS['map.ship-info'][1]}" z="20">{INFO_BUTTON}</listbutton>
<listbutton id="map.mountain-info" eventid="99" state.eventid="99" ax="{INFO_BUTTONS['map.mountain-info'][0]}" ay="{INFO_BUTTONS['map.mountain-info'][1]}" z="20">{INFO_BUTTON}</listbutton>
<list id="map.special-level-info" ax="40" ay="136" z="70" visible="false">
  <tiledframe src="images/ui/menu/panel-teal.png" cols="3" rows="3" ax="0" ay="0" aw="470" ah="190"/>
  <localestring id="map.special-level" name="map.special-level" ax="235" ay="30" align.x="0.5" align.y="0.5" z="1"/>
""" + each('  <localestring id="t{i}" name="map.ship-cond{i}" ax="70" ay="{y}" align.y="0.5" z="1"/>', CONDITION_ROWS) \
    + each(MARK, CONDITION_ROWS, prefix="g", mark="&#x2718;", font="club-mark-no") \
    + each(MARK, CONDITION_ROWS, prefix="cg", mark="&#x2714;", font="club-mark-ok") + """\
  <localetext id="map.special-level-opened" name="map.special-level-opened" ax="30" ay="60" wrap="0.4" z="1" visible="false"/>
</list>
<list id="map.mountain-level-info" ax="534" ay="102" z="70" visible="false">
  <tiledframe src="images/ui/menu/panel-teal.png" cols="3" rows="3" ax="0" ay="0" aw="470" ah="150"/>
  <localestring name="map.mountain" ax="235" ay="30" align.x="0.5" align.y="0.5" z="1"/>
  <localetext name="map.mountain-info" ax="30" ay="58" wrap="0.4" z="1"/>
</list>
<!-- The record panel of the hovered level. -->
<list id="map.stats" ax="494" ay="598" z="70" visible="false">
  <tiledframe src="images/ui/menu/panel-teal.png" cols="3" rows="3" ax="0" ay="0" aw="520" ah="162"/>
  <listbutton id="ico" ax="46" ay="54" spotw="0" spoth="0" z="1"><stateimage src="images/ui/map/grade-pads.png" cols="4" rows="1" states="4" align.ax="-30" align.ay="0"/></listbutton>
  <localestring id="map.level.name" name="map.level.1" ax="260" ay="30" align.x="0.5" align.y="0.5" z="1"/>
""" + record_column(("goal", "expert", "master"), 92, 290) + record_column(("best", "last", "total"), 318, 500) + """\
</list>
"""

text = head + "\n".join(buttons) + "\n" + tail
if OPTIONS.check:
    if not OUT.is_file() or OUT.read_text() != text:
        raise SystemExit(f"make_map --check: {OUT} differs from what the tool makes")
    print("make_map --check: the committed map is what the tool makes")
else:
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text(text)
    print(f"wrote {OUT}: {len(buttons)} level buttons")
