"""The poses of the club's people, frame by frame: walking, waiting and one pose per service.

Each function answers the Pose of frame i of its sheet for a look and a facing (RU LU RD LD).
Heights of the furniture the poses fit (px above the point's cell centre) are the constants
below; the service pictures are drawn to the same heights.
"""

import math

from tools.art import footprints
from tools.art.people_figure import Pose
from tools.art import style

FACINGS = {"RU": ("back", 1), "LU": ("back", -1), "RD": ("front", 1), "LD": ("front", -1)}

# the furniture's heights come from the footprint table the service pictures are drawn from
STOOL_SEAT = float(footprints.BAR_SEAT_Z)        # bar stool seat top
CHAIR_SEAT = float(footprints.CAFE_SEAT_Z)       # cafe chair seat top
TABLE_TOP = float(footprints.CAFE_TABLE_Z)       # cafe table top
HOCKEY_TOP = float(footprints.AHOCKEY_TABLE_Z)   # air-hockey table top
COUNTER_TOP = float(footprints.BAR_COUNTER_Z)    # bar counter top

# Tables and counters stand in the next cell in the direction the person faces; the hands
# rest on the top about half a cell ahead of the person's point.
REACH = 0.45


def ahead(view, height, reach=REACH, side=0.0):
    """Facing-normalised screen point `reach` cells ahead of the feet at `height` px up:
    in a front view ahead is down the screen (+12 px a cell), in a back view up it."""
    dy = 12.0 * reach if view == "front" else -12.0 * reach
    return (24.0 * reach + side, dy - height)

DRINKS = (style.PALETTE["orange"], style.PALETTE["pink"], style.PALETTE["lime"],
          style.PALETTE["sky"])


def standing_hip(look):
    return -(look.thigh + look.shin + 3.0)


def base_feet(look, view):
    near = -1 if view == "front" else 1
    return {"near": (near * look.hip * 0.5 + 1.0, -1.0),
            "far": (-near * look.hip * 0.5 + 1.0, -3.0)}


def shoulder_y(look, hip_y):
    return hip_y - look.torso + 3.5


# ---------------------------------------------------------------- walking and waiting

def walk(look, facing, i, n=8):
    view, s = FACINGS[facing]
    t = 2 * math.pi * i / n
    feet = base_feet(look, view)
    fwd_y = 1.0 if view == "front" else -1.0
    out = {}
    for side, ph in (("near", 0.0), ("far", math.pi)):
        f = math.sin(t + ph)
        lift = max(0.0, math.cos(t + ph)) * 3.4
        x, y = feet[side]
        out[side] = (x + f * 5.5, y + f * 2.0 * fwd_y - lift)
    fn = math.sin(t)
    bob = -1.6 * abs(math.cos(t)) + 0.6
    return Pose(view=view, s=s, hip=(0.0, standing_hip(look) + bob), lean=4.0, feet=out,
                arms={"near": (-fn * 26.0, -fn * 26.0 + 20.0),
                      "far": (fn * 26.0, fn * 26.0 + 20.0)},
                skirt_sway=-fn * 0.8)


def wait(look, facing, i):
    view, s = FACINGS[facing]
    breath = (0.0, -0.6, -1.0, -0.6)[i]
    tap = 2.2 if i in (1, 3) else 0.0
    feet = base_feet(look, view)
    nx, ny = feet["near"]
    feet["near"] = (nx + 2.5, ny - tap)
    return Pose(view=view, s=s, hip=(0.0, standing_hip(look)), lean=-breath * 1.5,
                feet=feet, arms={"near": (8.0 - breath * 3, 16.0), "far": (-6.0 + breath * 3,
                                                                           2.0)},
                head=(0.0, breath * 0.8), eyes="closed" if i == 2 else "open")


# ---------------------------------------------------------------- seated

