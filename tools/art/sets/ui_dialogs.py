"""Panels of the dialogs and the profile screen (ui/dialog/, ui/profile/), and the program's
window icon.

Each panel is one whole picture at the size its screen lays out (no tiling), in the panel
look of the front end (cream with a coloured frame) with a badge of its own at the top, so the
three read apart at a glance: the confirmation a coral frame and a question badge, the pause
dialog a teal frame and a pause badge, the profile screen a sun frame, a person badge and a
sunken list area. The titles and texts come from the fonts; the bands they go on are plain.

The window icon (icon/icon.png and icon/icon_ru.png in the program's resource archive, which
the setting icon names) is the club's badge at 32 x 32: a parasol over the sea at sunset. It
carries no letters, so the Russian form is the same picture.
"""

import math
import os

import cairo

from tools.art import style as S
from tools.art import ui_kit as K
from tools.art.style import PALETTE as P


def badge(ctx, cx, cy, r, colour, symbol):
    """A round raised badge sitting on the panel's top edge, with a white symbol."""
    S.ellipse(ctx, cx + 2, cy + 4, r, r, S.SHADOW, line=S.SHADOW, alpha=0.18)
    S.ellipse(ctx, cx, cy, r, r, colour, line=S.darken(colour, 0.35), hl=0.25, width=2.5)
    S.ellipse(ctx, cx, cy, r - 5, r - 5, S.darken(colour, 0.08), line=S.lighten(colour, 0.35),
              width=1.5)
    symbol(ctx, cx, cy, r)


def sym_question(ctx, cx, cy, r):
    ctx.new_path()
    ctx.arc(cx, cy - r * 0.22, r * 0.3, math.pi * 1.05, math.pi * 2.25)
    ctx.line_to(cx, cy + r * 0.2)
    K.symbol_stroke(ctx, width=r * 0.17)
    S.ellipse(ctx, cx, cy + r * 0.48, r * 0.11, r * 0.11, (1, 1, 1),
              line=S.darken(K.INK, 0.1), width=1.5)


def sym_pause(ctx, cx, cy, r):
    for dx in (-0.22, 0.22):
        S.rounded_rect(ctx, cx + dx * r - r * 0.11, cy - r * 0.36, r * 0.22, r * 0.72, r * 0.06)
        K.symbol_fill(ctx)


def sym_person(ctx, cx, cy, r):
    ctx.new_path()
    ctx.arc(cx, cy - r * 0.2, r * 0.22, 0, 2 * math.pi)
    K.symbol_fill(ctx)
    ctx.new_path()
    ctx.move_to(cx - r * 0.42, cy + r * 0.46)
    ctx.curve_to(cx - r * 0.42, cy + r * 0.02, cx + r * 0.42, cy + r * 0.02,
                 cx + r * 0.42, cy + r * 0.46)
    ctx.close_path()
    K.symbol_fill(ctx)


def title_band(ctx, x, y, w, h, colour):
    """The plain band the title text goes on: a raised plate in the frame's colour."""
    K.plate(ctx, x, y, w, h, S.lighten(colour, 0.55), r=h / 2.0, line=S.darken(colour, 0.1))


def sunken(ctx, x, y, w, h, r=12):
    """A recessed area (a list or a text block) on the panel."""
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source_rgb(*S.mix(P["cream"], P["white"], 0.55))
    ctx.fill()
    ctx.save()
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.clip()
    S.rounded_rect(ctx, x - 2, y - 8, w + 4, 14, r)
    ctx.set_source_rgba(*S.SHADOW, 0.12)
    ctx.fill()
    ctx.restore()
    S.rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source_rgb(*S.darken(P["cream"], 0.18))
    ctx.set_line_width(1.5)
    ctx.stroke()


def confirm_panel():
    w, h = 520, 280
    sh = S.picture(w, h)
    ctx = sh.frame(0)
    K.panel(ctx, 6, 30, w - 14, h - 40, "coral", r=22, border=7)
    sunken(ctx, 40, 86, 440, 88, 14)
    badge(ctx, w / 2.0, 34, 28, P["coral"], sym_question)
    return sh


