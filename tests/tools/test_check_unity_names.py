"""The check of file-local names that two sources of one library define (tools/check_unity_names.py):
what counts as file-local, what does not, and that a clash fails the check naming both sources."""

import pytest

from tools import check_unity_names as check

# Each case: the text of a source, and the file-local names it defines.
NAMES = [
    ("namespace {\nconstexpr const char* kSection = \"a\";\n}\n", {"kSection"}),
    ("namespace {\nstd::optional<float> clamp01(float v) { return v; }\n}\n", {"clamp01"}),
    ("namespace {\nstruct Registry { int a; };\nRegistry& state() { static Registry r; return r; }\n}\n",
     {"Registry", "state"}),
    ("namespace {\nusing Map = std::map<std::string, int>;\n}\n", {"Map"}),
    ("namespace {\ntemplate <typename T>\nT twice(T v) { return v + v; }\n}\n", {"twice"}),
    ("namespace {\nconst std::map<std::string, int> kTable{{\"a\", 1}};\n}\n", {"kTable"}),
    ("namespace {\nenum class Mode { A, B };\n}\n", {"Mode"}),
    ("namespace kq::x {\nnamespace {\nint counter = 0;\n}\n}\n", {"counter"}),
    ("namespace kq {\nstatic int helper(int a) { return a; }\n}\n", {"helper"}),
    ("#define KQ_LOCAL(x) (x)\n", {"KQ_LOCAL"}),
    # Not file-local: a named namespace's names, members, locals, operators, names in comments
    # and strings.
    ("namespace kq {\nint shared(int a) { int local = a; return local; }\n}\n", set()),
    ("namespace {\nstruct A { int member; static int count; };\n"
     "bool operator<(const A& a, const A& b) { return a.member < b.member; }\n}\n", {"A"}),
    ("// namespace { int commented; }\nconst char* s = \"namespace { int quoted; }\";\n", set()),
    ("void Type::method() {\n    static int calls = 0;\n    ++calls;\n}\n", set()),
]


@pytest.mark.parametrize("text,names", NAMES)
def test_the_file_local_names_of_a_source(text, names):
    assert check.local_names(text) == names


def tree(tmp_path, files):
    for rel, text in files.items():
        path = tmp_path / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return str(tmp_path)


KSECTION = "namespace {\nconstexpr int kSection = 1;\n}\n"


def test_a_name_two_sources_of_one_library_define_fails_the_check(tmp_path, capsys):
    root = tree(tmp_path, {"engine/a/One.cpp": KSECTION, "engine/b/Two.cpp": KSECTION,
                           "shell/Three.cpp": "namespace {\nint other = 0;\n}\n",
                           "headless/Fake.cpp": KSECTION, "tools/datacheck/Rule.cpp": KSECTION})
    assert check.clashes(root) == [("kq_engine", "kSection", ["engine/a/One.cpp", "engine/b/Two.cpp"]),
                                   ("kq_headless", "kSection", ["headless/Fake.cpp", "tools/datacheck/Rule.cpp"])]
    assert check.main([root]) == 1
    err = capsys.readouterr().err
    assert "kq_engine: 'kSection' is file-local in engine/a/One.cpp, engine/b/Two.cpp" in err


@pytest.mark.parametrize("files", [
    # One name in two libraries: their sources never share a unit.
    {"engine/One.cpp": KSECTION, "shell/Two.cpp": KSECTION},
    # Sources the library compiles alone or not at all, and test files.
    {"desktop/app/Main.cpp": KSECTION, "desktop/app/Window.cpp": KSECTION},
    {"engine/One.cpp": KSECTION, "engine/OneTest.cpp": KSECTION},
    # The tests' own helpers are no batched library.
    {"tests/support/Fake.cpp": KSECTION, "tests/support/Other.cpp": KSECTION},
])
def test_names_that_never_share_a_unit_pass(tmp_path, files):
    root = tree(tmp_path, files)
    assert check.clashes(root) == []
    assert check.main([root]) == 0


def test_the_tree_has_no_clash():
    assert check.clashes(check.ROOT) == []
