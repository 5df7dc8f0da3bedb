"""Service pictures: the concert stage, its style pictures, truss and light beams."""

import math

import cairo

from tools.art import style as S
from tools.art.style import PALETTE as P
from tools.art.sets.kinds.common import bulbs, lamp


def speaker(ctx, c, r, z0, height, lv):
    body = S.hexc("#2F2F36")
    S.ibox(ctx, c - 0.3, r - 0.3, c + 0.3, r + 0.3, z0, z0 + height, body, top=S.hexc("#4A4A55"))
    x, y = S.iso(c - 0.3, r, z0)
    for k, rr in enumerate((7, 4.5)):
        cy = y - height * (0.3 + 0.45 * k)
        S.ellipse(ctx, x + 6, cy, rr * 0.8, rr, S.hexc("#55555F"), line=S.hexc("#1C1C20"), hl=0.3)


def draw_concert(ctx, lv, st, fp, shadow=True):
    acc = S.ACCENT["concert"]
    stage_z = [16, 20, 24][lv - 1]
    deck = [P["wood"], P["wood_dark"], S.hexc("#3A3440")][lv - 1]
    if shadow:
        S.ishadow(ctx, -0.45, 0.55, 5.45, 2.45, stage_z + 40, 0.9)
    # stage platform
    S.ibox(ctx, -0.45, 0.55, 5.45, 2.45, 0, stage_z, deck, top=S.lighten(deck, 0.2))
    # skirt lights along the stage front
    for k in range(12):
        c = -0.3 + 5.6 * (k + 0.5) / 12
        x, y = S.iso(c, 0.55, stage_z * 0.5)
        on = st != "A" and (k % 2 == 0 or st == "C")
        S.ellipse(ctx, x, y, 2.2, 2.2, P["sun"] if on else S.mix(P["sun"], P["slate"], 0.6),
                  width=1)
    # truss: two posts at the back corners and a bar over the stage
    t_z = stage_z + 120
    for c in (-0.3, 5.3):
        a = S.iso(c, 2.7, stage_z)
        b = S.iso(c, 2.7, t_z)
        S.line(ctx, a, b, S.darken(P["steel"], 0.35), 6)
        S.line(ctx, a, b, P["steel"], 2.5)
    a, b = S.iso(-0.3, 2.7, t_z), S.iso(5.3, 2.7, t_z)
    S.line(ctx, a, b, S.darken(P["steel"], 0.35), 7)
    S.line(ctx, a, b, P["steel"], 3)
    for k in range(7):
        c = -0.3 + 5.6 * k / 6
        x, y = S.iso(c, 2.7, t_z)
        S.line(ctx, (x, y), (x + 5, y + 7), S.darken(P["steel"], 0.35), 1.5)
    # spot lamps on the truss
    spots = 3 + lv
    for k in range(spots):
        c = 0.1 + 4.8 * k / (spots - 1)
        x, y = S.iso(c, 2.7, t_z)
        col = [P["pink"], P["sun"], P["sky"], P["violet"], P["lime"], P["orange"]][k % 6]
        if st != "A":
            beam = cairo.LinearGradient(x, y, x, y + 90)
            beam.add_color_stop_rgba(0, *col, 0.35 if st == "C" else 0.22)
            beam.add_color_stop_rgba(1, *col, 0.0)
            S.poly(ctx, [(x - 3, y + 6), (x + 3, y + 6), (x + 16, y + 90), (x - 16, y + 90)])
            ctx.set_source(beam)
            ctx.fill()
        S.rounded_rect(ctx, x - 5, y + 1, 10, 9, 2)
        S.fill_stroke(ctx, S.hexc("#2F2F36"))
        S.ellipse(ctx, x, y + 9, 3.5, 1.8, col if st != "A" else S.mix(col, P["slate"], 0.6),
                  width=1)
    # speakers at both front corners
    speaker(ctx, 5.1, 1.0, stage_z, 36 + 8 * lv, lv)
    speaker(ctx, -0.1, 1.0, stage_z, 36 + 8 * lv, lv)
    if lv >= 2:
        speaker(ctx, 5.1, 2.2, stage_z, 26, lv)
        speaker(ctx, -0.1, 2.2, stage_z, 26, lv)
    # the status lamp on top of the front left speaker, in front of every backdrop
    x, y = S.iso(-0.1, 1.0, stage_z + 36 + 8 * lv)
    lamp(ctx, x, y - 8, st, acc, 5)
    if lv == 3:
        bulbs(ctx, S.iso(-0.3, 2.7, t_z - 6), S.iso(5.3, 2.7, t_z - 6), 14, st != "A", 8)