def seated(look, view, s, seat, feet_y):
    hip_y = -seat - 3.0
    near = -1 if view == "front" else 1
    if view == "front":
        knees = {"near": (near * look.hip * 0.5 + look.thigh * 0.75, hip_y + 4.0),
                 "far": (-near * look.hip * 0.5 + look.thigh * 0.75 + 1.0, hip_y + 2.0)}
    else:
        knees = {"near": (near * look.hip * 0.5 + look.thigh * 0.7, hip_y - 2.0),
                 "far": (-near * look.hip * 0.5 + look.thigh * 0.7, hip_y - 3.5)}
    feet = {k: (v[0] + 1.5, min(feet_y, v[1] + look.shin + 1.0) + (0.0 if k == "near" else
                                                                  -1.5))
            for k, v in knees.items()}
    return hip_y, knees, feet


def bar(look, facing, i):
    """On a bar stool, drinking (6 frames: the glass rests, rises, the sip, and down)."""
    view, s = FACINGS[facing]
    hip_y, knees, feet = seated(look, view, s, STOOL_SEAT, -8.0)
    lift = (0.0, 0.0, 0.55, 1.0, 1.0, 0.55)[i]
    near_arm = (30.0 + 40.0 * lift, 115.0 + 60.0 * lift)
    counter = ahead(view, COUNTER_TOP, reach=0.35)
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=6.0 - 4.0 * lift, sit=True,
                knees=knees, feet=feet, shadow_dx=2.0,
                arms={"near": near_arm}, hands={"far": counter},
                hold={"near": ("glass", {"drink": DRINKS[0], "tilt": 30.0 * lift,
                                         "dy": -2.0})},
                head=(-0.5 * lift, -0.8 * lift), face="sip" if lift > 0.9 else "smile",
                eyes="happy" if lift > 0.9 else "open")


def cafe(look, facing, i):
    """At a cafe table, eating (4 frames: fork down to the plate, up, eat, down)."""
    view, s = FACINGS[facing]
    hip_y, knees, feet = seated(look, view, s, CHAIR_SEAT, -1.0)
    up = (0.0, 0.6, 1.0, 0.6)[i]
    sy = shoulder_y(look, hip_y)
    plate = ahead(view, TABLE_TOP)
    mouth = (8.0, sy - 6.0)
    if view == "front":
        # hands on the table top in front (it stands between the person and the viewer)
        far = (plate[0] + 2.0, plate[1] - 1.5)
        near = (plate[0] - 4.0 + (mouth[0] - plate[0] + 4.0) * up,
                plate[1] + (mouth[1] + 4.0 - plate[1]) * up)
        fork = {"angle": 150.0 + 25.0 * up, "food": style.PALETTE["orange"] if up < 0.9
                else None}
    else:
        far = (plate[0] - 1.0, plate[1])
        near = (plate[0] + 1.0 + (mouth[0] - plate[0]) * up,
                plate[1] + (mouth[1] - plate[1]) * up)
        fork = {"angle": 160.0, "food": None}
    hands = {"far": far, "near": near}
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=8.0, sit=True, knees=knees,
                feet=feet, shadow_dx=3.0, hands=hands,
                hold={"near": ("fork", fork)},
                face="chew" if up > 0.9 else "smile", eyes="happy" if up > 0.9 else "open")


# ---------------------------------------------------------------- standing services

def use(look, facing, i):
    """Working a machine or a kiosk in front of them: hands pressing in turn (4 frames)."""
    view, s = FACINGS[facing]
    hip_y = standing_hip(look)
    sy = shoulder_y(look, hip_y)
    fy = -1.0 if view == "front" else -1.0
    press = (0.0, 1.0, 0.0, -1.0)[i]
    if view == "back":
        hands = {"near": (13.0, sy + 4.0 - 3.0 * max(0.0, press)),
                 "far": (11.0, sy + 5.0 - 3.0 * max(0.0, -press))}
    else:
        hands = {"near": (11.0, sy + 9.0 - 2.5 * max(0.0, press)),
                 "far": (13.0, sy + 7.0 - 2.5 * max(0.0, -press))}
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=5.0, feet=base_feet(look, view),
                hands=hands, head=(0.5, 0.5), face="focus")


def hold(look, facing, i):
    """Holding a rental case, pleased (4 frames, a small bounce)."""
    view, s = FACINGS[facing]
    b = (0.0, -0.8, -1.4, -0.8)[i]
    hip_y = standing_hip(look) + b
    out_n = -1.0 if view == "front" else 1.0     # the near arm hangs outwards
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=0.0, feet=base_feet(look, view),
                arms={"near": (out_n * (14.0 - b * 2), out_n * (8.0 - b * 3)),
                      "far": (-out_n * 8.0, -out_n * 4.0)},
                hold={"near": ("case", {})}, face="open" if i == 2 else "smile",
                eyes="happy" if i == 2 else "open")


