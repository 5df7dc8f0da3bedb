"""The club's people: the eight client templates (M1-M4, W1-W4), the cashier and the tips boy,
and the joy meter shown above a client's head.

Every person sheet is one row of equal frames, 80 x 112 px each, with the anchor (40, 104): the
feet point, which stands on the centre of the person's cell (or service point). One cell of
the floor is a 48 x 24 px diamond; a client is about 80 px tall (1.6-1.8 cells).

Walks (8 frames, one stride of both feet, loop): the direction names follow the grid steps of
the floor: column + 1 walks "RU" (up and to the right on screen, back to the viewer), column - 1
"LD" (down-left, face to the viewer), row + 1 "LU" (up-left, back), row - 1 "RD" (down-right,
face). A client plays its walk with the period time / cols of its template, so time / cols of
about 800 ms suits a step time of 1000 ms. "W" is the waiting pose (4 frames: breathing and a
foot tap, facing down-left, as in the queue); "W-RD", "W-LU" and "W-RU" face the other ways.

Service poses are named <pose>-<facing>, the facing one of LU RU LD RD as for the walks (LU/RU
show the back: the furniture or wall the person uses is further up the screen; LD/RD face the
viewer, the furniture is further down, in front of them). A pose whose furniture covers the
person has a second sheet <pose>-<facing>-overz with the same cut: only the parts drawn over
the furniture (the arms and what the hands hold), to be played with the pose at the same time.
The cashier adds "C-LD"/"C-RD" (charging), the tips boy "collect-LD"/"collect-RD".
"""

import math

from tools.art import people_figure as fig
from tools.art import people_poses as poses
from tools.art import people_rig as rig
from tools.art import style
from tools.art.people_looks import CLIENTS, LOOKS

FRAME_W, FRAME_H = 80, 112
ANCHOR = (40, 104)
FOLDER = "people"

# the walk loop (all 8 frames) the sheets are drawn for, in ms
WALK_TIME = 800


def client_sheets(look):
    """(state, frames, pose function, overz, what) for every sheet of one client."""
    out = []
    for d in ("RU", "LU", "RD", "LD"):
        out.append((d, 8, lambda i, d=d: poses.walk(look, d, i), False,
                    "walk %s, 8 frames, one stride (a loop of about %d ms)" % (d, WALK_TIME)))
    out.append(("W", 4, lambda i: poses.wait(look, "LD", i), False,
                "waiting, facing down-left, 4 frames: breathing and a foot tap"))
    for f, what in (("RD", "facing down-right"), ("LU", "back to the viewer, facing up-left"),
                    ("RU", "back to the viewer, facing up-right")):
        out.append(("W-" + f, 4, lambda i, f=f: poses.wait(look, f, i), False,
                    "waiting, %s, 4 frames: breathing and a foot tap" % what))
    if look.name in ("cashier", "tipsboy"):
        return out
    for pose, facings, frames, overz, what in (
            ("bar", "LU RU", 6, (), "on a bar stool (seat %d px up) drinking, back to the "
             "viewer, counter ahead" % poses.STOOL_SEAT),
            ("cafe", "LU RU LD RD", 4, ("LD", "RD"), "at a cafe table eating (chair seat "
             "%d px, table top %d px up)" % (poses.CHAIR_SEAT, poses.TABLE_TOP)),
            ("use", "LU RU", 4, (), "working a machine or kiosk ahead, hands pressing"),
            ("hold", "LU RU LD RD", 4, (), "holding a rental case, pleased"),
            ("mgolf", "LU RU LD RD", 6, (), "putting: address, back swing, stroke, "
             "follow through"),
            ("ahockey", "LU RU LD RD", 4, ("LD", "RD"), "air hockey, mallet sliding on "
             "the table top (%d px up)" % poses.HOCKEY_TOP),
            ("darts", "LU RU", 6, (), "throwing a dart at a wall board ahead"),
            ("dance", "LU RU LD RD", 8, (), "dancing at the concert, hops and arms up")):
        fn = getattr(poses, pose)
        for f in facings.split():
            out.append(("%s-%s" % (pose, f), frames, lambda i, fn=fn, f=f: fn(look, f, i),
                        f in overz, "%s, facing %s, %d frames" % (what, f, frames)))
    return out


