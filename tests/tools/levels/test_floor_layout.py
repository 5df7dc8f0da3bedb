"""The floor rules the level tool settles every floor by (tools/levels/floor_layout.py): the
faults it names for pieces that share a cell, leave no lane, draw over one another, leave the
floor, block the guests' way or reach under the HUD."""

import pytest

from tools.levels import floor_layout as fl

GRID = (20, 12)
NO_HUD = fl.hud_rects(set())


def piece(name, kind, at, level=1):
    return (name, kind, level, at)


@pytest.mark.parametrize("apart, says", [
    (0, ["a and b stand on one cell"]),
    (1, ["no walking lane between a and b", "the pictures of a and b overlap"]),
    (3, []),
])
def test_two_pieces_side_by_side(apart, says):
    # Both ways along the floor, the same rule.
    for at in ((5 + apart, 5), (5, 5 + apart)):
        assert list(fl.pair_faults(piece("a", "xobject", (5, 5)), piece("b", "xobject", at))) == says


def test_a_lane_wide_gap_is_walkable():
    # One free cell between two footprints is the lane; their pictures may still meet.
    faults = fl.pair_faults(piece("a", "xobject", (5, 5)), piece("b", "xobject", (5 + 1 + fl.LANE, 5)))
    assert not any("lane" in f or "one cell" in f for f in faults)


def test_a_piece_is_judged_by_the_largest_level_its_kind_grows_to():
    # A café fits at its first level one cell in from the edge only if every later level does too.
    faults = fl.problems(1, [piece("c", "cafe", (GRID[0] - 1, 5))], *GRID)
    assert faults == ["level 1: c leaves the floor at cell (%d, 5)" % GRID[0]]


def test_a_piece_on_the_guests_way_is_named():
    faults = fl.problems(7, [piece("a", "xobject", (5, 5))], *GRID, blocked=frozenset({(5, 5)}))
    assert faults == ["level 7: a stands on the guests' way in or out"]


def test_a_picture_under_the_hud_is_named():
    # Far back on a large floor the tree's picture reaches up under the HUD's top band.
    assert fl.under_hud("tree", 1, (16, 26), NO_HUD)
    assert fl.own_faults(piece("t", "tree", (16, 26)), 40, 40, frozenset(), NO_HUD) == \
        ("the picture of t reaches under the HUD",)
    assert fl.own_faults(piece("t", "tree", (5, 5)), 40, 40, frozenset(), NO_HUD) == ()


def test_rectangles_that_only_touch_do_not_meet():
    assert not fl.rects_meet((0, 0, 10, 10), (10, 0, 20, 10))
    assert fl.rects_meet((0, 0, 10, 10), (9, 9, 20, 20))


def test_the_rentals_parts_stand_within_reach():
    far = (5 + fl.RENTAL_REACH + 4, 5)
    assert fl.pair_faults(piece("rent", "rent", (2, 2)), piece("machine", "machine", far)) == \
        ("machine stands too far from rent",)