def stage_styles(fp):
    """stage-pop, stage-rock, stage-country: the backdrop and instruments of each style, in
    the concert's frame; and anim-<style>1..3: little 4-frame loops (lights, notes, flags)."""
    out = []
    stage_z = [16, 20, 24][fp.level - 1]
    for style in ("pop", "rock", "country"):
        sh = S.Sheet(fp.fw, fp.fh, 1, 1, fp.ax, fp.ay)
        ctx = sh.frame(0)
        back = {"pop": [P["pink"], P["violet"]], "rock": [S.hexc("#2B2B33"), P["red"]],
                "country": [P["wood_light"], P["wood"]]}[style]
        # backdrop on the back edge of the stage
        pts = [S.iso(0.2, 2.65, stage_z), S.iso(4.8, 2.65, stage_z),
               S.iso(4.8, 2.65, stage_z + 84), S.iso(0.2, 2.65, stage_z + 84)]
        S.face(ctx, pts, back[0], hl=0.2, sh=0.15)
        if style == "pop":
            for k in range(9):
                c = 0.5 + 4.0 * k / 8
                x, y = S.iso(c, 2.6, stage_z + 24 + 40 * ((k * 37) % 5) / 5)
                star(ctx, x, y, 6, P["white"] if k % 2 else P["sun"])
            # keyboard on a stand
            x, y = S.iso(1.5, 1.7, stage_z)
            S.line(ctx, (x - 8, y), (x + 8, y - 18), P["slate"], 2.5)
            S.line(ctx, (x + 8, y), (x - 8, y - 18), P["slate"], 2.5)
            S.box(ctx, 1.0, 1.5, 1.0, 0.35, stage_z + 18, stage_z + 24, P["white"],
                  top=P["white"])
            for k in range(8):
                S.line(ctx, S.iso(1.05 + k * 0.11, 1.35, stage_z + 24),
                       S.iso(1.05 + k * 0.11, 1.6, stage_z + 24), P["slate"], 1)
        elif style == "rock":
            # lightning bolt on the backdrop, amp stack and drum kit
            x, y = S.iso(2.5, 2.6, stage_z + 55)
            S.poly(ctx, [(x - 6, y - 30), (x + 10, y - 30), (x + 2, y - 8), (x + 12, y - 8),
                         (x - 8, y + 26), (x - 2, y + 2), (x - 12, y + 2)])
            S.fill_stroke(ctx, P["sun"])
            S.box(ctx, 3.9, 1.9, 0.7, 0.5, stage_z, stage_z + 36, S.hexc("#1F1F24"),
                  top=S.hexc("#3A3A44"))
            drum_kit(ctx, 2.0, 1.8, stage_z, P["red"])
        else:
            # barn planks, a wagon wheel, hay bales
            for k in range(1, 10):
                c = 0.2 + 4.6 * k / 10
                S.line(ctx, S.iso(c, 2.62, stage_z), S.iso(c, 2.62, stage_z + 84),
                       S.darken(back[0], 0.2), 1.5)
            x, y = S.iso(1.0, 2.6, stage_z + 45)
            ctx.new_path()
            ctx.arc(x, y, 18, 0, 2 * math.pi)
            ctx.set_source_rgb(*P["wood_dark"])
            ctx.set_line_width(4)
            ctx.stroke()
            for k in range(8):
                a = k * math.pi / 4
                S.line(ctx, (x, y), (x + 18 * math.cos(a), y + 18 * math.sin(a)),
                       P["wood_dark"], 2)
            S.ibox(ctx, 3.3, 1.4, 4.2, 2.0, stage_z, stage_z + 16, P["sun"],
                   top=S.lighten(P["sun"], 0.3))
            S.ibox(ctx, 1.3, 1.7, 2.2, 2.3, stage_z, stage_z + 16, P["sun"],
                   top=S.lighten(P["sun"], 0.3))
        # microphone stand at the front centre
        x, y = S.iso(2.5, 1.0, stage_z)
        S.line(ctx, (x, y), (x, y - 34), P["slate"], 2)
        S.ellipse(ctx, x, y - 36, 3, 3.5, S.hexc("#55555F"), width=1)
        out.append(("stage-%s" % style, sh, "stage picture of the %s style" % style))
        for k in range(1, 4):
            an = S.Sheet(fp.fw, fp.fh, 4, 1, fp.ax, fp.ay)
            for f in range(4):
                style_anim(an.frame(f), style, k, f, stage_z)
            out.append(("anim-%s%d" % (style, k), an,
                        "4-frame loop %d of the %s stage" % (k, style)))
    return out


def star(ctx, x, y, r, colour):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    S.poly(ctx, pts)
    S.fill_stroke(ctx, colour, width=1.2)


def drum_kit(ctx, c, r, z, colour):
    x, y = S.iso(c, r, z)
    S.cylinder(ctx, x, y, 12, 6, 0, 16, colour, top=P["white"])
    S.cylinder(ctx, x - 18, y - 6, 7, 3.5, 10, 18, colour, top=P["white"])
    S.cylinder(ctx, x + 18, y - 6, 7, 3.5, 10, 18, colour, top=P["white"])
    S.line(ctx, (x + 26, y - 4), (x + 26, y - 34), P["slate"], 1.5)
    S.ellipse(ctx, x + 26, y - 34, 10, 3, P["gold"], width=1.2)


