"""Where each level's pieces stand once its floor is settled."""

from tools.levels import floor_layout as fl
from tools.levels.table import GRID_H, GRID_W, KILL, SPAWN, TIPSBOY, line_level, pieces_of, place_of

# The cells the guests need free: where they come in and go out, and the tips boy's corner.
BLOCKED = frozenset((SPAWN, KILL, TIPSBOY))


def layout_of(row):
    """Where the pieces of a level stand: the usual places, with the pieces that would break the
    floor's rules (floor_layout.py) moved to the nearest cells that keep them."""
    n = row["n"]
    place = place_of(n)
    place.update(fl.settle(fl.level_pieces(n, pieces_of(row), place, line_level(n)), GRID_W, GRID_H, BLOCKED,
                           SPAWN, KILL))
    return place
