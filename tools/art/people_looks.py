"""The looks of the club's people: the eight client templates, the cashier and the tips boy.

Each look fixes the build (leg, torso and arm lengths, shoulder and hip widths, head size),
the hair (style and colour), the skin and the clothes. M and W read apart at a glance: the
men have short hair, broad shoulders and trousers or shorts; the women long, tied or bobbed
hair, narrower shoulders, skirts or a dress, lashes and coloured lips.
"""

from tools.art.style import hexc, PALETTE


class Look:
    def __init__(self, name, sex, skin, hair, hair_style, top, bottom, bottom_style,
                 shoes, **build):
        self.name = name
        self.sex = sex
        self.skin = hexc(skin)
        self.hair = hexc(hair)
        self.hair_style = hair_style
        self.top = hexc(top)
        self.bottom = hexc(bottom)
        self.bottom_style = bottom_style     # trousers, shorts, skirt, dress
        self.shoes = hexc(shoes)
        # build (px); the defaults are an average man about 82 px tall with his hair
        self.thigh = build.get("thigh", 12.0)
        self.shin = build.get("shin", 12.0)
        self.torso = build.get("torso", 22.0)
        self.shoulder = build.get("shoulder", 11.0)   # half width at the shoulders
        self.waist = build.get("waist", 9.5)          # half width at the waist
        self.hip = build.get("hip", 8.5)              # half width at the hips
        self.belly = build.get("belly", 0.0)          # forward bulge of the waist
        self.head = build.get("head", 16.5)           # head radius
        self.arm_r = build.get("arm_r", 3.2)
        self.leg_r = build.get("leg_r", 4.0)
        self.upper_arm = build.get("upper_arm", 11.0)
        self.fore_arm = build.get("fore_arm", 10.0)
        self.extras = set(build.get("extras", ()))
        self.accent = hexc(build.get("accent", "#FFFFFF"))
        self.sleeves = build.get("sleeves", "short")  # short, long, none
        self.scale = build.get("scale", 1.0)


