"""Checks that the pages name only what exists: every path below a folder of the tree and every
`Type::member` a page writes in code quotes (backticks) or in an indented command block.

    python3 -m tools.check_pages [ROOT]    (exit 1 naming each page, line and name not found)

The pages: README.md, ARCHITECTURE.md, docs/*.md, tools/*/README.md, bench/README.md. A path is
a word that starts with one of the tree's folders (engine/, tools/, data/, ...) or is one of its
top files; a `*` in it matches as in a shell, and a word holding a placeholder (N, <...>, $X)
is left out. `Type::member` must name a type the sources define (a class, struct, enum or
namespace) whose header or source holds the member's name. ARCHITECTURE.md keeps every
paragraph and list item to 150 words, and docs/testing.md names every pytest file and every
script of the real-window runs.
"""

import fnmatch
import glob
import os
import re
import sys

from tools.check_report import report

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FOLDERS = ("engine", "shell", "game", "desktop", "headless", "data", "tests", "tools", "bench", "docs",
           "resources", ".ci")
TOP_FILES = ("README.md", "ARCHITECTURE.md", "CMakeLists.txt", ".clang-format")
SOURCE_FOLDERS = ("engine", "shell", "game", "desktop", "headless", "tests", "tools", "bench")
MAX_PAGE_BYTES = 1 << 20
# The pages read as a map of the code keep their paragraphs short (a list item is one).
SHORT_PARAGRAPHS = {"ARCHITECTURE.md": 150}
# The files a page lists, all of them: a pattern, and whether the page names each by its path
# or its file name.
LISTS = {"docs/testing.md": [("tests/tools/**/test_*.py", "path"), ("tests/desktop/run/*.sh", "name"),
                             ("tests/desktop/run/*.py", "name")]}

_QUOTED = re.compile(r"`([^`\n]+)`")
_WORD = re.compile(r"[^\s`'\"(),;\[\]{}|=<>]+")
_MEMBER = re.compile(r"\b([A-Z]\w*)::(~?[A-Za-z_]\w*)")
_PLACEHOLDER = re.compile(r"<|>|\$|\bN\b|\.N\.|\.\.\.|XX|\{")


def pages(root):
    found = ["README.md", "ARCHITECTURE.md", "bench/README.md"]
    found += sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))
    found += sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "tools", "*", "README.md")))
    return [p for p in found if os.path.isfile(os.path.join(root, p))]


def spans(text):
    """(line number, text) of every code quote and indented command line of a page."""
    out = []
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("    ") and line.strip():
            out.append((number, line.strip()))
        for m in _QUOTED.finditer(line):
            out.append((number, m.group(1)))
    return out


def long_paragraphs(text, limit):
    """(line number, words) of every paragraph or list item over limit words; tables and
    indented blocks are left out."""
    found = []
    start, words = 0, 0
    for number, line in enumerate(text.splitlines() + [""], 1):
        item = re.match(r"\s*(- |\d+\. )", line)
        if not line.strip() or line.startswith("|") or line.startswith("    ") and not words or item or \
                line.startswith("#"):
            if words > limit:
                found.append((start, words))
            start, words = number, 0
            if not line.strip() or line.startswith("|") or line.startswith("#"):
                continue
            if line.startswith("    ") and not item:
                continue
        if not words:
            start = number
        words += len(line.split())
    return found


def path_words(span):
    """The words of a span that name a path of the tree."""
    words = []
    for word in _WORD.findall(span):
        word = word.rstrip(".:")
        word = re.sub(r":\d+$", "", word)
        first = word.split("/")[0]
        if not ((first in FOLDERS and "/" in word) or word in TOP_FILES):
            continue
        if _PLACEHOLDER.search(word):
            continue
        words.append(word)
    return words


def path_exists(root, word):
    if any(c in word for c in "*?"):
        return bool(glob.glob(os.path.join(root, word)))
    path = os.path.join(root, word.rstrip("/"))
    # A type's header/source pair is named by the path without its extension.
    return any(os.path.exists(path + tail) for tail in ("", ".h", ".cpp"))


class Sources:
    """The sources' type definitions, read once."""

    def __init__(self, root):
        self.root = root
        self.files = []
        for folder in SOURCE_FOLDERS:
            for here, dirs, names in os.walk(os.path.join(root, folder)):
                dirs[:] = [d for d in dirs if not d.startswith(".")]
                for name in names:
                    if name.endswith((".h", ".cpp")):
                        self.files.append(os.path.join(here, name))
        self.texts = {}
        self.homes = {}

    def text(self, path):
        if path not in self.texts:
            with open(path, encoding="utf-8", errors="replace") as f:
                self.texts[path] = f.read()
        return self.texts[path]

    def has(self, type_name, member):
        """Whether a type of that name is defined and its files name the member."""
        if type_name not in self.homes:
            self.homes[type_name] = self._related(type_name)
        word = re.compile(r"(?<![\w~])%s\b" % re.escape(member))
        return bool(self.homes[type_name]) and any(word.search(self.text(p)) for p in self.homes[type_name])

    def _related(self, type_name):
        defining = re.compile(r"\b(class|struct|enum class|enum|namespace|union)\s+(\w+\s+)?%s\b(?!\s*;)"
                              % re.escape(type_name))
        homes = []
        for path in self.files:
            base = os.path.splitext(os.path.basename(path))[0]
            if base == type_name or defining.search(self.text(path)):
                homes.append(path)
        # The type's own header and source hold its members, and a file defining it.
        related = set(homes)
        for path in homes:
            stem = os.path.splitext(path)[0]
            related.update(p for p in (stem + ".h", stem + ".cpp") if os.path.isfile(p))
        return sorted(related)


def check(root):
    """'page:line: what' for every name a page writes that the tree lacks."""
    found = []
    sources = Sources(root)
    for page in pages(root):
        full = os.path.join(root, page)
        if os.path.getsize(full) > MAX_PAGE_BYTES:
            found.append("%s: larger than %d bytes, not read" % (page, MAX_PAGE_BYTES))
            continue
        with open(full, encoding="utf-8") as f:
            text = f.read()
        for number, words in long_paragraphs(text, SHORT_PARAGRAPHS.get(page, 1 << 30)):
            found.append("%s:%d: a paragraph of %d words, more than %d" % (page, number, words, SHORT_PARAGRAPHS[page]))
        for pattern, how in LISTS.get(page, ()):
            for path in sorted(glob.glob(os.path.join(root, pattern), recursive=True)):
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                name = rel if how == "path" else os.path.basename(rel)
                before = "`" if how == "path" else "[`/]"
                if not re.search(r"%s%s[`\s]" % (before, re.escape(name)), text):
                    found.append("%s: does not name %s" % (page, rel))
        for number, span in spans(text):
            for word in path_words(span):
                if not path_exists(root, word):
                    found.append("%s:%d: no such path: %s" % (page, number, word))
            for m in _MEMBER.finditer(span):
                if not sources.has(m.group(1), m.group(2)):
                    found.append("%s:%d: no such member: %s" % (page, number, m.group(0)))
    return found


def main(argv):
    root = argv[0] if argv else ROOT
    return report("check_pages", check(root), "fault(s) on the pages",
                  "every path and Type::member the pages name exists")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
