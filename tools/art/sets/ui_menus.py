"""Front-end controls and small screen pieces (ui/menu/, ui/map/, ui/finish/): nine-part
panels (cream with a teal or coral frame), the big menu button for three-part tiling, round
icon buttons, the check box, the slider and its pointer, the mouse cursors, the level map's
grade looks and arrow, and the results screen's award pictures. No text on any of them.
"""

import math

import cairo

from tools.art import style as S
from tools.art import ui_kit as K
from tools.art.style import PALETTE as P


def nine_panel(frame):
    return K.nine_sheet(32, lambda ctx, w, h: K.panel(ctx, 4, 4, w - 10, h - 12, frame, r=20,
                                                      border=6))


def round_button(colour, icon):
    return K.button_sheet(52, 52, colour, icon, pad=6)


def icon_arrow(direction):
    return lambda c, x, y, s: K.arrow_symbol(c, x, y, 28, direction,
                                             (1, 1, 1) if s else (0.92, 0.92, 0.92))


def icon_check(c, x, y, s):
    c.new_path()
    c.move_to(x - 11, y + 1)
    c.line_to(x - 3, y + 9)
    c.line_to(x + 12, y - 9)
    K.symbol_stroke(c, width=5)


def icon_cross(c, x, y, s):
    c.new_path()
    c.move_to(x - 9, y - 9)
    c.line_to(x + 9, y + 9)
    c.move_to(x + 9, y - 9)
    c.line_to(x - 9, y + 9)
    K.symbol_stroke(c, width=5)


def checkbox():
    """8 frames, pairs (unchecked, checked) for the looks disabled, normal, hover, pressed."""
    sh = S.Sheet(40, 40, 8, 1, 0, 0)
    for look in range(4):
        for chk in range(2):
            ctx = sh.frame(look * 2 + chk)
            col = P["cream"] if look else K.grey(P["cream"])
            edge = P["teal"] if look else K.grey(P["teal"])
            if look == 2:
                edge = S.lighten(P["teal"], 0.2)
            S.rounded_rect(ctx, 5, 6, 30, 30, 8)
            ctx.set_source_rgba(*S.SHADOW, 0.15)
            ctx.fill()
            S.rounded_rect(ctx, 4, 4, 30, 30, 8)
            S.fill_stroke(ctx, col, line=S.darken(edge, 0.2), width=3)
            if chk:
                ctx.new_path()
                ctx.move_to(11, 19)
                ctx.line_to(17, 26)
                ctx.line_to(29, 10)
                K.symbol_stroke(ctx, P["lime"] if look else K.grey(P["lime"]), 5)
    return sh


def slider():
    """Rows = looks (disabled, normal, hover, pressed); columns empty bar, filled bar."""
    sh = S.Sheet(240, 24, 2, 4, 0, 0)
    for look in range(4):
        for f in range(2):
            ctx = sh.frame(look * 2 + f)
            edge = S.darken(P["teal"], 0.3) if look else K.grey(P["teal"])
            if f == 0:
                S.rounded_rect(ctx, 3, 6, 234, 12, 6)
                S.fill_stroke(ctx, S.hexc("#E8DFCC"), line=edge, width=2)
            else:
                col = P["teal"] if look else K.grey(P["teal"])
                K.plate(ctx, 3, 6, 234, 12, S.lighten(col, 0.15 if look == 2 else 0), line=edge)
    return sh


def slider_pointer():
    sh = S.Sheet(32, 32, 4, 1, 0, 0)
    for look in range(4):
        ctx = sh.frame(look)
        col = P["coral"] if look else K.grey(P["coral"])
        if look == 2:
            col = S.lighten(col, 0.2)
        S.ellipse(ctx, 17, 18, 12, 12, S.SHADOW, line=S.SHADOW, alpha=0.2)
        S.ellipse(ctx, 16, 16, 12, 12, col, hl=0.4, width=2)
        S.ellipse(ctx, 16, 16, 4, 4, P["white"], width=1.2)
    return sh