def style_anim(ctx, style, k, f, stage_z):
    """Loop k of a style: 1 notes rising, 2 flashing floor lights, 3 a waving banner/flags."""
    if k == 1:
        col = {"pop": P["pink"], "rock": P["sun"], "country": P["wood_dark"]}[style]
        for j in range(3):
            t = ((f + j * 1.3) % 4) / 4.0
            x, y = S.iso(1.0 + j * 1.6, 1.3, stage_z + 40 + 60 * t)
            note(ctx, x + 8 * math.sin(t * 6 + j), y, col, 1.0 - t * 0.6)
    elif k == 2:
        cols = {"pop": [P["pink"], P["sky"], P["sun"]], "rock": [P["red"], P["orange"],
                                                                   P["sun"]],
                "country": [P["sun"], P["orange"], P["cream"]]}[style]
        for j in range(5):
            c = 0.3 + j * 1.1
            on = (j + f) % 2 == 0
            x, y = S.iso(c, 1.2, stage_z)
            col = cols[(j + f) % 3]
            if on:
                g = cairo.RadialGradient(x, y, 1, x, y, 20)
                g.add_color_stop_rgba(0, *col, 0.6)
                g.add_color_stop_rgba(1, *col, 0)
                ctx.set_source(g)
                ctx.arc(x, y, 20, 0, 2 * math.pi)
                ctx.fill()
    else:
        col = {"pop": [P["sun"], P["sky"]], "rock": [P["red"], S.hexc("#2B2B33")],
               "country": [P["coral"], P["cream"]]}[style]
        a = S.iso(-0.2, 2.6, stage_z + 110)
        b = S.iso(5.2, 2.6, stage_z + 110)
        n = 11
        for j in range(n):
            t = j / (n - 1)
            x = a[0] + (b[0] - a[0]) * t
            y = a[1] + (b[1] - a[1]) * t + 4 * math.sin(t * math.pi) + 1.5 * math.sin(
                f * math.pi / 2 + j)
            sway = 2.5 * math.sin(f * math.pi / 2 + j * 0.8)
            S.poly(ctx, [(x - 5, y), (x + 5, y), (x + sway, y + 12)])
            S.fill_stroke(ctx, col[j % 2], width=1)


def note(ctx, x, y, colour, alpha=1.0):
    S.ellipse(ctx, x, y, 4, 3, colour, alpha=alpha, width=1.2)
    S.line(ctx, (x + 3.5, y), (x + 3.5, y - 13), colour, 2, alpha)
    S.line(ctx, (x + 3.5, y - 13), (x + 9, y - 9), colour, 2, alpha)


def stagelight_truss():
    """The stage light service: a truss across the top of the floor carrying the six beams'
    lamps (the beams' screen points are 320..705, y 48..57)."""
    sh = S.Sheet(480, 70, 2, 1, 0, 0)
    lamps = [(320, 48), (380, 52), (455, 57), (562, 57), (647, 52), (705, 48)]
    for f in range(2):
        ctx = sh.frame(f)
        ctx.translate(-272, 0)   # frame x 0 is screen x 272
        ctx.new_path()
        ctx.move_to(290, 40)
        ctx.curve_to(420, 52, 600, 52, 735, 40)
        ctx.set_source_rgb(*S.darken(P["steel"], 0.4))
        ctx.set_line_width(7)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*P["steel"])
        ctx.set_line_width(3)
        ctx.stroke()
        for x, y in lamps:
            S.rounded_rect(ctx, x - 7, y - 10, 14, 14, 3)
            S.fill_stroke(ctx, S.hexc("#2F2F36"))
            S.ellipse(ctx, x, y + 3, 5, 2.5, P["sun"] if f else S.mix(P["sun"], P["slate"], 0.6),
                      width=1)
    return sh


def light_beam(colour):
    """One stage-light beam: a soft cone hanging down from its lamp, which is the anchor (the
    rotation point)."""
    length, spread = 330, 60
    sh = S.Sheet(2 * spread + 8, length + 8, 1, 1, spread + 4, 4)
    ctx = sh.frame(0)
    g = cairo.LinearGradient(0, 0, 0, length)
    g.add_color_stop_rgba(0, *colour, 0.55)
    g.add_color_stop_rgba(0.7, *colour, 0.18)
    g.add_color_stop_rgba(1, *colour, 0.0)
    S.poly(ctx, [(-5, 0), (5, 0), (spread, length), (-spread, length)])
    ctx.set_source(g)
    ctx.fill()
    g2 = cairo.LinearGradient(0, 0, 0, length)
    g2.add_color_stop_rgba(0, 1, 1, 1, 0.45)
    g2.add_color_stop_rgba(0.6, 1, 1, 1, 0.0)
    S.poly(ctx, [(-2, 0), (2, 0), (spread * 0.3, length), (-spread * 0.3, length)])
    ctx.set_source(g2)
    ctx.fill()
    return sh