def mgolf(look, facing, i):
    """Putting (6 frames: address, back swing, stroke, follow through, hold, back)."""
    view, s = FACINGS[facing]
    hip_y = standing_hip(look) + 1.5
    swing = (0.0, -1.0, 0.3, 1.0, 1.0, 0.4)[i]
    hand = (2.0 + 3.5 * swing, hip_y + 5.0 - 1.5 * abs(swing))
    fwd = 1.0 if view == "front" else -1.0
    head = (9.0 + 9.0 * swing, -1.5 - 2.5 * max(0.0, swing) + fwd * 1.0)
    feet = base_feet(look, view)
    feet = {"near": (feet["near"][0] - 2.0, feet["near"][1]),
            "far": (feet["far"][0] + 1.0, feet["far"][1])}
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=16.0, feet=feet,
                hands={"near": hand, "far": (hand[0] + 0.5, hand[1] - 2.5)},
                hold={"near": ("putter", {"head": head})}, head=(1.5, 2.5),
                face="focus" if i < 4 else "open", eyes="happy" if i == 4 else "open")


def ahockey(look, facing, i):
    """Air hockey (4 frames: the mallet slides across the table top)."""
    view, s = FACINGS[facing]
    hip_y = standing_hip(look) + 1.0
    slide = (0.0, 1.0, 0.0, -1.0)[i]
    top = ahead(view, HOCKEY_TOP)
    hand = (top[0] + 4.0 * slide - 1.0, top[1] + 2.0 * slide * (1 if view == "front" else -1)
            - 3.0)
    far = (top[0] - 4.0, top[1] - 2.0)
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=18.0, feet=base_feet(look, view),
                hands={"near": hand, "far": far},
                hold={"near": ("mallet", {})}, head=(1.0, 2.0),
                face="open" if i == 1 else "focus")


def darts(look, facing, i):
    """Throwing a dart at a board on the wall ahead (6 frames: aim, draw back, throw,
    release, follow through, the next dart)."""
    view, s = FACINGS[facing]
    hip_y = standing_hip(look)
    upper, fore, lean, has = [(95.0, 185.0, 2.0, True), (92.0, 212.0, -3.0, True),
                              (100.0, 150.0, 6.0, True), (100.0, 128.0, 7.0, False),
                              (95.0, 122.0, 6.0, False), (60.0, 150.0, 3.0, True)][i]
    feet = base_feet(look, view)
    feet["near"] = (feet["near"][0] + 3.0, feet["near"][1] - 1.0)
    pose = Pose(view=view, s=s, hip=(0.0, hip_y), lean=lean, feet=feet,
                arms={"near": (upper, fore), "far": (-20.0, 10.0)}, face="focus")
    if has:
        pose["hold"] = {"near": ("dart", {"angle": 100.0 if i != 1 else 110.0})}
    if view == "back":
        pose["near_arm_over_head"] = True
    return pose


def dance(look, facing, i):
    """Dancing at the concert (8 frames: hops, arms up in turn)."""
    view, s = FACINGS[facing]
    t = 2 * math.pi * i / 8
    hop = -3.0 * max(0.0, math.sin(2 * t))
    hip_y = standing_hip(look) + hop + 1.0
    a = math.sin(t)
    feet = base_feet(look, view)
    feet["near"] = (feet["near"][0] - 1.0, feet["near"][1] + min(0.0, hop * (1 + a) * 0.5))
    feet["far"] = (feet["far"][0] + 1.0, feet["far"][1] + min(0.0, hop * (1 - a) * 0.5))
    near_up = 0.5 + 0.5 * a
    far_up = 1.0 - near_up
    # arms raise outwards, away from the body's middle, so they never cross the face
    out_n = -1.0 if view == "front" else 1.0
    arms = {"near": (out_n * (35.0 + 115.0 * near_up), out_n * (55.0 + 115.0 * near_up)),
            "far": (-out_n * (35.0 + 115.0 * far_up), -out_n * (55.0 + 115.0 * far_up))}
    pose = Pose(view=view, s=s, hip=(0.0, hip_y), lean=6.0 * a, feet=feet, arms=arms,
                head=(1.5 * a, 0.0), face="open", eyes="happy", skirt_sway=2.0 * a,
                shadow_dx=0.0)
    if view == "back":
        pose["near_arm_over_head"] = True
    return pose