LOOKS = {
    # M1: the average young man: brown spiky hair, coral T-shirt, navy shorts
    "M1": Look("M1", "M", "#F6C9A0", "#7A4A2A", "short", "#FF6F61", "#34507E", "shorts",
               "#F4F4F0", extras=("tee_stripe",), accent="#FFFFFF"),
    # M2: the big man: wide and round, black curly hair, teal polo, khaki shorts
    "M2": Look("M2", "M", "#8D5A3B", "#2A2226", "curly", "#1FB5A6", "#C9B27C", "shorts",
               "#5A4636", shoulder=13.5, waist=14.0, hip=11.0, belly=3.5, arm_r=3.8,
               leg_r=4.6, head=17.0, torso=22.5, extras=("collar",), accent="#F4F4F0"),
    # M3: the tall thin one: blond side part, sunglasses, sky-blue shirt, cream trousers
    "M3": Look("M3", "M", "#FAD7B5", "#E9C15A", "side", "#4AA8F0", "#EFE6CF", "trousers",
               "#8A5A3A", thigh=14.0, shin=14.0, torso=24.0, shoulder=10.5, waist=8.0,
               hip=7.5, head=16.0, arm_r=2.9, leg_r=3.6, upper_arm=12.5, fore_arm=11.0,
               extras=("sunglasses", "collar"), sleeves="long", accent="#FFFFFF"),
    # M4: the short older man: grey fringe around a bald top, moustache, violet flower shirt
    "M4": Look("M4", "M", "#E0AA7E", "#CFCFD4", "bald", "#8E5BD9", "#747A88", "trousers",
               "#5A3F2E", thigh=10.5, shin=10.0, torso=21.0, shoulder=12.0, waist=12.0,
               hip=10.0, belly=2.5, head=17.0, arm_r=3.5, leg_r=4.3, upper_arm=10.0,
               fore_arm=9.0, extras=("moustache", "flowers"), accent="#FFE8A0"),
    # W1: the young woman: red ponytail, freckles, turquoise top, white skirt
    "W1": Look("W1", "W", "#F8D2B4", "#D2552E", "ponytail", "#35C3C6", "#FBFAF5", "skirt",
               "#FF6F61", shoulder=9.0, waist=7.5, hip=9.0, head=16.5, arm_r=2.7,
               leg_r=3.5, torso=21.0, extras=("freckles",), sleeves="none",
               accent="#FFC93C"),
    # W2: the curvy woman: long dark wavy hair, pink sundress, gold earrings
    "W2": Look("W2", "W", "#D9A077", "#4E2C1C", "long", "#FF7EB6", "#FF7EB6", "dress",
               "#F2C14E", shoulder=10.0, waist=9.0, hip=11.5, head=16.5, arm_r=3.1,
               leg_r=3.9, torso=21.5, extras=("earrings", "dress_dots"), sleeves="none",
               accent="#FFFFFF"),
    # W3: the tall slim woman: black bob, violet top, sun-yellow wide trousers
    "W3": Look("W3", "W", "#6E4430", "#1E1A22", "bob", "#8E5BD9", "#FFC93C", "trousers",
               "#3D4A5C", thigh=13.5, shin=13.5, torso=23.0, shoulder=9.0, waist=7.0,
               hip=8.5, head=16.0, arm_r=2.6, leg_r=3.7, upper_arm=12.0, fore_arm=10.5,
               extras=("hoops",), sleeves="long", accent="#F2C14E"),
    # W4: the small older lady: white bun, glasses, orange cardigan, lavender skirt
    "W4": Look("W4", "W", "#F3C6A5", "#ECE8F2", "bun", "#FF9B3D", "#B9A3E3", "skirt",
               "#8E5BD9", thigh=10.0, shin=10.0, torso=20.0, shoulder=9.5, waist=9.0,
               hip=10.0, head=16.5, arm_r=2.9, leg_r=3.6, upper_arm=10.0, fore_arm=9.0,
               extras=("glasses", "buttons"), sleeves="long", accent="#FBFAF5"),
    # the cashier: the club's uniform, teal cap and waistcoat over a white shirt
    "cashier": Look("cashier", "W", "#F1C29B", "#5A3522", "cap", "#FBFAF5", "#3D4A5C",
                    "trousers", "#2E2A30", shoulder=9.5, waist=8.0, hip=8.5, head=16.5,
                    arm_r=2.8, leg_r=3.6, torso=22.0, extras=("vest", "badge"),
                    sleeves="long", accent="#1FB5A6"),
    # the tips boy: a bellhop in a coral jacket with gold buttons and a round cap
    "tipsboy": Look("tipsboy", "M", "#F4C59C", "#3A2A20", "bellhop", "#E8473F", "#3D4A5C",
                    "trousers", "#2E2A30", thigh=9.5, shin=9.5, torso=18.0, shoulder=9.0,
                    waist=8.0, hip=7.5, head=16.0, arm_r=2.7, leg_r=3.4, upper_arm=9.0,
                    fore_arm=8.5, extras=("gold_buttons", "bag"), sleeves="long",
                    accent="#F2C14E"),
    # the guard at the entrance: a big man in a navy uniform and peaked cap, sunglasses
    "guard": Look("guard", "M", "#C68E62", "#1E1A22", "cap", "#34466E", "#262C3A", "trousers",
                  "#1E1A22", thigh=13.0, shin=13.0, torso=24.0, shoulder=13.5, waist=11.5,
                  hip=10.0, belly=1.0, head=16.5, arm_r=3.8, leg_r=4.4, upper_arm=12.0,
                  fore_arm=11.0, extras=("badge", "sunglasses", "cap_badge"), sleeves="long",
                  accent="#243458"),
}

CLIENTS = ("M1", "M2", "M3", "M4", "W1", "W2", "W3", "W4")

EYE = hexc("#2E2A36")
MOUTH = hexc("#A8463C")
LIPS = hexc("#E0485A")
BLUSH = hexc("#FF8A8A")
WHITE = PALETTE["white"]
GOLD = PALETTE["gold"]
