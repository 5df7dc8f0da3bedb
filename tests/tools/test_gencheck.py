"""The generators' shared command line (tools/gencheck.py): writing, --out, and the byte-for-byte
--check (with its synonym --verify) that names each file that differs or is missing."""

import pytest

from tools import gencheck


def writer(content):
    def write(out):
        with open(out + "/a.txt", "w") as f:
            f.write(content)
    return write


def test_write_then_check_passes(tmp_path):
    out = str(tmp_path / "out")
    assert gencheck.run(["--out", out], "gen", "/nonexistent", writer("one")) == 0
    assert (tmp_path / "out" / "a.txt").read_text() == "one"
    assert gencheck.run(["--out", out, "--check"], "gen", "/nonexistent", writer("one")) == 0


@pytest.mark.parametrize("flag", ["--check", "--verify"])
def test_a_changed_or_missing_file_fails_the_check(tmp_path, capsys, flag):
    out = tmp_path / "out"
    out.mkdir()
    assert gencheck.run([flag], "gen", str(out), writer("two")) == 1
    assert "a.txt differs" in capsys.readouterr().err
    (out / "a.txt").write_text("one")
    assert gencheck.run([flag], "gen", str(out), writer("two")) == 1
    (out / "a.txt").write_text("two")
    assert gencheck.run([flag], "gen", str(out), writer("two")) == 0


def test_a_generator_that_makes_nothing_fails_the_check(tmp_path):
    assert gencheck.run(["--check"], "gen", str(tmp_path), lambda out: None) == 1


def test_own_options_reach_the_writer(tmp_path):
    seen = []

    def options(ap):
        ap.add_argument("--only", default="")

    def write(out, args):
        seen.append(args.only)
        writer("x")(out)

    assert gencheck.run(["--out", str(tmp_path), "--only", "b"], "gen", "/nonexistent", write, None, options) == 0
    assert seen == ["b"]
