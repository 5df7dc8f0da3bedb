"""The upgrade shop's pictures (ui/shop/) and the trophy cups (ui/awards/).

Shop: per service kind and level a card <kind>_up<level>.png (the kind's idle frame A of its
floor picture, scaled into a cream card with the kind's accent frame), and per kind a present
icon icon_<kind>.png (the kind's wish symbol on a round badge). The floor pictures are read
from the output folder, where the services and decor sets (run earlier, in name order) wrote
them, so the cards always match the floor.

Awards: the 20 cups awd.<id>.png (ids 11-15, 21-25, 31-35, 41-45: four rows of five, each row
its own colour, each step in a row a finer cup) and the locked cup.
"""

import math
import os

import cairo

from tools.art import footprints as F
from tools.art.sets import services as SV  # (the cash desk's presents)
from tools.art import style as S
from tools.art import ui_kit as K
from tools.art.style import PALETTE as P

SHOP_KINDS = ["bar", "cafe", "rent", "mgolf", "ahockey", "darts", "concert", "cashdesk", "line",
              "xobject", "xobject1", "xobject2", "clubsign", "woofer"]
FOLDER = {"xobject": "decor", "xobject1": "decor", "xobject2": "decor", "clubsign": "decor",
          "woofer": "decor"}
ICON_OF = {"cashdesk": "pay", "line": None, "xobject": None, "xobject1": None,
           "xobject2": None, "clubsign": None, "woofer": "concert"}
CARD_W, CARD_H = 168, 128


def floor_frame(out, kind, lv):
    folder = FOLDER.get(kind, "services/" + kind)
    path = os.path.join(out, folder, "%s-%d.png" % (kind, lv))
    src = cairo.ImageSurface.create_from_png(path)
    fw = src.get_width() // 3   # A, B, C side by side
    # crop frame A to its drawing (the floor frames leave room for glows and shadows)
    data = bytes(src.get_data())
    stride = src.get_stride()
    xs, ys = [], []
    for y in range(0, src.get_height()):
        row = data[y * stride + 3:y * stride + fw * 4:4]
        hits = [i for i, a in enumerate(row) if a > 16]
        if hits:
            ys.append(y)
            xs.append(hits[0])
            xs.append(hits[-1])
    x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    one = cairo.ImageSurface(cairo.FORMAT_ARGB32, x1 - x0, y1 - y0)
    c = cairo.Context(one)
    c.set_source_surface(src, -x0, -y0)
    c.paint()
    return one


