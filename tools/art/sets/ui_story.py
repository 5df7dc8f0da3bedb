"""Pictures that tell the game: the six rules pages (ui/rules/pages.png) and the end-of-game
picture (ui/finish_game/finish-game.png).

They are put together from the club's own drawings, read from the output folder where the
people, services, floor and interface sets (run earlier, in name order) wrote them, so the
pages always show the game as it looks. No text on them (the pages' texts come from the
locale); the digits 1 and 2 on page 2 are the order of the two clicks.

Rules pages, one frame each, 600 x 340, a sheet of 3 columns x 2 rows (frame i is page i):
0 the clients queue at the entrance, 1 a balloon over each client shows the wish, 2 click the
balloon, then the service, 3 the client pays the bill at the cash desk and leaves tips for the
tips boy, 4 served quickly clients grow happy, kept waiting they leave, 5 the money buys
upgrades: a finer service.
"""

import math
import os

import cairo

from tools.art import style as S
from tools.art import ui_kit as K
from tools.art.sets import people
from tools.art.style import PALETTE as P

PAGE_W, PAGE_H = 600, 340

# the sprite-sheet cut and anchor of the pictures the pages use (as their sets write them)
PERSON = (8, 1, 40, 104)      # walk sheets; the waiting and service sheets have 4 or 6 frames
CUTS = {
    "ui/game/balloon.png": (4, 1, 0, 0),
    "ui/game/balloon-wills.png": (10, 1, 0, 0),
    "ui/game/bill-cash.png": (4, 1, 32, 24),
    "ui/game/bill-tips.png": (4, 1, 28, 30),
    "ui/game/coin-spin.png": (6, 1, 12, 12),
    "ui/game/effect-2s.png": (8, 1, 32, 72),
    "ui/game/frown-sign.png": (1, 1, 26, 56),
    "ui/game/sparkle.png": (4, 1, 12, 12),
    "ui/game/trail-star.png": (4, 1, 9, 9),
    "ui/menu/cursor-hand.png": (1, 1, 11, 2),
    "ui/hud/clock.png": (1, 1, 54, 54),
    "people/joy-meter.png": (people.JOY_FRAMES, 1, people.JOY_W // 2, people.JOY_H // 2),
    "floor/entrance.png": (1, 1, 56, 150),
    "floor/palm.png": (1, 1, 100, 194),
    "floor/palm-small.png": (1, 1, 100, 164),
    "floor/flower-box.png": (1, 1, 30, 40),
    "services/line/line-1.png": (3, 1, 50, 102),
    "services/bar/bar-1.png": (3, 1, 62, 172),
    "services/bar/bar-2.png": (3, 1, 86, 184),
    "services/bar/bar-2-glow.png": (2, 1, 86, 184),
    "services/bar/bar-5.png": (3, 1, 134, 208),
    "services/cafe/cafe-1.png": (3, 1, 62, 154),
    "services/cashdesk/cashdesk-2.png": (3, 1, 46, 148),
    "services/concert/concert-3.png": (3, 1, 98, 280),
    "decor/clubsign-1.png": (3, 1, 52, 156),
}
WISH = {"bar": 0, "cafe": 1, "rent": 2, "rentexit": 3, "machine": 4, "mgolf": 5, "ahockey": 6,
        "darts": 7, "concert": 8, "pay": 9}


class Pics:
    """The drawings of the output folder, each read once."""

    def __init__(self, out):
        self.out = out
        self.cache = {}

    def surface(self, rel):
        if rel not in self.cache:
            self.cache[rel] = cairo.ImageSurface.create_from_png(os.path.join(self.out, rel))
        return self.cache[rel]

    def cut(self, rel):
        if rel in CUTS:
            return CUTS[rel]
        if rel.startswith("people/"):
            w = self.surface(rel).get_width()
            return (w // 80, 1, 40, 104)
        raise KeyError(rel)

    def put(self, ctx, rel, frame, x, y, s=1.0, alpha=1.0):
        """Frame `frame` of the picture `rel` with its anchor at (x, y), scaled by s."""
        src = self.surface(rel)
        cols, rows, ax, ay = self.cut(rel)
        fw, fh = src.get_width() // cols, src.get_height() // rows
        col, row = frame % cols, frame // cols
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(s, s)
        ctx.rectangle(-ax, -ay, fw, fh)
        ctx.clip()
        ctx.set_source_surface(src, -ax - col * fw, -ay - row * fh)
        if s != 1.0:
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint_with_alpha(alpha)
        ctx.restore()

    def person(self, ctx, who, pose, frame, x, y, s=1.0):
        self.put(ctx, "people/%s-%s.png" % (who, pose) if pose else "people/%s.png" % who,
                 frame, x, y, s)

    def balloon(self, ctx, wish, x, y, state=1, s=1.0):
        """A wish balloon whose tail tip points at (x, y) (the client's head)."""
        bx, by = x - 4 * s, y - 64 * s
        self.put(ctx, "ui/game/balloon.png", state, bx, by, s)
        self.put(ctx, "ui/game/balloon-wills.png", WISH[wish], bx, by, s)


# ---------------------------------------------------------------- the page's ground

def page_ground(ctx, seed, sea_h=78):
    """The card every page is drawn on: the sea at the top, the club's sand floor with its
    tiles below, a teal frame around (the caller clips to the card)."""
    S.rounded_rect(ctx, 3, 3, PAGE_W - 6, PAGE_H - 6, 22)
    ctx.clip()
    S.vertical_gradient(ctx, 0, 0, PAGE_W, sea_h + 10, S.lighten(P["sea"], 0.2), P["sea"],
                        span=(0, sea_h))
    r = S.rng(seed)
    for _ in range(14):
        x, y = r.uniform(10, PAGE_W - 10), r.uniform(10, sea_h - 16)
        S.ripple(ctx, x, y, 9, P["foam"], 0.5)
    # the shore: foam, then sand
    shore(ctx, sea_h, P["foam"])
    shore(ctx, sea_h + 5, P["sand"])
    # the floor's tile lattice, faint, in the 2:1 diamond look
    ctx.save()
    ctx.rectangle(0, sea_h + 14, PAGE_W, PAGE_H)
    ctx.clip()
    for k in range(-30, 40):
        x0 = k * 48
        S.line(ctx, (x0, sea_h + 14), (x0 + 2 * (PAGE_H - sea_h), PAGE_H + 14), P["grout"], 1.2,
               alpha=0.55)
        S.line(ctx, (x0, sea_h + 14), (x0 - 2 * (PAGE_H - sea_h), PAGE_H + 14), P["grout"], 1.2,
               alpha=0.55)
    ctx.restore()


def shore(ctx, y, colour):
    """The page below a wavy edge around the row y (crests 7 px up and down), filled."""
    ctx.new_path()
    ctx.move_to(0, y)
    for i in range(13):
        x = i * 50
        ctx.curve_to(x + 16, y - 7, x + 34, y + 7, x + 50, y)
    ctx.line_to(PAGE_W, PAGE_H)
    ctx.line_to(0, PAGE_H)
    ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill()


def page_frame(ctx):
    ctx.reset_clip()
    S.rounded_rect(ctx, 3, 3, PAGE_W - 6, PAGE_H - 6, 22)
    ctx.set_source_rgb(*P["teal"])
    ctx.set_line_width(5)
    ctx.stroke()
    S.rounded_rect(ctx, 1, 1, PAGE_W - 2, PAGE_H - 2, 24)
    ctx.set_source_rgb(*S.darken(P["teal"]))
    ctx.set_line_width(1.5)
    ctx.stroke()


def flow_arrow(ctx, a, b, bend=0.0, colour=None, dashed=False, width=7):
    """A fat curved arrow from a to b (bend lifts its middle, in px), in the symbol style."""
    colour = colour or P["sun"]
    mx, my = (a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0 - bend
    # the head points along the curve's end tangent
    ang = math.atan2(b[1] - my, b[0] - mx)
    hx, hy = b[0] - math.cos(ang) * 14, b[1] - math.sin(ang) * 14
    ctx.new_path()
    ctx.move_to(*a)
    ctx.curve_to(mx, my, mx, my, hx, hy)
    if dashed:
        ctx.set_dash([2, 14])
    K.symbol_stroke(ctx, colour, width=width)
    ctx.set_dash([])
    ctx.save()
    ctx.translate(b[0], b[1])
    ctx.rotate(ang)
    S.poly(ctx, [(2, 0), (-20, -13), (-15, 0), (-20, 13)])
    ctx.restore()
    K.symbol_fill(ctx, colour)


def number_badge(ctx, x, y, n, colour=None):
    colour = colour or P["coral"]
    S.ellipse(ctx, x + 1.5, y + 2.5, 15, 15, S.SHADOW, line=S.SHADOW, alpha=0.2)
    S.ellipse(ctx, x, y, 15, 15, colour, line=S.darken(colour, 0.4), hl=0.3, width=2.5)
    S.text(ctx, x, y + 7, str(n), size=20)


def floor_shadow(ctx, x, y, rx=18, ry=6):
    S.ellipse_path(ctx, x + 3, y + 1, rx, ry)
    ctx.set_source_rgba(*S.SHADOW, 0.16)
    ctx.fill()


# ---------------------------------------------------------------- the six pages

def page_queue(pics, ctx):
    """0: clients arrive through the entrance and wait in the queue by the club sign."""
    page_ground(ctx, 11)
    pics.put(ctx, "floor/palm.png", 0, 556, 150, 0.62)
    pics.put(ctx, "floor/palm-small.png", 0, 40, 140, 0.6)
    # the queue runs up-right from the entrance, people spaced wider than the floor's cells
    # so each one reads
    ox, oy = 84, 312
    pics.put(ctx, "floor/entrance.png", 0, ox, oy)
    step = (42, -21)
    spots = [(ox + step[0] * (k + 1), oy + step[1] * (k + 1)) for k in range(4)]
    sx, sy = spots[-1][0] + 62, spots[-1][1] - 10
    pics.put(ctx, "decor/clubsign-1.png", 2, sx, sy)
    for k, who in reversed(list(enumerate(("M1", "W2", "M4", "W3")))):
        x, y = spots[k]
        floor_shadow(ctx, x, y)
        pics.person(ctx, who, "W-RU", 1 + k % 3, x, y, 1.05)
    # one more just stepping in through the arch
    floor_shadow(ctx, ox + 4, oy + 2)
    pics.person(ctx, "M3", "RU", 2, ox + 4, oy + 2, 1.05)
    # the club floor waiting for them, past the sign
    pics.put(ctx, "services/cafe/cafe-1.png", 0, 476, 292, 0.95)
    flow_arrow(ctx, (sx + 40, sy - 110), (sx + 140, sy - 40), bend=34)
    page_frame(ctx)


def page_wishes(pics, ctx):
    """1: a balloon over each client shows what the client wishes."""
    page_ground(ctx, 12)
    pics.put(ctx, "floor/palm-small.png", 0, 36, 140, 0.55)
    row = [("M2", "bar", 88, 300), ("W1", "cafe", 218, 276), ("M3", "mgolf", 348, 300),
           ("W4", "pay", 474, 276)]
    for who, wish, x, y in row:
        floor_shadow(ctx, x, y, 22, 7)
        pics.person(ctx, who, "W", 1, x, y, 1.2)
        pics.put(ctx, "people/joy-meter.png", 7, x, y - 126, 1.1)
        pics.balloon(ctx, wish, x + 20, y - 136, 1, 1.25)
    page_frame(ctx)


def page_click(pics, ctx):
    """2: click the client's balloon, then the service that grants the wish."""
    page_ground(ctx, 13)
    cx, cy = 120, 300
    floor_shadow(ctx, cx, cy, 22, 7)
    pics.person(ctx, "W2", "W", 1, cx, cy, 1.2)
    pics.balloon(ctx, "bar", cx + 8, cy - 130, 3, 1.3)
    pics.put(ctx, "ui/menu/cursor-hand.png", 0, cx + 56, cy - 168, 1.5)
    number_badge(ctx, cx + 106, cy - 196, 1)
    # the bar, aimed at: its glow under the idle look
    bx, by = 440, 290
    pics.put(ctx, "services/bar/bar-2-glow.png", 1, bx, by)
    pics.put(ctx, "services/bar/bar-2.png", 0, bx, by)
    pics.put(ctx, "ui/menu/cursor-hand.png", 0, bx + 30, by - 60, 1.5)
    number_badge(ctx, bx + 82, by - 92, 2)
    flow_arrow(ctx, (cx + 100, cy - 120), (bx - 60, by - 90), bend=56, dashed=True)
    page_frame(ctx)


def page_pay(pics, ctx):
    """3: the client pays the bill at the cash desk; tips left behind go to the tips boy."""
    page_ground(ctx, 14)
    # the cash desk with the cashier and a client at its counter
    dx, dy = 150, 268
    pics.put(ctx, "services/cashdesk/cashdesk-2.png", 2, dx, dy)
    floor_shadow(ctx, dx + 60, dy + 38, 20, 6)
    pics.person(ctx, "M4", "W-LU", 1, dx + 60, dy + 38, 1.1)
    pics.put(ctx, "ui/game/bill-cash.png", 1, dx + 40, dy - 150, 1.25)
    pics.put(ctx, "ui/menu/cursor-hand.png", 0, dx + 56, dy - 146, 1.4)
    # coins fly off the bill
    for k, (x, y) in enumerate(((dx + 92, dy - 166), (dx + 124, dy - 186), (dx + 160, dy - 194),
                                (dx + 196, dy - 186))):
        pics.put(ctx, "ui/game/coin-spin.png", (k * 2) % 6, x, y, 1.3)
    pics.put(ctx, "ui/game/sparkle.png", 1, dx + 212, dy - 160)
    # tips on the floor by a table, the tips boy on his way
    pics.put(ctx, "services/cafe/cafe-1.png", 0, 470, 250, 0.85)
    tx, ty = 404, 300
    pics.put(ctx, "ui/game/bill-tips.png", 1, tx, ty, 1.2)
    pics.put(ctx, "ui/game/sparkle.png", 0, tx - 26, ty - 34)
    pics.put(ctx, "ui/game/sparkle.png", 2, tx + 30, ty - 40)
    floor_shadow(ctx, tx + 96, ty + 16)
    pics.person(ctx, "tipsboy", "LD", 3, tx + 96, ty + 16, 1.1)
    for k in range(3):
        pics.put(ctx, "ui/game/trail-star.png", k, tx + 10 + k * 24, ty - 60 - k * 6)
    page_frame(ctx)


def page_joy(pics, ctx):
    """4: served quickly, clients grow happy; kept waiting, they walk off unhappy."""
    page_ground(ctx, 15)
    # the happy one, hearts rising, joy meter full
    hx, hy = 150, 300
    floor_shadow(ctx, hx, hy, 22, 7)
    pics.put(ctx, "ui/game/effect-2s.png", 1, hx, hy - 24, 1.5)
    pics.person(ctx, "W1", "dance-LD", 2, hx, hy, 1.25)
    pics.put(ctx, "people/joy-meter.png", 9, hx, hy - 146, 1.4)
    # between them, the time the client waits
    pics.put(ctx, "ui/hud/clock.png", 0, 300, 170, 0.7)
    flow_arrow(ctx, (262, 236), (218, 262), bend=0, colour=P["lime"], width=6)
    flow_arrow(ctx, (338, 236), (382, 262), bend=0, colour=P["coral"], width=6)
    # the unhappy one, walking off with the frown sign
    ux, uy = 460, 300
    floor_shadow(ctx, ux, uy, 22, 7)
    pics.person(ctx, "M2", "RD", 4, ux, uy, 1.25)
    pics.put(ctx, "ui/game/frown-sign.png", 0, ux + 44, uy - 112, 1.25)
    pics.put(ctx, "people/joy-meter.png", 0, ux - 6, uy - 146, 1.4)
    page_frame(ctx)


def page_upgrades(pics, ctx):
    """5: the money earned buys upgrades: the same service, finer and quicker."""
    page_ground(ctx, 16)
    pics.put(ctx, "services/bar/bar-1.png", 0, 106, 262, 0.95)
    pics.put(ctx, "services/bar/bar-5.png", 0, 406, 286, 0.95)
    for k in range(5):
        pics.put(ctx, "ui/game/sparkle.png", k % 4, 360 + (k * 53) % 180, 110 + (k * 37) % 70)
    # the price: a stack of coins on the arrow
    flow_arrow(ctx, (224, 178), (330, 178), bend=26, width=9)
    for k in range(4):
        K.coin(ctx, 277, 150 - k * 6, 11, 1.0)
    # level pips: one, then five
    for n, x0 in ((1, 104), (5, 420)):
        for k in range(5):
            S.ellipse(ctx, x0 - 2 * 14 + k * 14, 318, 5, 5,
                      P["sun"] if k < n else S.hexc("#D9D0BF"), width=1.3)
    page_frame(ctx)


PAGES = (page_queue, page_wishes, page_click, page_pay, page_joy, page_upgrades)


def rules_pages(pics):
    sh = S.Sheet(PAGE_W, PAGE_H, 3, 2, 0, 0)
    for i, draw in enumerate(PAGES):
        ctx = sh.frame(i)
        ctx.save()
        draw(pics, ctx)
        ctx.restore()
    return sh


# ---------------------------------------------------------------- the end of the game

FW, FH = 1024, 768
BAND = (530, 700)   # the congratulation text goes here: kept plain


def night(c):
    """A colour as it looks at night under coloured lights."""
    return S.mix(c, S.hexc("#3A2E5C"), 0.42)


def firework(ctx, x, y, r, colour, seed):
    rnd = S.rng(seed)
    n = 18
    for k in range(n):
        a = 2 * math.pi * k / n + rnd.uniform(-0.06, 0.06)
        rr = r * rnd.uniform(0.8, 1.0)
        ex, ey = x + math.cos(a) * rr, y + math.sin(a) * rr + rr * 0.08
        ctx.new_path()
        ctx.move_to(x + math.cos(a) * r * 0.25, y + math.sin(a) * r * 0.25)
        ctx.line_to(ex, ey)
        ctx.set_source_rgba(*colour, 0.85)
        ctx.set_line_width(3)
        ctx.stroke()
        S.ellipse(ctx, ex, ey, 3.2, 3.2, S.lighten(colour, 0.5), line=colour, width=1)
    g = cairo.RadialGradient(x, y, 0, x, y, r * 0.6)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.7)
    g.add_color_stop_rgba(1, *colour, 0)
    ctx.arc(x, y, r * 0.6, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()


def finish_game(pics):
    sh = S.picture(FW, FH)
    ctx = sh.frame(0)
    # the night sky with stars and the moon
    S.vertical_gradient(ctx, 0, 0, FW, 340, S.hexc("#141A3C"), S.hexc("#4A3A78"), span=(0, 330))
    rnd = S.rng(757)
    for _ in range(90):
        x, y, r = rnd.uniform(0, FW), rnd.uniform(0, 300), rnd.uniform(0.8, 2.0)
        S.ellipse(ctx, x, y, r, r, P["white"], line=P["white"], width=0.5, alpha=0.8)
    S.ellipse(ctx, 880, 90, 40, 40, S.hexc("#FFF4D0"), line=S.hexc("#E8D9A8"), width=2)
    S.ellipse(ctx, 896, 80, 38, 38, S.hexc("#1A2046"), line=S.hexc("#1A2046"), width=1)
    # fireworks
    for x, y, r, col, seed in ((190, 120, 80, P["pink"], 1), (420, 80, 62, P["sun"], 2),
                               (620, 150, 90, P["teal"], 3), (760, 70, 50, P["coral"], 4),
                               (300, 230, 46, P["lime"], 5)):
        firework(ctx, x, y, r, col, seed)
    # the sea at night, the moon's path on it
    S.vertical_gradient(ctx, 0, 330, FW, 110, S.hexc("#1F4F78"), S.hexc("#17385E"),
                        span=(330, 430))
    for k in range(9):
        w = 60 - k * 5
        S.line(ctx, (880 - w, 342 + k * 10), (880 + w, 342 + k * 10), S.hexc("#FFF4D0"), 2.5,
               alpha=0.5 - k * 0.04)
    for _ in range(40):
        x, y = rnd.uniform(0, FW), rnd.uniform(340, 425)
        S.line(ctx, (x - 8, y), (x + 8, y), S.hexc("#6FA8D0"), 1.5, alpha=0.5)
    # the beach of the club
    S.ground(ctx, (0, 430), (300, 416), (700, 440), (FW, 424), FH)
    S.paint_fill(ctx, night(P["sand"]))
    S.line(ctx, (0, 430), (FW, 424), S.hexc("#B9D8EA"), 3, alpha=0.6)
    # a string of party lights over the beach
    S.curve(ctx, (-10, 380), (300, 470), (700, 470), (FW + 10, 380))
    S.paint_stroke(ctx, S.hexc("#2A2A3A"), 2)
    cols = (P["sun"], P["pink"], P["teal"], P["coral"], P["lime"], P["violet"])
    for k in range(26):
        t = (k + 0.5) / 26.0
        x = (1 - t) ** 3 * -10 + 3 * (1 - t) ** 2 * t * 300 + 3 * (1 - t) * t * t * 700 + \
            t ** 3 * (FW + 10)
        y = (1 - t) ** 3 * 380 + 3 * (1 - t) ** 2 * t * 470 + 3 * (1 - t) * t * t * 470 + \
            t ** 3 * 380
        col = cols[k % len(cols)]
        gl = cairo.RadialGradient(x, y + 8, 0, x, y + 8, 18)
        gl.add_color_stop_rgba(0, *col, 0.6)
        gl.add_color_stop_rgba(1, *col, 0)
        ctx.arc(x, y + 8, 18, 0, 2 * math.pi)
        ctx.set_source(gl)
        ctx.fill()
        S.ellipse(ctx, x, y + 8, 5, 7, S.lighten(col, 0.3), line=S.darken(col, 0.3), width=1.2)
    # palms at the sides, the stage with its dancers in the middle
    pics.put(ctx, "floor/palm.png", 0, 70, 528, 1.1)
    pics.put(ctx, "floor/palm.png", 0, 975, 523, 1.0)
    pics.put(ctx, "services/concert/concert-3.png", 2, 396, 516, 1.3)
    dancers = (("M1", 300, 508), ("W2", 380, 490), ("M4", 640, 490), ("W3", 720, 512),
               ("W1", 200, 520), ("M3", 820, 520), ("W4", 450, 520), ("M2", 575, 520))
    for k, (who, x, y) in enumerate(dancers):
        floor_shadow(ctx, x, y, 20, 6)
        pics.person(ctx, who, "dance-LD" if x < 512 else "dance-RD", (k * 3) % 8, x, y, 1.15)
    for x, y in ((260, 410), (470, 400), (690, 415), (860, 440)):
        pics.put(ctx, "ui/game/effect-2s.png", 3, x, y + 60, 1.0)
    # the calm band for the text: dark sand, a soft plate, nothing drawn on it
    S.vertical_gradient(ctx, 0, BAND[0] - 6, FW, FH - BAND[0] + 6, night(P["sand"]),
                        S.darken(night(P["sand"]), 0.25), span=(BAND[0] - 10, FH))
    S.rounded_rect(ctx, 120, BAND[0] + 2, FW - 240, BAND[1] - BAND[0] - 4, 28)
    ctx.set_source_rgba(*S.hexc("#141A3C"), 0.45)
    ctx.fill()
    S.rounded_rect(ctx, 120, BAND[0] + 2, FW - 240, BAND[1] - BAND[0] - 4, 28)
    ctx.set_source_rgba(*P["sun"], 0.7)
    ctx.set_line_width(3)
    ctx.stroke()
    # a gold cup on either side of the band
    for x in (66, FW - 66):
        cup(ctx, x, BAND[1] - 24)
    return sh


def cup(ctx, x, y):
    """A small gold cup standing at (x, y)."""
    gold = P["gold"]
    S.rounded_rect(ctx, x - 24, y - 12, 48, 12, 3)
    S.fill_stroke(ctx, S.darken(P["wood"], 0.2))
    S.poly(ctx, [(x - 8, y - 12), (x + 8, y - 12), (x + 4, y - 30), (x - 4, y - 30)])
    S.fill_stroke(ctx, gold)
    ctx.new_path()
    ctx.move_to(x - 30, y - 84)
    ctx.line_to(x + 30, y - 84)
    ctx.curve_to(x + 30, y - 50, x + 14, y - 32, x, y - 32)
    ctx.curve_to(x - 14, y - 32, x - 30, y - 50, x - 30, y - 84)
    ctx.close_path()
    S.fill_stroke(ctx, gold)
    for side in (-1, 1):
        ctx.new_path()
        ctx.arc(x + side * 32, y - 66, 11, 0, 2 * math.pi)
        ctx.set_source_rgb(*S.darken(gold, 0.35))
        ctx.set_line_width(4)
        ctx.stroke()
    S.poly(ctx, [(x - 20, y - 80), (x - 10, y - 80), (x - 14, y - 48)])
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()
    K.star(ctx, x, y - 62, 11, P["sun"])


def make(out):
    pics = Pics(out)
    return [
        rules_pages(pics).save(out, "ui/rules/pages.png",
                               "rules pages (screens), 3 x 2 frames of 600 x 340, frame i = "
                               "page i: 0 the queue, 1 wish balloons, 2 click the balloon then "
                               "the service, 3 bill and tips, 4 joy, 5 upgrades; no text"),
        finish_game(pics).save(out, "ui/finish_game/finish-game.png",
                               "end-of-game picture: the club's beach party at night with "
                               "fireworks; the texts go in the font on the plain band "
                               "(a soft dark plate) at x 120..904, y 530..700"),
    ]
