"""The pages' check (tools/check_pages.py): a path or a Type::member a page names that the tree
lacks fails it, naming the page and line; what exists, placeholders and plain words pass."""

import pytest

from tools import check_pages as check

SOURCES = {
    "engine/core/Log.h": "namespace kq::core {\nclass Log {\npublic:\n    static void warning();\n};\n}\n",
    "engine/core/Log.cpp": "void Log::warning() {}\nvoid Log::flush() {}\n",
    "game/ClubSounds.h": "namespace kq::game {\nstruct ClubSounds { static constexpr int kPay = 1; };\n}\n",
    "tools/audio/make_sounds.py": "",
    "tests/desktop/run/look_around.sh": "",
}


def tree(tmp_path, page):
    for rel, text in dict(SOURCES, **{"README.md": page}).items():
        path = tmp_path / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return str(tmp_path)


PASSING = [
    "Run `tools/audio/make_sounds.py` and `bash tests/desktop/run/look_around.sh`.",
    "The pair `engine/core/Log` writes through `Log::warning` and `Log::flush`.",
    "`game/ClubSounds.h` names `ClubSounds::kPay`; `tools/*/make_sounds.py` is a pattern.",
    "    python3 -m pytest tests/desktop/run/look_around.sh",
    "Level files `data/screen/game/level.N.xml` and `build/test/tests/game_tests` are made.",
    "Plain words: engine/nothing outside quotes, `key=value`, `std::string::npos`.",
]


@pytest.mark.parametrize("page", PASSING)
def test_names_that_exist_pass(tmp_path, page):
    assert check.check(tree(tmp_path, page)) == []


FAILING = [
    ("See\n`tools/audio/make_noise.py` for the sounds.", "README.md:2: no such path: tools/audio/make_noise.py"),
    ("    bash tests/desktop/run/look.sh", "README.md:1: no such path: tests/desktop/run/look.sh"),
    ("The layer `headless/` draws.", "README.md:1: no such path: headless/"),
    ("`engine/core/Log.h:12` and `Log::error`", "README.md:1: no such member: Log::error"),
    ("`Mixer::play` plays it.", "README.md:1: no such member: Mixer::play"),
    ("`tools/*/render.py`", "README.md:1: no such path: tools/*/render.py"),
]


@pytest.mark.parametrize("page,error", FAILING)
def test_a_name_the_tree_lacks_fails(tmp_path, capsys, page, error):
    root = tree(tmp_path, page)
    assert check.check(root) == [error]
    assert check.main([root]) == 1
    assert error in capsys.readouterr().err


def test_the_pages_name_only_what_exists():
    assert check.check(check.ROOT) == []


@pytest.mark.parametrize("text,found", [
    ("short.\n\n" + "word " * 151 + "\n", [(3, 151)]),
    ("- item\n- " + "word\n  " * 160 + "\n", [(2, 161)]),
    ("word " * 150 + "\n\n- " + "a " * 100 + "\n- " + "b " * 100 + "\n", []),  # items apart
    ("| " + "cell | " * 200 + "\n\n    " + "code " * 200 + "\n", []),
])
def test_architectures_paragraphs_keep_to_150_words(text, found):
    assert check.long_paragraphs(text, 150) == found


def test_the_testing_page_names_every_pytest_file_and_run_script(tmp_path):
    root = tree(tmp_path, "")
    (tmp_path / "tests/tools").mkdir(parents=True)
    (tmp_path / "tests/tools/test_new.py").write_text("")
    (tmp_path / "docs").mkdir()
    page = tmp_path / "docs/testing.md"
    page.write_text("Runs `tests/desktop/run/look_around.sh` by hand.\n")
    assert check.check(root) == ["docs/testing.md: does not name tests/tools/test_new.py"]
    page.write_text("Runs `look_around.sh`; `tests/tools/test_new.py` tests the tools.\n")
    assert check.check(root) == []
    page.write_text("Runs `tests/tools/test_new.py`.\n")
    assert check.check(root) == ["docs/testing.md: does not name tests/desktop/run/look_around.sh"]
