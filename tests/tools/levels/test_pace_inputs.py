"""The pace table's rows against the files they were played from (tools/levels/pace_inputs.py):
every committed row's digest is what the committed files give, and the digest follows each
input a level's nights depend on, and only those."""

import os

import pytest

from tools.levels import calibrate as cal
from tools.levels import pace_inputs as pi


def committed_rows():
    return cal.read_paces()[1]


def test_every_row_of_the_pace_table_was_played_from_the_committed_files():
    rows = committed_rows()
    assert sorted(rows) == cal.LEVELS
    stale = [n for n in cal.LEVELS if rows[n].get("inputs") != pi.digest(n)]
    assert not stale, ("the pace table's rows of levels %s were not played from today's files: "
                       "run tools/levels/calibrate.py (--table to keep the goals)" % stale)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


@pytest.fixture
def club(tmp_path):
    """Three levels including shared definitions, and the player's sources."""
    data = str(tmp_path / "data")
    for n in (1, 2, 3):
        write(os.path.join(data, pi.level_name(n)),
              '<include path="screen/game/common/club.xml"/>\n<param level.goal="%d" upgrades="bar:%d"/>\n'
              % (100 * n, n + 1))
    write(os.path.join(data, "screen/game/common/club.xml"),
          '<include path="screen/game/common/services.xml"/><ref.M1 class="client" tips="0.15"/>')
    write(os.path.join(data, "screen/game/common/services.xml"), '<ref.bar-2 service.cost="40"/>')
    for p in pi.PLAYER:
        write(str(tmp_path / p), "// " + p)
    return str(tmp_path), data


def test_the_digest_follows_what_a_level_is_played_from(club):
    root, data = club
    before = {n: pi.digest(n, data, root) for n in (1, 2, 3)}
    assert len(set(before.values())) == 3
    # each change and the levels whose digest it changes
    cases = [
        ("the level file", pi.level_name(2), "level.goal=\"200\"", "level.goal=\"210\"", {2}),
        ("an included definition", "screen/game/common/services.xml", "40", "45", {1, 2, 3}),
        ("a client template", "screen/game/common/club.xml", "0.15", "0.2", {1, 2, 3}),
        # an offer makes the club of every later level
        ("an earlier level's offer", pi.level_name(1), "bar:2", "cafe:2", {1, 2, 3}),
        ("the last level's offer", pi.level_name(3), "bar:4", "cafe:2", {3}),
        ("the paced player", "../tools/datacheck/PacedPlay.h", "//", "// slips", {1, 2, 3}),
    ]
    for what, name, old, new, changed in cases:
        path = os.path.normpath(os.path.join(data, name))
        text = open(path, encoding="utf-8").read()
        assert old in text, what
        write(path, text.replace(old, new, 1))
        after = {n: pi.digest(n, data, root) for n in (1, 2, 3)}
        write(path, text)
        assert {n for n in after if after[n] != before[n]} == changed, what


def test_an_oversized_file_is_refused_before_it_is_read(club):
    root, data = club
    path = os.path.join(data, "screen/game/common/services.xml")
    with open(path, "wb") as f:
        f.truncate(pi.MAX_FILE_BYTES + 1)
    with pytest.raises(ValueError, match="more than"):
        pi.digest(1, data, root)
