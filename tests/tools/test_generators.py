"""The generators' shared shape beyond tools/gencheck.py: each sound draws from its own generator
(so adding one sound changes one file), and the checks of the music renderer, the floor table,
the pace table and the test sounds fail on what they are there to find."""

import os
import shutil

import pytest

from tools import make_test_sounds
from tools.audio import make_sounds, render_music
from tools.levels import calibrate, layout


@pytest.fixture(scope="module")
def effects():
    return make_sounds.make_effects()


def test_a_sound_added_first_changes_no_other_sound(effects, monkeypatch):
    plain_init = make_sounds.Sounds.__init__

    def with_one_more(self):
        plain_init(self)
        rng = self.rng("added")
        self["added"] = [rng.noise() for _ in range(500)]

    monkeypatch.setattr(make_sounds.Sounds, "__init__", with_one_more)
    more = make_sounds.make_effects()
    assert set(more) - set(effects) == {"added"}
    assert [name for name in effects if more[name] != effects[name]] == []


def test_a_sound_made_from_another_sounds_generator_is_refused():
    fx = make_sounds.Sounds()
    first = fx.rng("first")
    fx["first"] = [first.noise()]
    second = [first.noise()]  # the first sound's generator drawn again for the second
    with pytest.raises(ValueError, match="second drew from the generator of"):
        fx["second"] = second


def test_the_music_renderer_takes_the_shared_command_line(tmp_path, capsys):
    made = []

    def fake(name, out, work):
        made.append(name)
        with open(os.path.join(out, name + ".ogg"), "w") as f:
            f.write(name)

    out = str(tmp_path)
    assert render_music.main(["--out", out], fake) == 0
    assert made == render_music.table_tracks() and made
    assert render_music.main(["--out", out, "--verify", "menu"], fake) == 0
    with open(os.path.join(out, "menu.ogg"), "w") as f:
        f.write("changed")
    assert render_music.main(["--out", out, "--check", "menu"], fake) == 1
    assert "menu.ogg differs" in capsys.readouterr().err
    with pytest.raises(SystemExit, match="bad track name"):
        render_music.main(["--out", out, "../menu"], fake)
    with pytest.raises(SystemExit):
        render_music.main(["--bogus"], fake)


def test_the_renderer_keeps_the_stream_serial_of_a_name():
    # POSIX cksum of the name: the serial numbers the committed tracks were encoded with.
    assert [render_music.serial(n) for n in ("menu", "pop01")] == [4219959242, 1367549269]


def edited(tmp_path, source, edit):
    path = tmp_path / os.path.basename(source)
    shutil.copyfile(source, path)
    if edit:
        path.write_text(edit(path.read_text()))
    return str(path)


def drop_last_row(text):
    return "".join(text.splitlines(True)[:-1])


def swap_last_rows(text):
    lines = text.splitlines(True)
    return "".join(lines[:-2] + [lines[-1], lines[-2]])


@pytest.mark.parametrize("edit,status", [
    (None, 0),
    (swap_last_rows, 1),                                   # not the order the command writes
    (lambda t: t.replace("\t", "  ", 1), 1),               # hand-edited
    (lambda t: t + t.splitlines(True)[-1].replace("57\t", "99\t", 1), 1),  # no such level
])
def test_the_floor_tables_check(tmp_path, edit, status):
    layout.stored.cache_clear()
    path = edited(tmp_path, layout.FLOORS, edit)
    try:
        layout.FLOORS, saved = path, layout.FLOORS
        assert layout.check(path) == status
    finally:
        layout.FLOORS = saved
        layout.stored.cache_clear()


@pytest.mark.parametrize("edit,status", [
    (None, 0),
    (drop_last_row, 1),                                    # a level without its row
    (lambda t: t[:-2] + ("0" if t[-2] != "0" else "1") + "\n", 1),  # a digest of other files
    (lambda t: t.replace("\t", " ", 1), 1),                # the columns
])
def test_the_pace_tables_check(tmp_path, edit, status):
    assert calibrate.check(edited(tmp_path, calibrate.PACES_TABLE, edit)) == status


def test_a_goal_the_level_table_no_longer_holds_fails_the_pace_tables_check(tmp_path, monkeypatch):
    lines, goals = calibrate.read_table()
    goals[57][0] += 10
    monkeypatch.setattr(calibrate, "read_table", lambda: (lines, goals))
    assert calibrate.check() == 1


def test_the_test_sounds_are_made_alike_every_run(tmp_path):
    out = tmp_path / "audio"
    assert make_test_sounds.main(["--out", str(out)]) == 0
    assert make_test_sounds.main(["--out", str(out), "--check"]) == 0
    (out / "tone.ogg").write_bytes(b"OggS")
    assert make_test_sounds.main(["--out", str(out), "--check"]) == 1