def cursor(hand):
    sh = S.Sheet(32, 32, 1, 1, 2 if not hand else 11, 2)
    ctx = sh.frame(0)
    ctx.translate(-sh.ax, -sh.ay)
    if not hand:
        S.poly(ctx, [(3, 2), (3, 24), (9, 19), (13, 28), (17, 26), (13, 17), (21, 17)])
        S.fill_stroke(ctx, P["white"], line=K.INK, width=2)
        S.poly(ctx, [(5, 7), (5, 14), (9, 11)])
        ctx.set_source_rgba(*P["sky"], 0.5)
        ctx.fill()
    else:
        ctx.new_path()
        ctx.move_to(9, 18)
        ctx.line_to(9, 5)
        ctx.curve_to(9, 1, 14, 1, 14, 5)
        ctx.line_to(14, 13)
        ctx.curve_to(16, 11, 19, 12, 19, 14)
        ctx.curve_to(21, 12, 24, 13, 24, 16)
        ctx.curve_to(26, 15, 28, 16, 28, 19)
        ctx.line_to(28, 23)
        ctx.curve_to(28, 28, 25, 30, 21, 30)
        ctx.line_to(15, 30)
        ctx.curve_to(11, 30, 9, 27, 6, 23)
        ctx.line_to(3, 18)
        ctx.curve_to(2, 15, 6, 14, 9, 18)
        ctx.close_path()
        S.fill_stroke(ctx, P["white"], line=K.INK, width=2)
        for x in (19, 24):
            S.line(ctx, (x, 16), (x, 21), S.darken(P["stone"], 0.2), 1.2)
    return sh


# ---------------------------------------------------------------- map and results

# A won pad wears its grade's stars in the sun's yellow, one to three: the silver pad is a bright,
# cool silver, so its two stars and its shine tell it from the warm grey of a locked pad.
GRADES = [("open", P["sky"]), ("goal", S.hexc("#52C46A")), ("silver", S.hexc("#DCE6F0")),
          ("gold", P["gold"]), ("locked", S.hexc("#A8A196"))]


def grade_look(name, col):
    """A level's round pad on the map; the level number is the font's, on the pad's middle."""
    sh = S.Sheet(60, 64, 1, 1, 30, 30)
    ctx = sh.frame(0)
    S.ellipse(ctx, 3, 6, 24, 22, S.SHADOW, line=S.SHADOW, alpha=0.22)
    S.ellipse(ctx, 0, 3, 25, 23, S.darken(col, 0.3), line=S.darken(col, 0.5))
    S.ellipse(ctx, 0, 0, 25, 23, col, line=S.darken(col, 0.45), hl=0.35, width=2.5)
    S.ellipse(ctx, 0, 0, 17, 15, S.lighten(col, 0.55), line=S.darken(col, 0.25), width=1.5)
    if name == "locked":
        # a small padlock hanging at the pad's lower right: the middle stays plain, since the
        # level number is written there
        S.ellipse(ctx, 18, 17, 10, 10, P["white"], line=S.darken(col, 0.45), width=1.5)
        S.rounded_rect(ctx, 12.5, 16, 11, 8, 2)
        S.fill_stroke(ctx, P["steel"], line=K.INK, width=1.5)
        ctx.new_path()
        ctx.arc(18, 16, 3.6, math.pi, 0)
        ctx.set_source_rgb(*K.INK)
        ctx.set_line_width(1.8)
        ctx.stroke()
    elif name != "open":
        n = {"goal": 1, "silver": 2, "gold": 3}[name]
        for k in range(n):
            K.star(ctx, (k - (n - 1) / 2.0) * 15, 24, 8, P["sun"], line=K.INK if name == "silver" else None)
    return sh


def grade_pads():
    """The four reached grades in one state picture (open, goal, silver, gold), each frame
    exactly its grade-<name>.png."""
    sh = S.Sheet(60, 64, 4, 1, 30, 30)
    ctx = cairo.Context(sh.surface)
    for k, (name, col) in enumerate(GRADES[:4]):
        ctx.set_source_surface(grade_look(name, col).surface, 60 * k, 0)
        ctx.paint()
    return sh


def map_arrow():
    sh = S.Sheet(44, 56, 1, 1, 22, 52)
    ctx = sh.frame(0)
    ctx.translate(0, -26)
    ctx.rotate(0)
    K.arrow_symbol(ctx, 0, 0, 44, "down", P["coral"])
    return sh


