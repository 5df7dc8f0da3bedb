"""What each service kind gives at each of its levels: the values the game plays with.

Import this table (never copy it): the level tool writes these values into the shared service
definitions (data/screen/game/common/services.xml) and the level files, and the shop's texts
are checked against them by the data check. The places a kind has at a level are its
footprint's service points (tools/art/footprints.py), not repeated here.

Values by kind and level (a list holds levels 1, 2, ...; None: the kind does not use it):
- "time": seconds one service takes ("service.time"); for the rental the seconds a guest
  waits for the item before giving up, which is no speed: the rental's speed is "rent-time".
- "joy": the joy one service gives ("service.joy"; a guest gains 0.2 x joy). For the club
  sign and the speakers the joy every arriving guest gets at the entrance (the decor pieces
  give none: they are a look).
- "cost": the price of one service ("service.cost"); the club sign's entrance fee.
- "prepare": the bar's cocktail mixing time in ms ("prepare-time" of its drink machine).
- "cocktails": the percent of the bar's guests who wish a cocktail ("wish-percent" of its drink
  machine), rising with the machine so that cocktails are a felt part of every bar night.
- "rent_time": ms a rented item stays out before the guest brings it back ("rent-time").
- "cashier_step": ms the cashier takes for one step carrying a present ("cashier.move.t").
- "presents": presents the cashier can hand out in a night, by the cash desk's level (the desk
  shows the pane of its own level); the present pane's own steps are a keepsake.

Tips: a service of a kind in TIPS_FROM receives tips (its guests leave a tips bill when they
leave it happy) on every level from the one named. TIPS_RATE is the share of the price a guest
of each template tips per 0.2 of joy.
"""

# kind -> list of values by level
VALUES = {
    "bar": {"time": [5.0, 5.0, 5.0, 4.2, 4.2], "joy": [1.0, 1.0, 1.0, 1.0, 1.5],
            "cost": [30, 40, 50, 60, 70], "prepare": [None, None, 3000, 2000, 2000],
            "cocktails": [None, None, 50, 60, 70]},
    "cafe": {"time": [6.0, 6.0, 6.0, 5.0, 4.0], "joy": [1.0, 1.0, 1.0, 1.0, 1.5],
             "cost": [40, 50, 70, 90, 150]},
    "ahockey": {"time": [7.0, 6.0, 6.0, 5.0], "joy": [1.0, 1.0, 1.0, 1.5],
                "cost": [50, 65, 80, 95]},
    # The return counter (rentexit) charges and cheers for the rental, so its price and joy
    # follow the kiosk's.
    "rent": {"time": [8.0, 8.0, 8.0, 8.0], "joy": [1.0, 1.0, 1.0, 1.5],
             "cost": [60, 75, 90, 105]},
    "machine": {"rent_time": [10000, 10000, 8000, 6500]},
    "rentexit": {"time": [1.5, 1.5, 1.5, 1.5], "joy": [1.0, 1.0, 1.0, 1.5],
                 "cost": [60, 75, 90, 105]},
    "mgolf": {"time": [8.0, 8.0, 7.0, 7.0, 7.0, 6.0, 6.0], "joy": [1.0, 1.0, 1.5, 1.5, 1.5, 1.75, 1.75],
              "cost": [60, 75, 120, 130, 170, 220, 260]},
    "darts": {"time": [6.0, 6.0, 5.0, 5.0, 5.0, 4.5, 4.5], "joy": [1.0, 1.0, 1.25, 1.25, 1.5, 1.75, 2.0],
              "cost": [50, 85, 125, 140, 180, 230, 260]},
    "concert": {"time": [9.0, 9.0, 9.0], "joy": [1.0, 1.5, 1.5], "cost": [70, 90, 140]},
    "line": {"time": [1.0, 1.0, 1.0], "joy": [0.0, 0.0, 0.0], "cost": [0, 0, 0]},
    "guard": {"time": [1.0], "joy": [0.0], "cost": [0]},
    "cashdesk": {"time": [1.0] * 4, "joy": [0.0] * 4, "cost": [0] * 4,
                 "cashier_step": [450, 340, 250, 170]},
    "present-pane": {"presents": [1, 2, 3, 4]},
    "clubsign": {"joy": [0.5, 0.75, 1.0], "cost": [5, 10, 15]},
    "woofer": {"joy": [0.4, 0.8, 2.4]},
    # The decor pieces are a look: no guest gains joy from them.
    "xobject": {"joy": [0.0, 0.0, 0.0]},
    "xobject1": {"joy": [0.0, 0.0, 0.0]},
    "xobject2": {"joy": [0.0, 0.0, 0.0]},
}

# kind -> the first level (night) on which its guests tip. The bar's guests start on the
# fifth night with the café's: its guests come far apart, so a person clicking every 3 s picks
# up the tips bills before they fade (on the crowded fourth night half of them faded and tips
# were a twentieth of the takings); every later kind tips from the night it opens.
TIPS_FROM = {"bar": 5, "cafe": 5, "ahockey": 8, "rent": 10, "mgolf": 13, "darts": 16,
             "concert": 20}

# The joy a guest arrives with (every template): above 0, so that a guest served soon after
# arriving leaves happy and tips even at a first-time player's pace.
ARRIVAL_JOY = 0.4

# template -> tips rate (the cashier and the tips boy never tip)
TIPS_RATE = {"M1": 0.18, "M2": 0.18, "M3": 0.13, "M4": 0.22,
             "W1": 0.22, "W2": 0.22, "W3": 0.18, "W4": 0.26}

# the attribute each value is written as
ATTRIBUTE = {"time": "service.time", "joy": "service.joy", "cost": "service.cost",
             "prepare": "prepare-time", "cocktails": "wish-percent", "rent_time": "rent-time", "cashier_step": "cashier.move.t"}


def value(kind, level, name):
    """The value `name` of `kind` at `level`, or None."""
    row = VALUES.get(kind, {}).get(name)
    if not row or level < 1 or level > len(row):
        return None
    return row[level - 1]


def attributes(kind, level):
    """The definition attributes of `kind` at `level` (prepare-time and wish-percent go on the
    drink machine)."""
    out = {}
    for name in ("cost", "joy", "time", "rent_time", "cashier_step"):
        v = value(kind, level, name)
        if v is not None:
            out[ATTRIBUTE[name]] = v
    return out


def tips_at(kind, night):
    return kind in TIPS_FROM and night >= TIPS_FROM[kind]