def pause_panel():
    w, h = 560, 480
    sh = S.picture(w, h)
    ctx = sh.frame(0)
    K.panel(ctx, 6, 6, w - 14, h - 16, "teal", r=24, border=7)
    title_band(ctx, 88, 24, w - 176, 60, P["teal"])
    badge(ctx, 52, 54, 30, P["teal"], sym_pause)
    # a soft divider between the buttons and the option controls
    for x in range(48, w - 48, 14):
        S.ellipse(ctx, x, 300, 2.2, 2.2, S.darken(P["cream"], 0.15), line=S.darken(P["cream"],
                  0.15), width=0.5)
    return sh


def profile_panel():
    w, h = 640, 540
    sh = S.picture(w, h)
    ctx = sh.frame(0)
    K.panel(ctx, 6, 6, w - 14, h - 16, S.darken(P["sun"], 0.08), r=24, border=7)
    title_band(ctx, 96, 24, w - 192, 60, P["orange"])
    badge(ctx, 56, 54, 30, P["orange"], sym_person)
    sunken(ctx, 40, 100, 560, 320, 16)
    # faint row lines in the list area, one a 40 px row
    for y in range(140, 420, 40):
        S.line(ctx, (56, y), (584, y), S.darken(P["cream"], 0.08), 1.2)
    return sh


def window_icon(size=32):
    """The club's badge: a coral parasol over the turquoise sea, a low sun, a sand strip.
    Transparent corners, opaque body (the desktop hands the pixels to the window as they are)."""
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surf)
    ctx.scale(size / 32.0, size / 32.0)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    S.rounded_rect(ctx, 1, 1, 30, 30, 7)
    ctx.save()
    ctx.clip()
    g = cairo.LinearGradient(0, 1, 0, 31)
    g.add_color_stop_rgb(0, *S.lighten(P["sky"], 0.35))
    g.add_color_stop_rgb(0.55, *S.mix(P["sun"], P["white"], 0.45))
    ctx.set_source(g)
    ctx.paint()
    S.ellipse(ctx, 22, 17, 6.5, 6.5, P["sun"], line=S.darken(P["sun"], 0.2), width=1)
    ctx.rectangle(0, 18, 32, 7)
    ctx.set_source_rgb(*P["sea"])
    ctx.fill()
    S.line(ctx, (3, 20.5), (9, 20.5), P["foam"], 1.2)
    S.line(ctx, (18, 22.5), (26, 22.5), P["foam"], 1.2)
    ctx.rectangle(0, 24, 32, 8)
    ctx.set_source_rgb(*P["sand"])
    ctx.fill()
    # the parasol: pole, then the canopy with two coral and white panels
    S.line(ctx, (12.5, 10), (12.5, 27.5), S.darken(P["wood"], 0.25), 1.8)
    canopy = ((3, 12.5), (4, 4.5), (21, 4.5), (22, 12.5))
    S.arch(ctx, *canopy)
    S.paint_fill(ctx, P["coral"])
    S.arch(ctx, (9.5, 12.5), (10, 6.8), (15, 6.8), (15.5, 12.5))
    S.paint_fill(ctx, P["white"])
    # the outline last, over the white panel's foot
    S.arch(ctx, *canopy)
    S.paint_stroke(ctx, S.darken(P["coral"], 0.4), 1.2)
    ctx.restore()
    S.rounded_rect(ctx, 1, 1, 30, 30, 7)
    ctx.set_source_rgb(*S.darken(P["teal"], 0.25))
    ctx.set_line_width(2)
    ctx.stroke()
    surf.flush()
    return surf


def make(out):
    return [
        confirm_panel().save(out, "ui/dialog/confirm-panel.png",
                             "confirmation dialog panel, coral frame, question badge on its top "
                             "edge; the question in the font on the sunken area x 40..480, "
                             "y 86..174, the yes and no buttons along y 190..260"),
        pause_panel().save(out, "ui/dialog/pause-panel.png",
                           "pause dialog panel, teal frame, pause badge at the upper left; the "
                           "title in the font on the band x 88..472, y 24..84, the buttons "
                           "above the dotted line at y 300, the option controls below it"),
        profile_panel().save(out, "ui/profile/profile-panel.png",
                             "profile screen panel, sun frame, person badge at the upper left; "
                             "the title on the band x 96..544, y 24..84, the name list on the "
                             "sunken area x 40..600, y 100..420 (rows of 40 px), the buttons "
                             "along y 440..520"),
    ]


def make_archive(out):
    names = []
    icon = window_icon(32)
    # no letters on the badge: the Russian form is the same picture
    for rel in ("icon/icon.png", "icon/icon_ru.png"):
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        icon.write_to_png(path)
        names.append(rel)
    return names