def award(grade):
    """The results screen's award picture: a failed cloud, or a medal with 1-3 stars."""
    sh = S.Sheet(180, 180, 1, 1, 90, 90)
    ctx = sh.frame(0)
    if grade == 0:
        for x, y, r in ((-30, 10, 32), (10, -12, 40), (40, 14, 30), (0, 22, 30)):
            S.ellipse(ctx, x, y, r, r * 0.85, S.hexc("#B9C3CE"), line=S.darken(
                S.hexc("#B9C3CE"), 0.3))
        for x, y, r in ((-30, 10, 29), (10, -12, 37), (40, 14, 27), (0, 22, 27)):
            S.ellipse(ctx, x, y, r, r * 0.85, S.hexc("#CDD5DD"), line=S.hexc("#CDD5DD"),
                      width=0.1)
        K.frown(ctx, 6, 4, 26, S.hexc("#E8EDF2"))
        return sh
    col = [None, S.hexc("#52C46A"), S.hexc("#C9D3DC"), P["gold"]][grade]
    for k, c in ((-1, P["coral"]), (1, P["teal"])):
        S.poly(ctx, [(k * 10, 20), (k * 38, 80), (k * 26, 74), (k * 20, 86), (k * -4, 30)])
        S.fill_stroke(ctx, c)
    for k in range(24):
        a = k * math.pi / 12
        S.line(ctx, (math.cos(a) * 50, math.sin(a) * 50 - 10),
               (math.cos(a) * 70, math.sin(a) * 70 - 10), S.lighten(col, 0.5), 4, alpha=0.6)
    S.ellipse(ctx, 0, -10, 52, 52, col, line=S.darken(col, 0.45), hl=0.35, width=3)
    S.ellipse(ctx, 0, -10, 40, 40, S.lighten(col, 0.25), line=S.darken(col, 0.3), width=2)
    for k in range(grade):
        K.star(ctx, (k - (grade - 1) / 2.0) * 26, -10 + (abs(k - (grade - 1) / 2.0) * 6),
               16 if grade > 1 else 26, P["sun"] if grade != 2 else P["white"])
    return sh


def joy_bar():
    """One segment of the results screen's joy bars: frame 0 empty, frames 1-5 the colours of
    the five moods from grumpy (red) to delighted (green); every lit segment of a mood's bar
    shows that mood's colour, so a bar reads as its mood and its length as its share."""
    sh = S.Sheet(44, 24, 6, 1, 0, 0)
    cols = [S.hexc("#E4DDD0"), S.hexc("#F0604F"), P["orange"], P["sun"], S.hexc("#9BD468"),
            S.hexc("#3FB35C")]
    for f in range(6):
        K.plate(sh.frame(f), 3, 3, 38, 17, cols[f], r=6)
    return sh


def make(out):
    e = []

    def add(sh, path, what):
        e.append(sh.save(out, "ui/" + path, what))
    add(nine_panel("teal"), "menu/panel-teal.png", "panel, cream with a teal frame: 3 x 3 "
        "pieces of 32 px for nine-part tiling (tiledframe, or a 9-frame state image)")
    add(nine_panel("coral"), "menu/panel-coral.png", "panel, cream with a coral frame: 3 x 3 "
        "pieces of 32 px for nine-part tiling")
    add(K.tiled_button_sheet(40, 56, P["coral"]), "menu/button-big.png",
        "big menu button for three-part tiling (tiled button): rows disabled, normal, hover, "
        "pressed; columns left end, middle, right end; label in the font")
    add(K.tiled_button_sheet(32, 44, P["teal"]), "menu/button.png",
        "dialog button for three-part tiling: rows disabled, normal, hover, pressed; columns "
        "left end, middle, right end")
    for name, col, icon in (("ok", S.hexc("#52C46A"), icon_check),
                            ("cancel", P["coral"], icon_cross),
                            ("left", P["teal"], icon_arrow("left")),
                            ("right", P["teal"], icon_arrow("right")),
                            ("back", P["violet"], icon_arrow("left"))):
        add(round_button(col, icon), "menu/button-%s.png" % name,
            "round %s button: disabled, normal, hover, pressed" % name)
    add(checkbox(), "menu/checkbox.png", "check box: pairs (unchecked, checked) for "
        "disabled, normal, hover, pressed")
    add(slider(), "menu/slider.png", "slider: rows disabled, normal, hover, pressed; "
        "columns empty bar, filled bar")
    add(slider_pointer(), "menu/slider-pointer.png", "slider pointer: disabled, normal, "
        "hover, pressed")
    add(cursor(False), "menu/cursor.png", "mouse cursor, arrow; anchor its hot spot")
    add(cursor(True), "menu/cursor-hand.png", "mouse cursor, hand; anchor its hot spot")
    for name, col in GRADES:
        add(grade_look(name, col), "map/grade-%s.png" % name,
            "map level pad \"%s\" (level number in the font on its middle); anchor its centre"
            % name)
    add(grade_pads(), "map/grade-pads.png", "map level pads in one row of 4 frames: open, "
        "goal, silver, gold (each as its grade-<name>.png); anchor the pad's centre")
    add(map_arrow(), "map/maparrow.png", "map arrow to the next level (maparrow); anchor "
        "its tip")
    for g in range(4):
        add(award(g), "finish/award-%d.png" % g, "results award-%d: %s; anchor its centre"
            % (g, ["failed (a grey cloud)", "goal medal", "expert medal (silver)",
                   "master medal (gold)"][g]))
    add(joy_bar(), "finish/joy-segment.png", "joy bar segment: 0 empty, 1-5 lit in the "
        "colour of the moods grumpy (red) to delighted (green)")
    return e
