"""The shared definitions every level includes: each service kind at each level
(common/services.xml) and the clients, balloons, bills, signs, panes and HUD (common/club.xml)."""

import os
import re

from tools.art import footprints as fp
from tools.art import service_values as sv
from tools.levels import game_lists as gl
from tools.levels import picture_extent as pe
from tools.levels.table import CAT, IMG, MAX_LEVEL, PLACE, POSE, ROOT, TEMPLATES, anim, attrs


def placed(ident, path, cell, up=0, extra=None):
    """A catalogued picture of a service's part standing on a footprint cell, `up` px above it."""
    d = {"ax": cell[0], "ay": cell[1]}
    d.update(extra or {})
    a = anim(ident, path, d)
    return a.replace('align.ay="%d"' % -CAT[path][5], 'align.ay="%d"' % (-CAT[path][5] - up))


COCKTAILS_FROM = 3   # the bar mixes cocktails from this level on
STYLES = gl.music_styles()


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
    return ('<drinks id="drinks" ax="1" ay="%d" prepare-time="%d" wish-percent="%d" coctail-cost="%d" '
            'waiting-time="20000">%s</drinks>' % (max(0, h - 2), sv.value("bar", lv, "prepare"),
                                                   sv.value("bar", lv, "cocktails"), 40 + 10 * lv, layered(
                machine,
                # High over the counter: the wish balloons of the guests at the counter bob just
                # below its lowest cocktail (a balloon over a cocktail takes its clicks); its top
                # clear of the money panel above a bar at the floor's back.
                '<radio id="prep-drinks" eventid="1" ax="40" ay="-326">%s</radio>' % pane,
                '<listbutton id="cocktail-ready" ax="114" ay="-326" visible="false">'
                '<stateimage id="ready-look" src="images/services/bar/cocktail-ready.png" cols="2" states="2"/></listbutton>')))


# Where a standing client's wish balloon floats, from the client's feet: beside and above the
# head (people are 112 px tall, their feet 104 px below the picture's top; the bubble is 66 high
# with its tail at the lower left).
BALLOON_AT = (6, -170)
# Where a guest's joy meter (a face from red and scowling to green and beaming) sits, from the
# feet: at the upper left of the head, left of the balloon's place (which begins 6 px right of
# the feet), so the face neither hides under the guest's own balloon nor moves it. It stays
# inside the person's frame (80 x 112, the feet at (40, 104)), so a guest, and the service it
# stands at, keep their bounds: a click aimed by a service's middle lands where it did. Drawn
# at the guest's depth, it never covers a balloon, which is drawn over the whole floor.
JOY_AT = (-22, -93)
JOY_METER = "people/joy-meter.png"


def joy_frame(joy):
    """The meter's frame for a joy of -1..1, as the client shows it: rate max(0, 0.51 joy + 0.49),
    frame (int)(rate x frames), the last at 1."""
    frames = CAT[JOY_METER][2] * CAT[JOY_METER][3]
    rate = max(0.0, 0.51 * joy + 0.49)
    return frames - 1 if rate >= 1.0 else int(rate * frames)


def joy_meter():
    """The face a guest shows from its arrival, before its first wish sets it."""
    w, h, cols, rows, ax, ay = CAT[JOY_METER]
    fw, fh = w // cols, h // rows
    pw, ph, pcols, _prows, pax, pay = CAT["people/%s-W.png" % TEMPLATES[0]]
    left, top = JOY_AT[0] - ax, JOY_AT[1] - ay
    if left < -pax or top < -pay or left + fw > pw // pcols - pax or top + fh > ph - pay:
        raise ValueError("the joy meter at %s reaches out of the person's frame" % (JOY_AT,))
    return anim("joy", JOY_METER, {"ax": JOY_AT[0], "ay": JOY_AT[1], "z": 1,
                                   "frame": joy_frame(sv.ARRIVAL_JOY)})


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
            # A level the shop never sells is left out: no club can own it.
            if lv > MAX_LEVEL.get(kind, lv):
                continue
            folder = "services/" + kind if "services/%s/%s-%d.png" % (kind, kind, lv) in CAT else "decor"
            pic = "%s/%s-%d.png" % (folder, kind, lv)
            if pic not in CAT:
                continue
            d = dict(fp.masks_keys(kind, lv))
            d.update({"balloon.x": BALLOON_AT[0], "balloon.y": BALLOON_AT[1]})
            # The values a kind plays with at this level (the speakers' pieces share theirs).
            d.update(sv.attributes("woofer" if kind.startswith("woofer") else kind, lv))
            # What the picture draws, for the data check's overlap of pictures on the floor.
            d["pic.extent"] = pe.queue_text(pic, fp.get(kind, lv).w) if kind == "line" else pe.text(pic)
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
        patience = {"1": "6.0", "2": "7.0", "3": "5.0", "4": "8.0"}.get(who[-1], "6.0")
        head = "<ref.%s %s" % (who, attrs({
            "class": "client", "name": who, "tips": tips, "joy": str(sv.ARRIVAL_JOY) if who in TEMPLATES else "0.2", "patience": patience,
            "time": 6400, "cols": 8, "move.t": 350}))
        # Only the guests show their mood; the staff have none to show.
        out.append("%s>%s</ref.%s>" % (head, joy_meter(), who) if who in TEMPLATES else head + "/>")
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
    out.append('<ref.tree-1 class="service" pic.extent="%s">%s</ref.tree-1>'
               % (pe.text("decor/tree-1.png"), anim("pic", "decor/tree-1.png", {"frame": 0})))
    # The play screen clears the tree's children before it picks the tree's look: each look
    # brings its whole picture, not only its frame.
    for i, s in enumerate("ABC"):
        out.append('<ref.tree-1-%s>%s</ref.tree-1-%s>' % (s, anim("pic", "decor/tree-1.png", {"frame": i}), s))
    return "\n".join(out) + "\n"


