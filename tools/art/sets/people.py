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
JOY_W, JOY_H = 54, 22


def joy_colour(level):
    """Red when unhappy, through orange and sun yellow, to green when delighted."""
    stops = [style.PALETTE["red"], style.PALETTE["orange"], style.PALETTE["sun"],
             style.PALETTE["lime"], style.hexc("#3DBA5A")]
    t = level * (len(stops) - 1)
    k = min(int(t), len(stops) - 2)
    return style.mix(stops[k], stops[k + 1], t - k)


def joy_meter(out):
    """The joy meter shown above a client's head: a face and a bar, one frame per level.
    The client sets the rate max(0, 0.51 joy + 0.49); frame (int)(rate x 10) (9 at 1.0), so
    joy -1 and -0.8 show frame 0 and every further 0.2 one more frame."""
    sheet = style.Sheet(JOY_W, JOY_H, JOY_FRAMES, 1, JOY_W // 2, JOY_H // 2)
    for i in range(JOY_FRAMES):
        ctx = sheet.frame(i)
        ctx.translate(-JOY_W / 2.0 + 2.0, -JOY_H / 2.0 + 2.0)    # a 2 px clear margin
        level = i / (JOY_FRAMES - 1.0)
        colour = joy_colour(level)
        track = style.PALETTE["cream"]
        bar = lambda c: style.rounded_rect(c, 17.0, 5.0, 31.0, 8.0, 4.0)
        rig.shape(ctx, bar, track, flat=True, line=rig.dcol(style.PALETTE["slate"], 0.0))
        if i > 0:
            w = 3.0 + 27.0 * level
            ctx.save()
            bar(ctx)
            ctx.clip()
            fill = lambda c: style.rounded_rect(c, 17.5, 5.5, w, 7.0, 3.5)
            rig.fill_shaded(ctx, fill, colour, hd=1.2, sd=1.6)
            ctx.restore()
        # the face: frowning at the bottom, beaming at the top
        face = lambda c: rig.ellipse(c, 9.0, 9.0, 6.8, 6.8)
        rig.shape(ctx, face, colour, hd=1.2, sd=1.6, line=rig.dcol(colour, 0.5))
        eye = rig.dcol(colour, 0.7)
        for ex in (7.0, 11.0):
            ctx.new_path()
            ctx.arc(ex, 7.6, 0.9, 0, 2 * math.pi)
            ctx.set_source_rgb(*eye)
            ctx.fill()
        curve = (level - 0.45) * 5.0          # mouth: below 0 a frown, above a smile
        ctx.new_path()
        ctx.move_to(6.2, 11.0 - curve * 0.2)
        ctx.curve_to(7.5, 11.0 + curve * 0.5, 10.5, 11.0 + curve * 0.5, 11.8, 11.0 - curve * 0.2)
        ctx.set_source_rgb(*eye)
        ctx.set_line_width(1.2)
        ctx.stroke()
    check_inside(sheet, FOLDER + "/joy-meter.png")
    return [sheet.save(out, FOLDER + "/joy-meter.png",
                       "joy meter above a client's head, %d frames for the rates 0..1 "
                       "(frame 0 unhappy, %d delighted); anchor = its centre"
                       % (JOY_FRAMES, JOY_FRAMES - 1))]