def staff_sheets(look):
    out = client_sheets(look)
    if look.name == "cashier":
        for f in ("LD", "RD"):
            out.append(("C-%s" % f, 6, lambda i, f=f: poses.charge(look, f, i), False,
                        "charging at the desk, facing %s, 6 frames: bill up, till keys" % f))
    else:
        for f in ("LD", "RD"):
            out.append(("collect-%s" % f, 6, lambda i, f=f: poses.collect(look, f, i), False,
                        "collecting a tips bill from the floor into the pouch, facing %s, "
                        "6 frames" % f))
    return out


def render(look, frames, pose_fn, only=None):
    sheet = style.Sheet(FRAME_W, FRAME_H, frames, 1, ANCHOR[0], ANCHOR[1])
    for i in range(frames):
        pose = pose_fn(i)
        if only is not None:
            pose["only"] = only
        fig.draw(sheet.frame(i), look, pose)
    return sheet


def check_inside(sheet, name):
    """Every frame keeps a clear edge: a pose that reaches the frame's border would be cut off
    in the game (an arm or a putter ending in a straight line)."""
    surf = sheet.surface
    surf.flush()
    data = surf.get_data()
    stride = surf.get_stride()
    for f in range(sheet.cols):
        x0 = f * sheet.fw
        edges = [(x0, y) for y in range(sheet.fh)] + [(x0 + sheet.fw - 1, y)
                                                      for y in range(sheet.fh)]
        edges += [(x0 + x, y) for x in range(sheet.fw) for y in (0, sheet.fh - 1)]
        for x, y in edges:
            if data[y * stride + x * 4 + 3] > 24:      # alpha of a native-endian ARGB pixel
                raise ValueError("%s: frame %d reaches the frame's edge at (%d, %d)"
                                 % (name, f, x - x0, y))


def guard_sheets(look):
    return [("W-RD", 4, lambda i: poses.guard_wait(look, "RD", i), False,
             "at his post, facing down-right, arms folded, 4 frames breathing (stands behind "
             "the guard's podium)"),
            ("C-RD", 6, lambda i: poses.guard_check(look, "RD", i), False,
             "checking a client past, facing down-right, 6 frames: hand up, a nod, arms "
             "folded again")]


def make(out):
    entries = []
    look = LOOKS["guard"]
    for state, frames, pose_fn, _overz, what in guard_sheets(look):
        sheet = render(look, frames, pose_fn)
        rel = "%s/guard-%s.png" % (FOLDER, state)
        check_inside(sheet, rel)
        entries.append(sheet.save(out, rel, "guard %s" % what))
    for who in CLIENTS + ("cashier", "tipsboy"):
        look = LOOKS[who]
        sheets = client_sheets(look) if who in CLIENTS else staff_sheets(look)
        for state, frames, pose_fn, overz, what in sheets:
            sheet = render(look, frames, pose_fn)
            rel = "%s/%s-%s.png" % (FOLDER, who, state)
            check_inside(sheet, rel)
            entries.append(sheet.save(out, rel, "%s %s" % (who, what)))
            if overz:
                sheet = render(look, frames, pose_fn, only={"arms", "items"})
                rel = "%s/%s-%s-overz.png" % (FOLDER, who, state)
                entries.append(sheet.save(out, rel, "%s %s: the overz part (arms and what "
                                          "they hold, drawn over the furniture)" % (who, what)))
    entries += joy_meter(out)
    return entries


# ---------------------------------------------------------------- the joy meter

JOY_FRAMES = 10
JOY_W = JOY_H = 22
# The face's radius and its outline's: a cream halo outside a dark ring, so the face reads on
# the sand, the water and the ship's deck alike.
JOY_HALO, JOY_RING, JOY_FACE = 9.9, 8.1, 7.4