def card(out, kind, lv):
    acc = S.ACCENT.get(kind, P["leaf"] if kind in FOLDER else P["sun"])
    sh = S.Sheet(CARD_W, CARD_H, 1, 1, 0, 0)
    ctx = sh.frame(0)
    K.panel(ctx, 4, 4, CARD_W - 12, CARD_H - 14, acc, r=14, border=5)
    pic = floor_frame(out, kind, lv)
    bw, bh = CARD_W - 30, CARD_H - 36
    f = min(bw / float(pic.get_width()), bh / float(pic.get_height()), 1.0)
    ctx.save()
    ctx.translate(4 + (CARD_W - 12) / 2.0 - pic.get_width() * f / 2.0,
                  4 + (CARD_H - 14) / 2.0 - pic.get_height() * f / 2.0)
    ctx.scale(f, f)
    ctx.set_source_surface(pic, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint()
    ctx.restore()
    # level pips along the foot
    n = F.LEVELS[kind]
    for k in range(n):
        x = CARD_W / 2.0 - 4 - (n - 1) * 7 + k * 14
        S.ellipse(ctx, x, CARD_H - 16, 4.5, 4.5, P["sun"] if k < lv else S.hexc("#D9D0BF"),
                  width=1.2)
    return sh


def present_icon(out, kind):
    acc = S.ACCENT.get(kind, P["leaf"])
    sh = S.Sheet(110, 112, 1, 1, 54, 54)
    ctx = sh.frame(0)
    S.ellipse(ctx, 3, 5, 46, 46, S.SHADOW, line=S.SHADOW, alpha=0.2)
    S.ellipse(ctx, 0, 0, 46, 46, acc, hl=0.3, width=2.5)
    S.ellipse(ctx, 0, 0, 38, 38, P["cream"], line=S.darken(acc, 0.3))
    ic = ICON_OF.get(kind, kind)
    if ic:
        K.service_icon(ctx, ic, 0, 0, 1.5)
    else:
        pic = floor_frame(out, kind, 1)
        f = min(64.0 / pic.get_width(), 64.0 / pic.get_height())
        ctx.save()
        ctx.translate(-pic.get_width() * f / 2, -pic.get_height() * f / 2)
        ctx.scale(f, f)
        ctx.set_source_surface(pic, 0, 0)
        ctx.paint()
        ctx.restore()
    return sh


def present_pane_card(lv):
    """The cash desk's present pane at level lv: lv presents on offer, in a card like the
    other kinds' offers (the pane itself is a row of buttons, not a floor picture)."""
    acc = S.ACCENT["cashdesk"]
    sh = S.Sheet(CARD_W, CARD_H, 1, 1, 0, 0)
    ctx = sh.frame(0)
    K.panel(ctx, 4, 4, CARD_W - 12, CARD_H - 14, acc, r=14, border=5)
    # the desk's counter top with the presents standing on it
    cx = 4 + (CARD_W - 12) / 2.0
    S.rounded_rect(ctx, 20, 76, CARD_W - 44, 18, 6)
    S.fill_stroke(ctx, P["wood_light"], line=S.darken(P["wood_light"], 0.4))
    ctx.rectangle(22, 86, CARD_W - 48, 6)
    ctx.set_source_rgb(*S.darken(P["wood_light"], 0.15))
    ctx.fill()
    step = 30
    for k in range(lv):
        x = cx + (k - (lv - 1) / 2.0) * step
        SV.draw_present(ctx, SV.PRESENTS[k], x, 82, 1.25)
    if lv == 4:
        K.sparkle(ctx, CARD_W - 30, 26, 8, P["sun"])
    for k in range(4):
        x = CARD_W / 2.0 - 4 - 3 * 7 + k * 14
        S.ellipse(ctx, x, CARD_H - 16, 4.5, 4.5, P["sun"] if k < lv else S.hexc("#D9D0BF"),
                  width=1.2)
    return sh


def present_pane_icon():
    acc = S.ACCENT["cashdesk"]
    sh = S.Sheet(110, 112, 1, 1, 54, 54)
    ctx = sh.frame(0)
    S.ellipse(ctx, 3, 5, 46, 46, S.SHADOW, line=S.SHADOW, alpha=0.2)
    S.ellipse(ctx, 0, 0, 46, 46, acc, hl=0.3, width=2.5)
    S.ellipse(ctx, 0, 0, 38, 38, P["cream"], line=S.darken(acc, 0.3))
    SV.draw_present(ctx, "gift", -2, 24, 2.0)
    SV.draw_present(ctx, "balloons", 18, 8, 1.0)
    return sh


ROW_COLOURS = {1: P["gold"], 2: P["teal"], 3: P["coral"], 4: P["violet"]}


def cup(row, step, locked=False):
    """A trophy cup; the step (1-5) in a row makes it larger and finer."""
    sh = S.Sheet(96, 122, 1, 1, 48, 112)
    ctx = sh.frame(0)
    col = ROW_COLOURS[row] if not locked else S.hexc("#BDB6AA")
    s = 0.8 + 0.05 * step
    ctx.scale(s, s)
    S.ellipse(ctx, 4, -2, 34, 7, S.SHADOW, line=S.SHADOW, alpha=0.2)
    S.rounded_rect(ctx, -26, -20, 52, 18, 4)
    S.fill_stroke(ctx, S.hexc("#6B4B3A") if not locked else S.hexc("#8C857A"))
    S.rounded_rect(ctx, -9, -40, 18, 22, 3)
    S.fill_stroke(ctx, col)
    for k in (-1, 1):
        ctx.new_path()
        ctx.arc(k * 28, -76, 12, 0, 2 * math.pi)
        ctx.set_source_rgb(*S.darken(col, 0.35))
        ctx.set_line_width(5)
        ctx.stroke()
    ctx.new_path()
    ctx.move_to(-30, -96)
    ctx.line_to(30, -96)
    ctx.curve_to(30, -60, 14, -44, 0, -42)
    ctx.curve_to(-14, -44, -30, -60, -30, -96)
    ctx.close_path()
    ctx.save()
    ctx.clip_preserve()
    ctx.set_source_rgb(*col)
    ctx.fill_preserve()
    ctx.rectangle(-26, -96, 12, 60)
    ctx.set_source_rgba(*S.lighten(col, 0.5), 0.9)
    ctx.fill()
    ctx.rectangle(12, -96, 20, 60)
    ctx.set_source_rgba(*S.darken(col, 0.15), 1)
    ctx.fill()
    ctx.restore()
    ctx.set_source_rgb(*S.darken(col))
    ctx.set_line_width(2.5)
    ctx.stroke()
    S.ellipse(ctx, 0, -96, 30, 6, S.darken(col, 0.2), hl=0.2)
    if locked:
        S.rounded_rect(ctx, -10, -72, 20, 16, 3)
        S.fill_stroke(ctx, P["steel"], line=K.INK)
        ctx.new_path()
        ctx.arc(0, -72, 6.5, math.pi, 0)
        ctx.set_source_rgb(*K.INK)
        ctx.set_line_width(3)
        ctx.stroke()
    else:
        for k in range(step):
            K.star(ctx, (k - (step - 1) / 2.0) * 11, -70 + (3 if step > 3 and k % 2 else 0), 6,
                   P["white"] if row == 1 else P["sun"])
        K.sparkle(ctx, -20, -86, 5)
    return sh


def make(out):
    e = []
    for kind in SHOP_KINDS:
        for lv in range(1, F.LEVELS[kind] + 1):
            e.append(card(out, kind, lv).save(
                out, "ui/shop/%s_up%d.png" % (kind, lv),
                "upgrade shop offer picture %s level %d (%s_up%d): the floor picture in a "
                "card, level pips at its foot" % (kind, lv, kind, lv)))
        e.append(present_icon(out, kind).save(out, "ui/shop/icon_%s.png" % kind,
                                              "shop present icon_%s; anchor its centre" % kind))
    for lv in range(1, 5):
        e.append(present_pane_card(lv).save(
            out, "ui/shop/present-pane_up%d.png" % lv,
            "upgrade shop offer picture present-pane level %d (present-pane_up%d): %d present%s "
            "on the cash desk's counter in a card, level pips at its foot"
            % (lv, lv, lv, "" if lv == 1 else "s")))
    e.append(present_pane_icon().save(out, "ui/shop/icon_present-pane.png",
                                      "shop present icon_present-pane (a gift); anchor its "
                                      "centre"))
    for row in range(1, 5):
        for step in range(1, 6):
            e.append(cup(row, step).save(out, "ui/awards/awd.%d%d.png" % (row, step),
                                         "trophy cup awd.%d%d; anchor its foot" % (row, step)))
    e.append(cup(1, 1, True).save(out, "ui/awards/cup-locked.png",
                                  "trophy not yet won (locked cup); anchor its foot"))
    return e
