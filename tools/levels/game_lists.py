"""Lists the game's code keeps once, read from its sources so that the level tool cannot drift
from them: the kinds every club starts with and the music styles."""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def cpp_strings(source, name):
    """The string literals of the braced list `name{...}` in the game's source `source` (relative
    to the repository); stops with an error naming both when there is none."""
    with open(os.path.join(ROOT, source), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"\b%s\s*\{([^}]*)\}" % re.escape(name), text)
    items = re.findall(r'"([^"]*)"', m.group(1)) if m else []
    if not items:
        raise SystemExit("game_lists: no list %s{...} of strings in %s" % (name, source))
    return items


def starting_kinds():
    """The kinds every club owns at level 1 (screen::Upgrade::STARTING_KINDS)."""
    return set(cpp_strings("game/screen/Upgrade.h", "STARTING_KINDS"))


def music_styles():
    """The music styles in the style selection's order (MusicStyles::NAMES)."""
    return tuple(cpp_strings("game/MusicStyles.h", "NAMES"))