# ---------------------------------------------------------------- staff

def charge(look, facing, i):
    """The cashier charging at the desk (6 frames: a bill held up, the till keys)."""
    view, s = FACINGS[facing]
    hip_y = standing_hip(look)
    sy = shoulder_y(look, hip_y)
    k = (0.0, 1.0, 0.0, 1.0, 0.5, 0.0)[i]
    bill_up = (0.0, 0.3, 0.8, 1.0, 0.6, 0.2)[i]
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=3.0, feet=base_feet(look, view),
                hands={"far": (10.0, sy + 12.0 - 2.5 * k),
                       "near": (4.0 + 5.0 * bill_up, sy + 10.0 - 13.0 * bill_up)},
                hold={"near": ("bill", {"tilt": -20.0 + 25.0 * bill_up})},
                face="open" if bill_up > 0.9 else "smile",
                eyes="happy" if bill_up > 0.9 else "open")


def collect(look, facing, i):
    """The tips boy picking up a tips bill and pocketing it (6 frames)."""
    view, s = FACINGS[facing]
    bend = (0.0, 0.6, 1.0, 0.7, 0.2, 0.0)[i]
    has = i >= 2
    pocket = i >= 4
    hip_y = standing_hip(look) + 7.0 * bend     # a squat: the knees bend as the hips drop
    floor = (9.0, -4.0)
    if pocket:
        hand = (-6.0 * (1 if view == "front" else -1) + 2.0, hip_y + 2.0)
    else:
        hand = (floor[0] * bend + 6.0 * (1 - bend), floor[1] * bend + (hip_y + 6.0) *
                (1 - bend))
    feet = base_feet(look, view)
    pose = Pose(view=view, s=s, hip=(-4.0 * bend, hip_y), lean=24.0 * bend, feet=feet,
                hands={"near": hand}, arms={"far": (-20.0 * bend - 5.0, 10.0)},
                head=(1.0 * bend, 1.5 * bend), face="open" if i == 5 else "smile",
                eyes="happy" if i == 5 else "open")
    if has and i < 5:
        pose["hold"] = {"near": ("bill", {"tilt": 10.0})}
    return pose


def guard_wait(look, facing, i):
    """The guard at his post, arms folded (4 frames breathing)."""
    view, s = FACINGS[facing]
    breath = (0.0, -0.6, -1.0, -0.6)[i]
    hip_y = standing_hip(look)
    sy = shoulder_y(look, hip_y) + breath
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=-breath * 1.0,
                feet=base_feet(look, view), far_arm_front=True, elbow_bend=-1,
                hands={"near": (6.0, sy + 9.0), "far": (-5.0, sy + 8.0)},
                head=(0.0, breath * 0.6), face="focus")


def guard_check(look, facing, i):
    """The guard checks a client past: the near hand rises, a nod, arms folded again
    (6 frames)."""
    view, s = FACINGS[facing]
    up = (0.0, 0.6, 1.0, 1.0, 0.6, 0.0)[i]
    nod = (0.0, 0.0, 0.0, 2.0, 0.5, 0.0)[i]
    hip_y = standing_hip(look)
    sy = shoulder_y(look, hip_y)
    out_n = -1.0 if view == "front" else 1.0
    folded = (6.0, sy + 9.0)
    raised = (out_n * 21.0, sy - 13.0)      # beside the head, never over the face
    near = (folded[0] + (raised[0] - folded[0]) * up, folded[1] + (raised[1] - folded[1]) * up)
    return Pose(view=view, s=s, hip=(0.0, hip_y), lean=0.0, feet=base_feet(look, view),
                far_arm_front=True, hands={"near": near, "far": (-5.0, sy + 8.0)},
                elbow_bend=-1 if up < 0.5 else 1, head=(0.5 * nod, nod),
                face="smile" if up > 0.5 else "focus")
