"""One person in one pose: the body, clothes, face, hair and held items, drawn through the rig
of people_rig.py. See that module for the coordinates and the views."""

import math

from tools.art import people_items as items
from tools.art import people_rig as rig
from tools.art import style
from tools.art.people_looks import BLUSH, EYE, GOLD, LIPS, MOUTH, WHITE


class Pose(dict):
    """Facing-normalised pose. Keys (all optional but view and s):
    view "front"/"back"; s +1 facing screen right, -1 left; hip (x, y) pelvis centre;
    lean torso tilt forward (deg); sit bool; feet {"near": (x, y), "far": (x, y)};
    arms {"near": (upper, fore), "far": (upper, fore)} in degrees (0 down, +90 forward,
    180 up); hold {"near": (kind, opts), "far": ...}; head (dx, dy); face "smile", "open",
    "sip", "chew", "focus"; eyes "open", "happy", "closed"; only: set of parts to draw
    ("arms", "items", "far_arm", "near_arm") for the overz pictures; shadow bool."""


def draw(ctx, look, pose):
    Figure(ctx, look, pose).draw()


class Figure:
    def __init__(self, ctx, look, pose):
        self.ctx = ctx
        self.L = look
        self.p = pose
        self.s = pose["s"]
        self.front = pose["view"] == "front"
        self.near = -1 if self.front else 1          # facing-normalised x sign of the near side
        self.only = pose.get("only")
        L = look
        self.hip = pose.get("hip", (0.0, -(L.thigh + L.shin + 3.0)))
        self.lean = math.radians(pose.get("lean", 0.0))

    # ------------------------------------------------------------ geometry

    def m(self, p):
        """Facing-normalised point to screen."""
        return (self.s * p[0], p[1])

    def body(self, p):
        """A point of the torso frame (relative to the pelvis, before lean) to screen."""
        c, sn = math.cos(self.lean), math.sin(self.lean)
        x = p[0] * c - p[1] * sn + self.hip[0]
        y = p[0] * sn + p[1] * c + self.hip[1]
        return self.m((x, y))

    def body_n(self, p):
        """Like body() but stays facing-normalised."""
        c, sn = math.cos(self.lean), math.sin(self.lean)
        return (p[0] * c - p[1] * sn + self.hip[0], p[0] * sn + p[1] * c + self.hip[1])

    # ------------------------------------------------------------ drawing

    def want(self, part):
        if self.only is None:
            return True
        if part in self.only:
            return True
        if part in ("near_arm", "far_arm") and "arms" in self.only:
            return True
        return False

    def draw(self):
        ctx = self.ctx
        if self.only is None and self.p.get("shadow", True):
            rig.shadow(ctx, self.L.scale, self.p.get("shadow_dx", 0.0))
        if self.want("hair"):
            if self.front:
                self.hair_back()
        far_front = self.p.get("far_arm_front")      # folded arms cross in front
        if self.want("far_arm") and not far_front:
            self.arm("far")
        if self.want("legs"):
            self.leg("far")
            self.leg("near")
            self.pelvis()
        if self.want("torso"):
            self.neck()
            self.torso()
        if self.want("far_arm") and far_front:
            self.arm("far")
        if "bag" in self.L.extras and self.want("torso"):
            self.bag()
        if not self.front and self.want("near_arm") and not self.p.get("near_arm_over_head"):
            self.arm("near")
        if self.want("head"):
            self.head()
        if not self.front and self.want("near_arm") and self.p.get("near_arm_over_head"):
            self.arm("near")
        if self.front and self.want("near_arm"):
            self.arm("near")
        for extra in self.p.get("after", ()):
            extra(ctx, self)

    # ------------------------------------------------------------ legs

    def leg_points(self, side):
        L = self.L
        sign = self.near if side == "near" else -self.near
        hipj = self.body_n((sign * L.hip * 0.5, 0.0))
        feet = self.p.get("feet", {})
        default = (sign * L.hip * 0.5 + 1.0, -2.0 if side == "near" else -3.0)
        foot = feet.get(side, default)
        ankle = (foot[0] - 0.5, foot[1] - 2.0)
        if self.p.get("sit"):
            knee = self.p.get("knees", {}).get(side)
            if knee is None:
                knee = (hipj[0] + L.thigh * 0.9, hipj[1] + (3.0 if self.front else -2.0))
        else:
            knee = rig.two_bone(hipj, ankle, L.thigh, L.shin, bend=1)
        return hipj, knee, ankle, foot

    def leg(self, side):
        L = self.L
        ctx = self.ctx
        hipj, knee, ankle, foot = self.leg_points(side)
        H, K, A, F = self.m(hipj), self.m(knee), self.m(ankle), self.m(foot)
        r = L.leg_r
        cloth = L.bottom
        if L.bottom_style == "trousers":
            thigh_c, shin_c = cloth, cloth
        elif L.bottom_style == "shorts":
            thigh_c, shin_c = cloth, L.skin
        else:
            thigh_c, shin_c = L.skin, L.skin
        sitting_back = self.p.get("sit") and not self.front
        # the shoe, then the leg over its top
        toe = self.m((foot[0] + 2.2, foot[1] + (0.6 if self.front else -0.4)))
        rig.shape(ctx, lambda c: rig.ellipse(c, toe[0], toe[1], 4.4, 2.7), L.shoes, hd=1.0,
                  sd=1.4)
        parts = [(lambda c: rig.capsule(c, K, r * 0.92, A, r * 0.8), shin_c)]
        if L.bottom_style == "shorts":
            parts.append((lambda c: rig.capsule(c, H, r, K, r * 0.95), L.skin))
        else:
            parts.append((lambda c: rig.capsule(c, H, r, K, r * 0.95), thigh_c))
        if sitting_back:
            parts.reverse()
        rig.group(ctx, parts)
        if L.bottom_style == "shorts":
            # the shorts' leg: from the hip to just above the knee
            S = rig.lerp(H, K, 0.72)
            rig.shape(ctx, lambda c: rig.capsule(c, H, r + 1.0, S, r + 0.8), cloth)

    def pelvis(self):
        L = self.L
        ctx = self.ctx
        if L.bottom_style in ("trousers", "shorts"):
            pts = [self.body(p) for p in ((-L.hip - 0.5, -4.0), (L.hip + 0.5, -4.0),
                                           (L.hip + 0.8, 2.5), (0.0, 4.0),
                                           (-L.hip - 0.8, 2.5))]
            rig.shape(ctx, lambda c: rig.smooth(c, pts), L.bottom, hd=1.2, sd=2.0)
        else:
            self.skirt()

    def skirt(self):
        L = self.L
        ctx = self.ctx
        colour = L.top if L.bottom_style == "dress" else L.bottom
        if self.p.get("sit"):
            kn = self.leg_points("near")[1]
            kf = self.leg_points("far")[1]
            fwd = max(kn[0], kf[0])
            if self.front:
                pts = [self.body((-L.hip - 0.5, -5.0)), self.body((L.hip + 0.5, -5.0)),
                       self.m((fwd + 3.5, kn[1] - 1.0)), self.m((fwd + 2.0, kn[1] + 4.5)),
                       self.m((self.hip[0] - L.hip - 1.5, self.hip[1] + 6.0))]
            else:
                pts = [self.body((-L.hip - 0.5, -5.0)), self.body((L.hip + 0.5, -5.0)),
                       self.m((fwd + 2.0, kn[1] - 1.0)), self.m((fwd, kn[1] + 4.0)),
                       self.m((self.hip[0] - L.hip - 2.0, self.hip[1] + 6.0))]
        else:
            hem = L.thigh * (0.95 if L.bottom_style == "dress" else 0.85)
            sway = self.p.get("skirt_sway", 0.0)
            pts = [self.body((-L.hip + 0.5, -5.0)), self.body((L.hip - 0.5, -5.0)),
                   self.body((L.hip + 3.5 + sway, hem - 1.0)),
                   self.body((L.hip * 0.3 + sway, hem + 1.5)),
                   self.body((-L.hip * 0.3 + sway, hem + 1.5)),
                   self.body((-L.hip - 3.5 + sway, hem - 1.0))]
        path = lambda c: rig.smooth(c, pts)
        rig.shape(ctx, path, colour, hd=1.4, sd=2.6)
        if "dress_dots" in L.extras:
            self.dots(path, colour, 4.5)

    # ------------------------------------------------------------ torso

    def torso_points(self):
        L = self.L
        T = L.torso
        sh, wa, hp, b = L.shoulder, L.waist, L.hip, L.belly
        bust = 1.2 if L.sex == "W" else 0.0
        return [(-sh, -T + 3.5), (-sh + 4.5, -T), (sh - 4.5, -T), (sh, -T + 3.5),
                (wa + bust * 0.8, -T * 0.62),
                (wa + b, -T * 0.3), (hp + 0.8, 0.5), (0.0, 2.0), (-hp - 0.8, 0.5),
                (-wa - 0.6, -T * 0.4)]

    def torso(self):
        L = self.L
        ctx = self.ctx
        pts = [self.body(p) for p in self.torso_points()]
        path = lambda c: rig.smooth(c, pts)
        rig.shape(ctx, path, L.top, hd=1.8, sd=3.0)
        T = L.torso
        ex = L.extras
        if "tee_stripe" in ex:
            self.clipped(path, lambda c: self.band(c, -T * 0.55, 3.0, L.accent))
        if "flowers" in ex:
            self.dots(path, L.top, 5.5, flowers=True)
        if "dress_dots" in ex:
            self.dots(path, L.top, 4.5)
        if "vest" in ex:
            self.vest(path)
        if "buttons" in ex and self.front:
            for k in range(3):
                p = self.body((1.5, -T + 6.0 + k * 5.0))
                rig.shape(ctx, lambda c, p=p: rig.ellipse(c, p[0], p[1], 1.1, 1.1), WHITE,
                          flat=True)
        if "gold_buttons" in ex and self.front:
            for k in range(3):
                for dx in (-1.5, 3.5):
                    p = self.body((dx, -T + 5.0 + k * 5.0))
                    rig.shape(ctx, lambda c, p=p: rig.ellipse(c, p[0], p[1], 1.0, 1.0), GOLD,
                              flat=True)
        if self.front:
            self.neckline()
        elif "collar" in ex or "vest" in ex or "gold_buttons" in ex:
            a, b = self.body((-4.5, -T + 0.5)), self.body((4.5, -T + 0.5))
            c0 = L.accent if "collar" in ex else (WHITE if "vest" in ex else L.accent)
            rig.shape(ctx, lambda c: rig.capsule(c, a, 1.8, b, 1.8), c0, flat=True)
        if "badge" in ex and self.front:
            p = self.body((self.near * 4.5, -T + 8.0))
            rig.shape(ctx, lambda c: c.rectangle(p[0] - 2.0, p[1] - 1.2, 4.0, 2.6), GOLD,
                      flat=True)

    def neckline(self):
        L = self.L
        ctx = self.ctx
        T = L.torso
        ex = L.extras
        if "collar" in ex:
            for side in (-1, 1):
                pts = [self.body((side * 0.5 + 1.0, -T + 0.5)),
                       self.body((side * 5.0 + 1.0, -T - 0.5)),
                       self.body((side * 2.0 + 1.0, -T + 4.0))]
                rig.shape(ctx, lambda c, pts=pts: rig.smooth(c, pts), L.accent, flat=True)
        elif "vest" in ex or "gold_buttons" in ex:
            pts = [self.body((-3.0, -T + 0.3)), self.body((5.0, -T + 0.3)),
                   self.body((1.0, -T + 4.5))]
            rig.shape(ctx, lambda c: rig.smooth(c, pts), WHITE, flat=True)
        else:
            # a small skin V (or a round neck for the women's tops)
            if L.sex == "W":
                pts = [self.body((-3.5, -T + 0.2)), self.body((5.5, -T + 0.2)),
                       self.body((3.5, -T + 3.5)), self.body((-1.5, -T + 3.5))]
            else:
                pts = [self.body((-2.5, -T + 0.2)), self.body((4.5, -T + 0.2)),
                       self.body((1.0, -T + 3.8))]
            rig.shape(ctx, lambda c: rig.smooth(c, pts), L.skin, flat=True,
                      line=rig.dcol(L.top))

    def band(self, ctx, y, h, colour):
        a = self.body((-30.0, y))
        b = self.body((30.0, y))
        ctx.new_path()
        ctx.move_to(a[0], a[1] - h / 2)
        ctx.line_to(b[0], b[1] - h / 2)
        ctx.line_to(b[0], b[1] + h / 2)
        ctx.line_to(a[0], a[1] + h / 2)
        ctx.close_path()
        ctx.set_source_rgb(*colour)
        ctx.fill()

    def clipped(self, path, fn):
        ctx = self.ctx
        ctx.save()
        path(ctx)
        ctx.clip()
        fn(ctx)
        ctx.restore()

    def dots(self, path, base, step, flowers=False):
        L = self.L

        def paint(ctx):
            colour = L.accent
            for j in range(-12, 8):
                for i in range(-6, 7):
                    x = i * step + (step / 2 if j % 2 else 0.0)
                    y = j * step * 0.9
                    p = self.body((x, y))
                    if flowers:
                        for k in range(5):
                            a = k * 2 * math.pi / 5
                            ctx.new_path()
                            ctx.arc(p[0] + math.cos(a) * 1.1, p[1] + math.sin(a) * 1.1, 0.9,
                                    0, 2 * math.pi)
                            ctx.set_source_rgb(*colour)
                            ctx.fill()
                    else:
                        ctx.new_path()
                        ctx.arc(p[0], p[1], 0.9, 0, 2 * math.pi)
                        ctx.set_source_rgb(*colour)
                        ctx.fill()
        self.clipped(path, paint)

    def vest(self, path):
        L = self.L
        T = L.torso

        def paint(ctx):
            ctx.save()
            if self.front:
                # the white shirt shows in a V down the middle
                pts = [self.body((-30.0, -T - 5.0)), self.body((-3.0, -T - 1.0)),
                       self.body((1.0, -T * 0.35)), self.body((5.0, -T - 1.0)),
                       self.body((30.0, -T - 5.0)), self.body((30.0, 10.0)),
                       self.body((-30.0, 10.0))]
                ctx.new_path()
                ctx.move_to(*pts[0])
                for q in pts[1:]:
                    ctx.line_to(*q)
                ctx.close_path()
            else:
                ctx.rectangle(-40, -120, 80, 140)
            ctx.set_source_rgb(*L.accent)
            ctx.fill()
            ctx.restore()
        self.clipped(path, paint)
        # the vest's own light bands
        ctx = self.ctx
        ctx.save()
        path(ctx)
        ctx.set_source_rgb(*rig.dcol(L.accent))
        ctx.set_line_width(rig.OUT_W / 2)
        ctx.stroke()
        ctx.restore()

    def neck(self):
        L = self.L
        a = self.body((0.8, -L.torso + 2.0))
        b = self.body((0.8, -L.torso - 4.0))
        rig.shape(self.ctx, lambda c: rig.capsule(c, a, 3.2, b, 3.0), L.skin, flat=True)

    def bag(self):
        """The tips boy's money pouch on a strap across the chest, at the near hip."""
        L = self.L
        ctx = self.ctx
        a = self.body((-self.near * (L.shoulder - 3.0), -L.torso + 1.5))
        b = self.body((self.near * (L.hip + 0.5), -3.0))
        brown = style.hexc("#B07A48")
        ctx.new_path()
        ctx.move_to(*a)
        ctx.line_to(*b)
        ctx.set_source_rgb(*rig.dcol(brown, 0.4))
        ctx.set_line_width(3.4)
        ctx.stroke()
        ctx.new_path()
        ctx.move_to(*a)
        ctx.line_to(*b)
        ctx.set_source_rgb(*brown)
        ctx.set_line_width(1.6)
        ctx.stroke()
        c = self.body((self.near * (L.hip + 1.5), 0.0))
        rig.shape(ctx, lambda k: style.rounded_rect(k, c[0] - 5.0, c[1] - 4.0, 10.0, 8.5, 2.5),
                  brown, hd=1.0, sd=1.6)
        p = (c[0], c[1] - 0.5)
        rig.shape(ctx, lambda k: rig.ellipse(k, p[0], p[1], 1.4, 1.4), GOLD, flat=True)

    # ------------------------------------------------------------ arms

    def arm_points(self, side):
        L = self.L
        sign = self.near if side == "near" else -self.near
        sh = self.body_n((sign * (L.shoulder - 3.0), -L.torso + 3.5))
        target = self.p.get("hands", {}).get(side)
        if target is not None:
            # a hand placed on a point (two-handed grips, hands on a table): the elbow
            # bends backwards and down
            hand = target
            elbow = rig.two_bone(sh, hand, L.upper_arm, L.fore_arm,
                                 bend=self.p.get("elbow_bend", -1))
            d = math.hypot(hand[0] - sh[0], hand[1] - sh[1])
            if d > L.upper_arm + L.fore_arm:
                k = (L.upper_arm + L.fore_arm) / d
                hand = (sh[0] + (hand[0] - sh[0]) * k, sh[1] + (hand[1] - sh[1]) * k)
            return sh, elbow, hand
        a1, a2 = self.p.get("arms", {}).get(side, (6.0 if side == "near" else -4.0, 10.0))
        elbow = rig.add(sh, rig.vec(a1, L.upper_arm))
        hand = rig.add(elbow, rig.vec(a2, L.fore_arm))
        return sh, elbow, hand

    def arm(self, side):
        L = self.L
        ctx = self.ctx
        sh, elbow, hand = self.arm_points(side)
        S, E, Hn = self.m(sh), self.m(elbow), self.m(hand)
        r = L.arm_r
        upper_c = L.top if L.sleeves == "long" else L.skin
        fore_c = L.top if L.sleeves == "long" else L.skin
        held = self.p.get("hold", {}).get(side)
        behind = held and items.BEHIND_HAND.get(held[0], False)
        if held and behind and self.want("items"):
            items.draw(ctx, held[0], Hn, self, side, dict(held[1]) if len(held) > 1 else {})
        parts = [(lambda c: rig.capsule(c, S, r + 0.2, E, r), upper_c),
                 (lambda c: rig.capsule(c, E, r, Hn, r * 0.85), fore_c)]
        if self.want(side + "_arm"):
            rig.group(ctx, parts)
            if L.sleeves == "short":
                Q = rig.lerp(S, E, 0.6)
                rig.shape(ctx, lambda c: rig.capsule(c, S, r + 1.3, Q, r + 1.0), L.top,
                          hd=1.0, sd=1.6)
            rig.shape(ctx, lambda c: rig.ellipse(c, Hn[0], Hn[1], r + 0.7, r + 0.7), L.skin,
                      hd=0.8, sd=1.2)
        if held and not behind and self.want("items"):
            items.draw(ctx, held[0], Hn, self, side, dict(held[1]) if len(held) > 1 else {})

    # ------------------------------------------------------------ head

    def head_centre(self):
        L = self.L
        dx, dy = self.p.get("head", (0.0, 0.0))
        c = self.body_n((0.8 + dx, -L.torso - 3.0 - L.head * 0.9 + dy))
        return c

    def hp(self, u, v):
        """Head-relative point (units of the head radius, facing-normalised) to screen."""
        c = self.head_centre()
        R = self.L.head
        return self.m((c[0] + u * R, c[1] + v * R))

    def head(self):
        L = self.L
        ctx = self.ctx
        c = self.m(self.head_centre())
        R = L.head
        if self.front:
            e = self.hp(-0.8, 0.14)
            rig.shape(ctx, lambda k: rig.ellipse(k, e[0], e[1], 3.0, 3.8), L.skin, flat=True)
        rig.shape(ctx, lambda k: rig.ellipse(k, c[0], c[1], R, R * 0.98), L.skin, hd=1.8,
                  sd=2.6, hl=0.25, sh=0.14)
        if self.front:
            self.face()
            self.hair_front()
        else:
            self.hair_back_view()
            e = self.hp(0.72, 0.18)
            rig.shape(ctx, lambda k: rig.ellipse(k, e[0], e[1], 2.6, 3.5), L.skin, flat=True)
        self.headwear()
        self.earrings()

    def face(self):
        L = self.L
        ctx = self.ctx
        eyes = self.p.get("eyes", "open")
        ex = L.extras
        for u in (0.02, 0.6):
            e = self.hp(u, 0.12)
            if eyes == "open":
                rig.ellipse(ctx, e[0], e[1], 1.6, 2.4)
                ctx.set_source_rgb(*EYE)
                ctx.fill()
                ctx.new_path()
                ctx.arc(e[0] - 0.5, e[1] - 0.9, 0.7, 0, 2 * math.pi)
                ctx.set_source_rgb(1, 1, 1)
                ctx.fill()
                if L.sex == "W":
                    ctx.new_path()
                    ctx.move_to(e[0] + 1.2 * self.s * (1 if u > 0.3 else -1), e[1] - 1.6)
                    ctx.line_to(e[0] + 2.6 * self.s * (1 if u > 0.3 else -1), e[1] - 2.6)
                    ctx.set_source_rgb(*EYE)
                    ctx.set_line_width(1.0)
                    ctx.stroke()
            else:
                ctx.new_path()
                if eyes == "happy":
                    ctx.arc(e[0], e[1] + 0.8, 2.0, math.pi * 1.15, math.pi * 1.85)
                else:
                    ctx.arc(e[0], e[1] - 0.8, 2.0, math.pi * 0.15, math.pi * 0.85)
                ctx.set_source_rgb(*EYE)
                ctx.set_line_width(1.3)
                ctx.stroke()
        if "sunglasses" in ex:
            for u in (0.02, 0.6):
                e = self.hp(u, 0.1)
                rig.shape(ctx, lambda k, e=e: k.rectangle(e[0] - 3.2, e[1] - 2.2, 6.4, 4.2),
                          (0.16, 0.15, 0.22), line=(0.1, 0.1, 0.14), flat=True)
            a, b = self.hp(0.02, 0.02), self.hp(0.6, 0.02)
            ctx.new_path()
            ctx.move_to(*a)
            ctx.line_to(*b)
            ctx.set_source_rgb(0.1, 0.1, 0.14)
            ctx.set_line_width(1.2)
            ctx.stroke()
            a = self.hp(-0.2, 0.04)
            b = self.hp(-0.72, 0.02)
            ctx.new_path()
            ctx.move_to(*a)
            ctx.line_to(*b)
            ctx.stroke()
            e = self.hp(0.0, 0.02)
            ctx.new_path()
            ctx.arc(e[0] - 1.4, e[1] - 0.6, 0.8, 0, 2 * math.pi)
            ctx.set_source_rgb(1, 1, 1)
            ctx.fill()
        if "glasses" in ex:
            for u in (0.02, 0.6):
                e = self.hp(u, 0.12)
                ctx.new_path()
                ctx.arc(e[0], e[1], 3.3, 0, 2 * math.pi)
                ctx.set_source_rgb(*rig.dcol(L.hair, 0.55))
                ctx.set_line_width(1.1)
                ctx.stroke()
            a, b = self.hp(0.02 + 0.22, 0.1), self.hp(0.6 - 0.22, 0.1)
            ctx.new_path()
            ctx.move_to(*a)
            ctx.line_to(*b)
            ctx.stroke()
        # blush and freckles
        for u in (-0.22, 0.86):
            e = self.hp(u, 0.44)
            rig.ellipse(ctx, e[0], e[1], 2.4, 1.4)
            ctx.set_source_rgba(*BLUSH, 0.4)
            ctx.fill()
        if "freckles" in ex:
            for du, dv in ((-0.3, 0.35), (-0.16, 0.42), (-0.24, 0.5), (0.78, 0.36),
                           (0.92, 0.42)):
                e = self.hp(du, dv)
                ctx.new_path()
                ctx.arc(e[0], e[1], 0.55, 0, 2 * math.pi)
                ctx.set_source_rgb(*rig.dcol(L.skin, 0.3))
                ctx.fill()
        # mouth
        mood = self.p.get("face", "smile")
        m = self.hp(0.34, 0.52)
        colour = LIPS if L.sex == "W" else MOUTH
        ctx.new_path()
        if mood == "open":
            ctx.move_to(m[0] - 2.6, m[1] - 0.8)
            ctx.curve_to(m[0] - 2.0, m[1] + 3.4, m[0] + 2.0, m[1] + 3.4, m[0] + 2.6, m[1] - 0.8)
            ctx.close_path()
            ctx.set_source_rgb(*rig.dcol(MOUTH, 0.2))
            ctx.fill()
        elif mood == "chew":
            rig.ellipse(ctx, m[0], m[1] + 0.5, 1.6, 1.3)
            ctx.set_source_rgb(*rig.dcol(MOUTH, 0.1))
            ctx.fill()
        elif mood == "focus":
            ctx.move_to(m[0] - 1.8, m[1] + 0.6)
            ctx.line_to(m[0] + 1.8, m[1] + 0.4)
            ctx.set_source_rgb(*colour)
            ctx.set_line_width(1.3)
            ctx.stroke()
        elif mood == "sip":
            pass
        else:
            ctx.arc(m[0], m[1] - 1.2, 2.6, math.pi * 0.2, math.pi * 0.8)
            ctx.set_source_rgb(*colour)
            ctx.set_line_width(1.4)
            ctx.stroke()
        if "moustache" in ex:
            a = self.hp(0.34, 0.36)
            rig.shape(ctx, lambda k: rig.smooth(k, [(a[0] - 4.5, a[1] + 1.6),
                                                     (a[0], a[1] - 1.2),
                                                     (a[0] + 4.5, a[1] + 1.6),
                                                     (a[0], a[1] + 1.0)]),
                      L.hair, flat=True, line=rig.dcol(L.hair, 0.45))
            for u in (-0.02, 0.66):
                e = self.hp(u, -0.18)
                ctx.new_path()
                ctx.move_to(e[0] - 2.4, e[1])
                ctx.line_to(e[0] + 2.4, e[1] - 0.6)
                ctx.set_source_rgb(*rig.dcol(L.hair, 0.4))
                ctx.set_line_width(1.6)
                ctx.stroke()

    def earrings(self):
        ex = self.L.extras
        if not (ex & {"earrings", "hoops"}):
            return
        ctx = self.ctx
        e = self.hp(-0.8, 0.42) if self.front else self.hp(0.72, 0.46)
        if "hoops" in ex:
            ctx.new_path()
            ctx.arc(e[0], e[1] + 2.0, 2.2, 0, 2 * math.pi)
            ctx.set_source_rgb(*GOLD)
            ctx.set_line_width(1.2)
            ctx.stroke()
        else:
            rig.shape(ctx, lambda k: rig.ellipse(k, e[0], e[1] + 0.8, 1.3, 1.3), GOLD,
                      flat=True)

    # ------------------------------------------------------------ hair

    def hair_shape(self, pts, colour=None, **kw):
        colour = colour or self.L.hair
        spts = [self.hp(u, v) for u, v in pts]
        rig.shape(self.ctx, lambda k: rig.smooth(k, spts), colour, **kw)

    def hair_back(self):
        """The hair behind the head and shoulders in a front view."""
        st = self.L.hair_style
        if st == "long":
            self.hair_shape([(-1.1, -0.6), (-1.32, 0.4), (-1.35, 1.35), (-0.9, 1.75),
                             (0.2, 1.65), (1.0, 1.45), (1.28, 0.9), (1.2, 0.0), (0.8, -0.9),
                             (-0.2, -1.15)], hd=1.4, sd=2.4)
        elif st == "ponytail":
            self.hair_shape([(-0.75, -0.85), (-1.3, -0.55), (-1.55, 0.2), (-1.45, 1.05),
                             (-1.2, 1.4), (-1.05, 0.9), (-1.05, 0.1), (-0.7, -0.3)],
                            hd=1.2, sd=2.0)
        elif st == "bun":
            c = self.hp(-0.58, -0.92)
            R = self.L.head
            rig.shape(self.ctx, lambda k: rig.ellipse(k, c[0], c[1], R * 0.42, R * 0.4),
                      self.L.hair, hd=1.2, sd=1.8)

    def hair_front(self):
        st = self.L.hair_style
        L = self.L
        if st == "short":
            self.hair_shape([(-1.02, 0.12), (-1.1, -0.4), (-0.8, -0.97), (-0.2, -1.18),
                             (0.45, -1.1), (0.95, -0.72), (1.08, -0.28), (1.0, -0.12),
                             (0.78, -0.44), (0.55, -0.32), (0.32, -0.52), (0.08, -0.36),
                             (-0.18, -0.56), (-0.48, -0.34), (-0.7, -0.2), (-0.84, 0.1)])
        elif st == "curly":
            self.curls(front=True)
        elif st == "side":
            self.hair_shape([(-1.02, 0.05), (-1.1, -0.45), (-0.75, -1.02), (0.0, -1.18),
                             (0.62, -1.08), (1.04, -0.62), (1.06, -0.22), (0.9, -0.36),
                             (0.45, -0.6), (-0.1, -0.64), (-0.6, -0.38), (-0.86, -0.02)])
        elif st == "bald":
            self.hair_shape([(-1.06, 0.18), (-1.12, -0.3), (-0.92, -0.62), (-0.66, -0.5),
                             (-0.74, -0.1), (-0.78, 0.2)], hd=1.0, sd=1.4)
            self.hair_shape([(1.0, -0.05), (1.06, -0.4), (0.96, -0.55), (0.86, -0.3),
                             (0.88, 0.0)], hd=0.8, sd=1.0)
        elif st == "ponytail":
            self.hair_shape([(-1.02, 0.15), (-1.12, -0.4), (-0.8, -0.98), (0.0, -1.18),
                             (0.65, -1.06), (1.05, -0.62), (1.08, -0.18), (0.9, -0.3),
                             (0.62, -0.62), (0.2, -0.5), (-0.3, -0.58), (-0.7, -0.3),
                             (-0.84, 0.1)])
            t = self.hp(-0.92, -0.62)
            rig.shape(self.ctx, lambda k: rig.ellipse(k, t[0], t[1], 2.0, 2.4), L.accent,
                      flat=True)
        elif st == "long":
            self.hair_shape([(-1.12, 0.8), (-1.15, 0.0), (-1.0, -0.62), (-0.5, -1.1),
                             (0.2, -1.17), (0.82, -0.92), (1.1, -0.4), (1.14, 0.25),
                             (1.02, 0.5), (0.92, -0.1), (0.72, -0.5), (0.3, -0.62),
                             (-0.25, -0.46), (-0.62, -0.08), (-0.78, 0.55)])
        elif st == "bob":
            self.hair_shape([(-1.12, 0.62), (-1.16, -0.2), (-0.86, -0.92), (-0.1, -1.17),
                             (0.7, -1.02), (1.12, -0.5), (1.17, 0.15), (1.1, 0.6),
                             (0.92, 0.62), (0.96, 0.0), (0.92, -0.36), (0.4, -0.42),
                             (-0.3, -0.42), (-0.74, -0.3), (-0.76, 0.15), (-0.82, 0.6)])
        elif st == "bun":
            self.hair_shape([(-1.03, 0.08), (-1.1, -0.42), (-0.76, -0.97), (0.0, -1.14),
                             (0.66, -1.02), (1.04, -0.56), (1.02, -0.3), (0.55, -0.62),
                             (-0.2, -0.66), (-0.7, -0.38), (-0.88, 0.0)])
        elif st in ("cap", "bellhop"):
            self.hair_shape([(-1.02, 0.25), (-1.08, -0.3), (-0.7, -0.7), (0.3, -0.72),
                             (0.9, -0.5), (1.04, -0.2), (0.8, -0.28), (0.2, -0.4),
                             (-0.5, -0.25), (-0.82, 0.25)], hd=1.0, sd=1.5)

    def hair_back_view(self):
        st = self.L.hair_style
        L = self.L
        if st in ("short", "side"):
            self.hair_shape([(-1.06, 0.1), (-1.1, -0.42), (-0.8, -0.97), (-0.2, -1.16),
                             (0.45, -1.08), (0.95, -0.72), (1.07, -0.25), (0.92, 0.02),
                             (0.55, 0.28), (0.1, 0.5), (-0.4, 0.52), (-0.86, 0.36)])
        elif st == "curly":
            self.curls(front=False)
        elif st == "bald":
            self.hair_shape([(-1.05, -0.02), (-0.6, 0.2), (0.0, 0.25), (0.6, 0.2),
                             (1.04, -0.02), (0.96, 0.5), (0.5, 0.86), (-0.5, 0.88),
                             (-0.96, 0.5)], hd=1.0, sd=1.6)
        elif st == "ponytail":
            self.hair_shape([(-1.06, 0.2), (-1.1, -0.42), (-0.8, -0.98), (-0.1, -1.17),
                             (0.55, -1.08), (1.0, -0.7), (1.08, -0.2), (0.92, 0.12),
                             (0.5, 0.4), (0.0, 0.5), (-0.55, 0.48), (-0.92, 0.36)])
            self.hair_shape([(-0.25, -0.3), (0.28, -0.32), (0.42, 0.4), (0.32, 1.3),
                             (0.05, 1.6), (-0.22, 1.2), (-0.35, 0.4)], hd=1.2, sd=2.0)
            t = self.hp(0.02, -0.32)
            rig.shape(self.ctx, lambda k: rig.ellipse(k, t[0], t[1], 2.8, 1.9), L.accent,
                      flat=True)
        elif st == "long":
            self.hair_shape([(-1.14, -0.3), (-0.9, -0.96), (-0.1, -1.17), (0.7, -1.02),
                             (1.1, -0.42), (1.2, 0.5), (1.18, 1.5), (0.4, 1.85),
                             (-0.6, 1.8), (-1.22, 1.3), (-1.24, 0.4)], hd=1.4, sd=2.6)
        elif st == "bob":
            self.hair_shape([(-1.16, 0.6), (-1.16, -0.2), (-0.86, -0.92), (-0.1, -1.17),
                             (0.7, -1.02), (1.12, -0.5), (1.16, 0.1), (1.06, 0.62),
                             (0.2, 0.74), (-0.6, 0.72)])
        elif st == "bun":
            self.hair_shape([(-1.05, 0.12), (-1.1, -0.42), (-0.8, -0.97), (-0.1, -1.14),
                             (0.55, -1.06), (1.0, -0.7), (1.06, -0.2), (0.9, 0.1),
                             (0.4, 0.36), (-0.2, 0.42), (-0.8, 0.3)])
            c = self.hp(-0.05, -0.92)
            R = L.head
            rig.shape(self.ctx, lambda k: rig.ellipse(k, c[0], c[1], R * 0.44, R * 0.42),
                      L.hair, hd=1.2, sd=1.8)
        elif st in ("cap", "bellhop"):
            self.hair_shape([(-1.06, 0.2), (-1.1, -0.3), (-0.6, -0.7), (0.4, -0.7),
                             (1.06, -0.3), (0.98, 0.1), (0.4, 0.42), (-0.3, 0.45),
                             (-0.9, 0.36)], hd=1.0, sd=1.5)

    def curls(self, front):
        L = self.L
        R = L.head
        c = self.head_centre()
        parts = []
        angles = [190 + i * 20 for i in range(9)]
        spots = [(math.cos(math.radians(a)) * 0.86, math.sin(math.radians(a)) * 0.86)
                 for a in angles]
        if not front:
            spots += [(-0.7, 0.05), (-0.3, 0.25), (0.2, 0.25), (0.62, 0.05), (-0.45, -0.35),
                      (0.05, -0.4), (0.5, -0.35), (0.0, 0.0)]
        else:
            spots += [(-0.45, -0.55), (0.05, -0.62), (0.5, -0.55), (-0.92, -0.1)]
        for u, v in spots:
            p = self.m((c[0] + u * R, c[1] + v * R))
            parts.append((lambda k, p=p: rig.ellipse(k, p[0], p[1], R * 0.34, R * 0.32),
                          L.hair, {"hd": 1.0, "sd": 1.4}))
        rig.group(self.ctx, parts)

    def headwear(self):
        st = self.L.hair_style
        L = self.L
        ctx = self.ctx
        if st == "cap":
            self.hair_shape([(-1.04, -0.35), (-0.85, -0.95), (0.0, -1.2), (0.8, -1.0),
                             (1.06, -0.4), (0.0, -0.5)], colour=L.accent, hd=1.4, sd=2.0)
            if self.front:
                self.hair_shape([(0.0, -0.52), (1.0, -0.5), (1.55, -0.3), (1.3, -0.18),
                                 (0.4, -0.3)], colour=rig.dcol(L.accent, 0.12), flat=True)
                if "cap_badge" in L.extras:
                    b = self.hp(0.45, -0.78)
                    rig.shape(ctx, lambda k: rig.ellipse(k, b[0], b[1], 2.2, 2.0), GOLD,
                              flat=True)
            else:
                self.hair_shape([(0.9, -0.55), (1.45, -0.42), (1.3, -0.28), (0.95, -0.3)],
                                colour=rig.dcol(L.accent, 0.12), flat=True)
        elif st == "bellhop":
            top = [(-0.62, -0.72), (-0.58, -1.28), (0.58, -1.28), (0.62, -0.72),
                   (0.0, -0.62)]
            self.hair_shape(top, colour=L.top, hd=1.2, sd=1.8)
            a, b = self.hp(-0.6, -0.84), self.hp(0.6, -0.84)
            rig.shape(ctx, lambda k: rig.capsule(k, a, 1.3, b, 1.3), L.accent, flat=True)
