"""The club's services: every kind at every upgrade level, in its states A (idle), B (serving)
and C (full), with the aiming glow, and the small things the services show (glasses,
cocktails, plates, rental items, balls, pucks, dart boards, stage pictures and light beams).

Each service picture is a 3-frame sheet services/<kind>/<kind>-<level>.png (frames A, B, C;
frame size and anchor from footprints.py) and a 2-frame state sheet <kind>-<level>-glow.png
(frame 0 empty, frame 1 the aiming outline) of the same frame size and anchor.

One status lamp on every service tells its state at a glance: unlit when idle, green while
serving with room left, red when full.
"""

from tools.art import footprints as F
from tools.art import style as S
from tools.art.style import PALETTE as P
# Each kind draws in a module of its own (tools/art/sets/kinds); the interface sets read the rental
# items, the dart board and the presents through this module (draw_item, board, PRESENTS,
# draw_present).
from tools.art.sets.kinds.bar import cocktail_icons, draw_bar, drink_machine, glass_frames
from tools.art.sets.kinds.cafe import draw_cafe, food_frames
from tools.art.sets.kinds.rental import (
    ITEMS, draw_item, draw_machine, draw_rent, draw_rentexit, item_icons, item_sheets)
from tools.art.sets.kinds.mgolf import ball_sheet, draw_mgolf
from tools.art.sets.kinds.ahockey import draw_ahockey, puck_sheet
from tools.art.sets.kinds.darts import board, dart_sheet, draw_darts
from tools.art.sets.kinds.concert import draw_concert, light_beam, stage_styles, stagelight_truss
from tools.art.sets.kinds.queue import draw_line
from tools.art.sets.kinds.cashdesk import (
    PRESENTS, cash_machine_sheet, cocktail_ready, draw_cashdesk, draw_present, pane, picked_mark,
    present_sheets, time_bar)
from tools.art.sets.kinds.guard import draw_guard


KINDS = {
    "bar": draw_bar, "cafe": draw_cafe, "rent": draw_rent, "machine": draw_machine,
    "rentexit": draw_rentexit, "mgolf": draw_mgolf, "ahockey": draw_ahockey,
    "darts": draw_darts, "concert": draw_concert, "line": draw_line,
    "cashdesk": draw_cashdesk, "guard": draw_guard,
}

WHAT = {
    "bar": "bar (counter, stools, shelf)", "cafe": "café (tables with parasols)",
    "rent": "rental kiosk", "machine": "rental try-out deck (Rent machine)",
    "rentexit": "rental return counter (Rent exit)", "mgolf": "mini golf green",
    "ahockey": "air hockey", "darts": "darts wall", "concert": "concert stage",
    "line": "entrance queue", "cashdesk": "cash desk", "guard": "guard post",
}


# the states whose union the outline follows (A: the idle shape, which the busy states only
# add lights and open parasols to)
GLOW_STATES = {}


def service_sheets(kind, lv):
    fp = F.get(kind, lv)
    draw = KINDS[kind]
    sh = S.Sheet(fp.fw, fp.fh, 3, 1, fp.ax, fp.ay)
    bare = S.Sheet(fp.fw, fp.fh, 1, 1, fp.ax, fp.ay)
    for i, st in enumerate("ABC"):
        draw(sh.frame(i), lv, st, fp, True)
    for st in GLOW_STATES.get(kind, "A"):
        draw(bare.frame(0), lv, st, fp, False)
    gl = S.Sheet(fp.fw, fp.fh, 2, 1, fp.ax, fp.ay)
    ctx = gl.frame(1)
    ctx.set_source_surface(S.glow(bare.frame_surface(0), S.ACCENT[kind]), -fp.ax, -fp.ay)
    ctx.paint()
    return sh, gl