def joy_colour(level):
    """Red when unhappy, through orange and sun yellow, to green when delighted."""
    stops = [style.PALETTE["red"], style.PALETTE["orange"], style.PALETTE["sun"],
             style.PALETTE["lime"], style.hexc("#3DBA5A")]
    t = level * (len(stops) - 1)
    k = min(int(t), len(stops) - 2)
    return style.mix(stops[k], stops[k + 1], t - k)


def joy_face(ctx, i):
    """Face i of the meter, centred on the origin: i = 0 scowls, 4 and 5 are level, 9 beams."""
    level = i / (JOY_FRAMES - 1.0)
    colour = joy_colour(level)
    ink = rig.dcol(colour, 0.72)
    rig.ellipse(ctx, 0.0, 0.0, JOY_HALO, JOY_HALO)
    ctx.set_source_rgba(*style.PALETTE["white"], 0.92)
    ctx.fill()
    rig.ellipse(ctx, 0.0, 0.0, JOY_RING, JOY_RING)
    ctx.set_source_rgb(*rig.dcol(colour, 0.6))
    ctx.fill()
    rig.fill_shaded(ctx, lambda c: rig.ellipse(c, 0.0, 0.0, JOY_FACE, JOY_FACE), colour,
                    hl=0.35, sh=0.18, hd=1.0, sd=1.4)
    ctx.set_source_rgb(*ink)
    ctx.set_line_width(1.3)
    if i == JOY_FRAMES - 1:
        # the happiest shuts its eyes in a grin: two arcs
        for ex in (-2.7, 2.7):
            ctx.new_path()
            ctx.arc(ex, -1.2, 1.3, math.pi * 1.1, math.pi * 1.9)
            ctx.stroke()
    else:
        for ex in (-2.7, 2.7):
            rig.ellipse(ctx, ex, -1.9, 1.05, 1.35)
            ctx.fill()
    if i <= 1:
        # brows drawn down toward the nose, harder on the grumpiest
        drop = 1.4 if i == 0 else 0.8
        for side in (-1.0, 1.0):
            ctx.new_path()
            ctx.move_to(side * 4.4, -5.0)
            ctx.line_to(side * 1.3, -5.0 + drop)
            ctx.stroke()
    # the mouth bends from a frown (-1) through a level line to a smile (+1)
    bend = (level - 0.5) * 2.0
    half = 3.3 + 0.6 * max(0.0, bend)
    ends, mid = 3.3 - 1.1 * bend, 3.3 + 2.6 * bend
    ctx.new_path()
    ctx.move_to(-half, ends)
    ctx.curve_to(-half * 0.45, mid, half * 0.45, mid, half, ends)
    if i >= JOY_FRAMES - 2:
        # the two happiest laugh: the mouth open
        ctx.close_path()
        ctx.fill_preserve()
        ctx.stroke()
    else:
        ctx.stroke()


def joy_meter(out):
    """The joy meter above a client's head: one round face a frame. The client sets the rate
    max(0, 0.51 joy + 0.49), which shows frame (int)(rate x 10) (9 at 1.0): joy -1 and -0.8
    show frame 0, joy 0 frame 4, and every further 0.2 of joy one frame more."""
    sheet = style.Sheet(JOY_W, JOY_H, JOY_FRAMES, 1, JOY_W // 2, JOY_H // 2)
    for i in range(JOY_FRAMES):
        joy_face(sheet.frame(i), i)
    check_inside(sheet, FOLDER + "/joy-meter.png")
    return [sheet.save(out, FOLDER + "/joy-meter.png",
                       "joy meter above a client's head: %d round faces, frame 0 red and "
                       "scowling, 4-5 yellow and level, %d green and beaming; anchor = the "
                       "face's centre" % (JOY_FRAMES, JOY_FRAMES - 1))]
