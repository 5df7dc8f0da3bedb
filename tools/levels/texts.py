"""The level names and the HUD's texts in both languages."""

import sys
from xml.sax.saxutils import quoteattr


# The HUD's texts: the target's label at each grade, the chain meter's and its badge's labels
# and the sign of the n-th chain bonus. The meter fills with every right move (a guest sent
# where the balloon says, to a service or to pay, a bill or tip picked up, a right rental or
# cocktail) and empties at a wrong or full service; its label and the rules, hints and results
# name it so.
HUD_TEXTS = {
    "en": {"hud.goal": "Goal", "hud.expert": "Expert", "hud.master": "Master",
           "hud.chain": "Chain of right moves", "hud.bonus": "chain bonus",
           "hud.sign1": "Chain bonus!", "hud.sign2": "Double chain!", "hud.sign3": "Triple chain!",
           "hud.sign4": "Super chain!", "hud.sign5": "Mega chain!"},
    "ru": {"hud.goal": "Цель", "hud.expert": "Эксперт", "hud.master": "Мастер",
           "hud.chain": "Цепочка верных ходов", "hud.bonus": "бонус цепочки",
           "hud.sign1": "Бонус цепочки!", "hud.sign2": "Двойная цепочка!", "hud.sign3": "Тройная цепочка!",
           "hud.sign4": "Суперцепочка!", "hud.sign5": "Мегацепочка!"},
}


# A chain's sign is shown with the number of chains completed so far, up to one below the
# progression's length: the texts go up to the longest chain the ranges allow
# (progression.length up to 16 in limits.tsv, one more than the last sign).
MAX_CHAIN_SIGN = 15
for _k in range(6, MAX_CHAIN_SIGN + 1):
    HUD_TEXTS["en"]["hud.sign%d" % _k] = "Chain x%d!" % _k
    HUD_TEXTS["ru"]["hud.sign%d" % _k] = "Цепочка x%d!" % _k


def locale_files(rows):
    en = [r["name_en"] for r in rows]
    ru = [r["name_ru"] for r in rows]
    longest = max(int(r["N"]) for r in rows)
    if any("hud.sign%d" % i not in HUD_TEXTS[lang] for lang in HUD_TEXTS for i in range(1, longest)):
        sys.exit("a chain of the table has no hud.sign text")
    files = {}
    for lang, names in (("en", en), ("ru", ru)):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 "<!-- Level names and the HUD's texts (made by tools/levels/make_levels.py). -->", "<strings>"]
        # The names in the opening sign's font; the HUD's labels in its label font, the chain
        # signs in its large one.
        for i, nm in enumerate(names, 1):
            lines.append('  <string id="map.level.%d" value=%s font="hud-score"/>' % (i, quoteattr(nm)))
        for key, text in HUD_TEXTS[lang].items():
            font = "hud-score" if key.startswith("hud.sign") else "hud-label"
            lines.append('  <string id="%s" value=%s font="%s"/>' % (key, quoteattr(text), font))
        lines.append("</strings>")
        files["data/locale/%s/levels.xml" % lang] = "\n".join(lines) + "\n"
    return files