def make(out):
    entries = []
    for (kind, lv), fp in sorted(F.FOOTPRINTS.items()):
        if kind not in KINDS:
            continue
        sh, gl = service_sheets(kind, lv)
        pts = " ".join("%s@%d,%d" % (ch, j, i) for i, row in enumerate(fp.masks)
                       for j, ch in enumerate(row) if ch.upper() in "ABCDEFGHIJKLMNOPQRSTUVW")
        what = ("%s level %d, frames A idle, B serving, C full; footprint %dx%d (columns x rows),"
                " points letter@column,row %s; anchor the origin cell's centre" % (
                    WHAT[kind], lv, fp.w, fp.h, pts))
        entries.append(sh.save(out, "services/%s/%s-%d.png" % (kind, kind, lv), what))
        entries.append(gl.save(out, "services/%s/%s-%d-glow.png" % (kind, kind, lv),
                               "aiming outline of %s level %d: frame 0 none, frame 1 aimed at"
                               % (WHAT[kind], lv)))
    entries.append(glass_frames().save(out, "services/bar/glass.png",
                                       "bar glass: frame 0 plain drink, 1-4 the cocktails "
                                       "(lagoon, sunrise, mint, berry); anchor the glass foot"))
    entries.append(cocktail_icons().save(out, "services/bar/cocktails.png",
                                         "drink machine buttons: columns the 4 cocktails, row 0 "
                                         "normal, row 1 picked"))
    entries.append(drink_machine().save(out, "services/bar/drinks.png",
                                        "drink machine on the bar counter at grid (1, h-2), "
                                        "BAR_COUNTER_Z px up: idle, preparing, ready; anchor "
                                        "its foot"))
    entries.append(food_frames().save(out, "services/cafe/food.png",
                                      "café plate (food+k): cake, ice cream, salad, coffee; "
                                      "anchor the plate's centre"))
    for name, sh in item_sheets().items():
        entries.append(sh.save(out, "services/rent/item-%s.png" % name,
                               "rental item %s (itm-img): frame 0 available, 1 out" % name))
    entries.append(item_icons().save(out, "services/rent/wish-items.png",
                                     "wished rental item in the balloon (rent-wills): one "
                                     "frame per item: " + ", ".join(ITEMS)))
    entries.append(ball_sheet().save(out, "services/mgolf/ball.png",
                                     "mini golf ball; anchor its floor point"))
    entries.append(puck_sheet().save(out, "services/ahockey/washer.png",
                                     "air hockey puck (washer); anchor its centre on the table"))
    entries.append(dart_sheet().save(out, "services/darts/dart.png",
                                     "three darts stuck in a board (dart+k); anchor the "
                                     "board's centre"))
    fp = F.get("guard", 1)
    pod = S.Sheet(fp.fw, fp.fh, 3, 1, fp.ax, fp.ay)
    for i, st in enumerate("ABC"):
        draw_guard(pod.frame(i), 1, st, fp, True, figure=False)
    entries.append(pod.save(out, "services/guard/guard-1-podium.png",
                            "the guard's podium alone (A, B, C), for a guard figure drawn "
                            "as its own animation; frame and anchor of guard-1"))
    for name, sh in present_sheets().items():
        entries.append(sh.save(out, "services/cashdesk/present-%s.png" % name,
                               "present pane button %s: normal, hover, picked, disabled" % name))
        one = S.Sheet(40, 48, 1, 1, 20, 42)
        draw_present(one.frame(0), name, 0, 0, 1.0)
        entries.append(one.save(out, "services/cashdesk/present-%s-carried.png" % name,
                                "present %s as the cashier carries it; anchor its bottom" % name))
    for n in range(1, 5):
        entries.append(pane(n, S.ACCENT["cashdesk"], 52).save(
            out, "services/cashdesk/present-pane-%d.png" % n,
            "present pane backdrop for %d presents (52 px slots from (11, 11))" % n))
    for n in sorted(set(F.RENT_ITEMS)):
        entries.append(pane(n, S.ACCENT["rent"], 48).save(
            out, "services/rent/pane-%d.png" % n,
            "rental item pane backdrop for %d items (48 px slots from (11, 11))" % n))
    entries.append(pane(4, S.ACCENT["bar"], 48, vertical=True).save(
        out, "services/bar/prep-drinks.png",
        "drink machine pane backdrop for the 4 cocktails, top to bottom (48 px slots from "
        "(11, 11))"))
    for kind in ("rent", "bar", "cashdesk"):
        entries.append(picked_mark(S.ACCENT[kind]).save(
            out, "services/%s/picked.png" % kind, "mark of a picked pane item (%s); anchor "
            "its centre" % kind))
        entries.append(time_bar(S.ACCENT[kind]).save(
            out, "services/%s/timebar.png" % kind,
            "time slider (%s): 2 columns, empty and filled bar" % kind))
    entries.append(cocktail_ready().save(out, "services/bar/cocktail-ready.png",
                                         "cocktail-ready button: normal, hover"))
    entries.append(cash_machine_sheet().save(out, "services/cashdesk/cash-machine.png",
                                             "automatic cash machine: idle, paying; anchor "
                                             "its foot"))
    for lv in range(1, 4):
        fp = F.get("concert", lv)
        for name, sh, what in stage_styles(fp):
            entries.append(sh.save(out, "services/concert/%s-%d.png" % (name, lv),
                                   "%s, concert level %d (frame and anchor of concert-%d)"
                                   % (what, lv, lv)))
    entries.append(stagelight_truss().save(out, "services/concert/stagelight.png",
                                           "stage light truss: frame 0 off, 1 on; place the "
                                           "frame's top left at screen (272, 0)"))
    for i, col in enumerate([P["pink"], P["sky"], P["sun"], P["sun"], P["sky"], P["pink"]]):
        entries.append(light_beam(col).save(out, "services/concert/stage-light%d.png" % (i + 1),
                                            "stage-light beam %d; anchor the lamp, the "
                                            "rotation point" % (i + 1)))
    return entries
