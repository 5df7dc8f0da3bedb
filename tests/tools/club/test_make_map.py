"""The level map tool's refusals (tools/club/make_map.py): it writes the packaged layout and
refuses, naming them, pads that overlap, arrows that cover a number or an info button, pads
under an info button and a gull that flies over a pad."""

import pytest

from tools.club import make_map as mm

PACKAGED = mm.read_positions(mm.ROOT / "data/images/ui/map/level-positions.txt")


def moved(n, x, y):
    pads = dict(PACKAGED)
    pads[n] = (x, y)
    return pads


def test_the_packaged_layout_has_no_fault_and_is_the_committed_map():
    assert mm.layout_faults(PACKAGED) == []
    committed = (mm.ROOT / "data/screen/map/map.xml").read_text(encoding="utf-8")
    assert mm.map_text(PACKAGED) == committed


@pytest.mark.parametrize("level, at, says", [
    (2, (200, 570), "level pads 1 and 2 overlap"),
    (9, (810, 494), "the arrow over level pad 8 covers the number of level pad 9"),
    (55, (52, 60), "level pad 55 lies under the info button map.ship-info"),
    (54, (820, 120), "the arrow over level pad 54 covers the info button map.mountain-info"),
    (8, (810, 660), "the gull's flight from (-40, 656) to (1064, 704) crosses level pad 8"),
])
def test_a_fault_is_named_and_nothing_is_written(level, at, says):
    pads = moved(level, *at)
    assert any(says in f for f in mm.layout_faults(pads)), mm.layout_faults(pads)
    with pytest.raises(SystemExit) as refused:
        mm.map_text(pads)
    assert says in str(refused.value)


def test_pads_a_button_width_apart_are_kept():
    x, y = PACKAGED[1]
    assert not any("overlap" in f for f in mm.layout_faults({1: (x, y), 2: (x + mm.BUTTON_W, y)}))
    assert any("overlap" in f for f in mm.layout_faults({1: (x, y), 2: (x + mm.BUTTON_W - 1, y)}))


def test_a_level_without_a_pad_is_refused(tmp_path):
    lines = [line for line in (mm.ROOT / "data/images/ui/map/level-positions.txt").read_text().splitlines()
             if not line.startswith("30\t") and not line.startswith("30 ")]
    path = tmp_path / "pads.txt"
    path.write_text("\n".join(lines) + "\n")
    with pytest.raises(SystemExit) as refused:
        mm.read_positions(path)
    assert "no pad position for levels [30]" in str(refused.value)


def test_rectangles_meet_only_when_they_share_a_pixel():
    assert mm.meets((0, 0, 10, 10), (9, 9, 5, 5))
    assert not mm.meets((0, 0, 10, 10), (10, 0, 5, 5))