# The order of the wish pictures in ui/game/balloon-wills.png (one frame a wish).
WILLS = "bar cafe rent rentexit machine mgolf ahockey darts concert pay"
# How long a bill lies on the floor before it is lost, in ms.
BILL_LIFE = 14000
# The rental's items in the order of their wish pictures (services/rent/wish-items.png).
RENT_ITEMS = ["surfboard", "snorkel", "beachball", "kite", "skates"]


def rack_items(n):
    """The items of a rental pane of n, slot by slot. The rental calls slot i right for the
    guest whose balloon shows wish frame i, except on a pane of exactly two items, where it calls
    the other slot right: there the slots hold the two items the other way round, so that the
    item in the balloon is always the one to give."""
    return [RENT_ITEMS[1 - i] if n == 2 else RENT_ITEMS[i] for i in range(n)]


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
    # A bill lies six seconds and blinks (hidden every other moment, so a click then misses)
    # over the last 40 % of it: a person who clicks once in three seconds reaches most bills
    # before they blink.
    # A bill lies BILL_LIFE ms and blinks through the last 40 % of it: still for 8.4 s, then
    # 5.6 s of blinking, so a person clicking every 3 s, with guests' balloons waiting too,
    # reaches nearly every bill (at 3 s a click, `datacheck --pace 3000`, nights 1 to 10 lose
    # 3 % of the bill money, no night more than a fifth; at 10 s a bill some nights lost a
    # quarter).
    out.append('<ref.cash class="listbutton" killtime="%d">%s</ref.cash>' % (BILL_LIFE, button_look("bill", "ui/game/bill-cash.png", {"ax": -32, "ay": -24})))
    out.append('<ref.tips class="listbutton" killtime="%d">%s</ref.tips>' % (BILL_LIFE, button_look("bill", "ui/game/bill-tips.png", {"ax": -28, "ay": -30})))
    out.append('<ref.cash-sign class="list">%s</ref.cash-sign>' % layered(picture("plate", "ui/game/cash-sign.png"), '<int id="value" ax="-18" ay="-12" font="sign"/>'))
    # The tips' sign floats above its bill, leaving the bill free to click.
    out.append('<ref.tips-sign class="list">%s</ref.tips-sign>' % layered(picture("plate", "ui/game/tips-sign.png", 0, -58), '<int id="value" ax="-18" ay="-70" font="sign"/>'))
    # The HUD: the target panel and the tips chain on the left, the score and the clock on the right.
    # The value and its label both inside the pill's light face (y 18 to 63), the label
    # clear of the pill's bottom border.
    hud = [picture("goal.panel", "ui/hud/goal-panel.png", 16, 6),
           '<int id="goal.value" ax="76" ay="12" font="hud-score"/>',
           '<localestring id="goal.label" ax="76" ay="43" font="hud-label" name="hud.goal"/>',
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
           # The swap control slides in to x 982 below the pause button; its pictures stand
           # left of that point, so all of it shows on the screen.
           '<listbutton id="swap" ax="1187" ay="184" eventid="1008">%s</listbutton>' % layered(
               button_look("swap.button", "ui/hud/swap-button.png", {"ax": -48}),
               '<animation id="swap.anim" ax="-48" src="images/ui/hud/swap-anim.png" cols="3" frame="0"/>')]
    out.append('<ref.hud class="hud">\n  %s</ref.hud>' % layered(*[part + "\n  " for part in hud]))
    # The chain's sign goes on the screen over the club (the scene lies at depth 0), named as
    # the HUD finds it to replace it and send it away. It is a message, not a control: disabled,
    # it lets the clicks on the balloons and bills under it through.
    out.append('<ref.hud-sign class="list" id="hud-sign" ax="512" ay="-100" z="10" enabled="false">%s</ref.hud-sign>' % layered(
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
        for i, item in enumerate(rack_items(n)):
            items.append('<list id="item%d" ax="%d" ay="11">%s</list>' % (
                i + 1, 11 + 48 * i, layered(
                '<checkbox id="pick%d" aw="48" ah="48"/>' % (i + 1),
                picture("itm-img", "services/rent/item-%s.png" % item, 24, 40, {"frame": 0}),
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
