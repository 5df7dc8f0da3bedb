"""Finds file-local names that two sources of one library define.

A library's sources are compiled several to one unit (KQ_UNITY_BATCH): the sources of a unit
share their anonymous namespaces, their file-scope statics and their macros, so two sources
that both define `kSection` compile alone but not side by side. Which sources share a unit
follows from the library's list of sources, so one new file can move two such sources into
one unit and break files the change never touched. This check makes every file-local name
unique within its library, whatever the batches are.

    python3 -m tools.check_unity_names [ROOT]    (exit 1 naming each clash)

File-local names are the names declared at the top level of an anonymous namespace (functions,
variables, types, aliases), the names of `static` functions and variables at namespace scope,
and macros a source defines. Operators are left out: they overload on their operands' types.
"""

import os
import re
import sys

from tools.check_report import report

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The batched libraries: a name, the folders whose sources (recursively) it compiles, and the
# sources it leaves out or compiles alone. Kept beside the top CMakeLists.txt's kq_layer and
# kq_headless lists.
LIBRARIES = [
    ("kq_engine", ["engine"], []),
    ("kq_shell", ["shell"], []),
    ("kq_game", ["game"], []),
    ("kq_desktop", ["desktop"], ["desktop/app/Main.cpp", "desktop/app/XProtocolErrors.cpp"]),
    ("kq_headless", ["headless", "tools/datacheck"], ["tools/datacheck/Main.cpp"]),
]

# No source of the tree comes near this; a larger file is refused before it is read.
MAX_SOURCE_BYTES = 4 << 20

_TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|\S")


def strip(text):
    """The source without comments, string and character literals (kept as empty literals) and
    preprocessor lines; and the macros its #define lines name."""
    macros = []
    out = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A directive, with its continuation lines.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            directive = text[i:k]
            m = re.match(r"#\s*define\s+([A-Za-z_]\w*)", directive)
            if m:
                macros.append(m.group(1))
            out.append("\n")
            i = k + 1
            line_start = True
            continue
        line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            i = n if k < 0 else k + 2
            out.append(" ")
            continue
        m = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" else None
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', i)
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(c)  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        if c == "\n":
            line_start = True
        out.append(c)
        i += 1
    return "".join(out), macros


def _declared_name(statement):
    """The name a namespace-scope declaration (its tokens up to its end) declares, or None."""
    toks = list(statement)
    # Leading template headers.
    while toks and toks[0] == "template":
        depth = 0
        k = 1
        while k < len(toks):
            if toks[k] == "<":
                depth += 1
            elif toks[k] == ">":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        toks = toks[k + 1:]
    if not toks:
        return None
    if toks[0] in ("using", "namespace") and len(toks) > 2 and toks[2] == "=":
        return toks[1]
    if toks[0] in ("using", "friend", "extern", "static_assert", "typedef"):
        if toks[0] == "typedef":
            idents = [t for t in toks if re.match(r"[A-Za-z_]", t)]
            return idents[-1] if idents else None
        return None
    for k, t in enumerate(toks):
        if t in ("struct", "class", "union", "enum"):
            rest = toks[k + 1:]
            if rest and rest[0] in ("class", "struct"):
                rest = rest[1:]
            # `struct X` names a type unless a declarator follows its body.
            if rest and re.match(r"[A-Za-z_]\w*$", rest[0]) and (len(rest) == 1 or rest[1] in ("{", ":", ";", "final")):
                return rest[0]
            break
        if t not in ("const", "constexpr", "inline", "static", "thread_local", "[[", "maybe_unused"):
            break
    # A function or variable: the identifier before the first '(' '=' '{' '[' ';' outside <>.
    angle = 0
    prev = None
    for k, t in enumerate(toks):
        if t == "operator":
            return None
        if t == "<" and prev is not None and re.match(r"[A-Za-z_]\w*$", prev):
            angle += 1
        elif t == ">" and angle > 0:
            angle -= 1
        elif angle == 0 and t in ("(", "=", "{", "[", ";", ":"):
            if t == "[" and k + 1 < len(toks) and toks[k + 1] == "[":
                prev = t
                continue
            if prev is not None and re.match(r"[A-Za-z_]\w*$", prev) and prev not in ("const", "noexcept"):
                return prev
            return None
        prev = t
    return None


def local_names(text):
    """The file-local names a source defines (see the module's comment), each once."""
    code, macros = strip(text)
    toks = _TOKEN.findall(code)
    names = set(macros)
    stack = []  # per open brace: "anon", "ns" or "other"
    statement = []
    for t in toks:
        at_namespace = all(kind in ("anon", "ns") for kind in stack)
        in_anon = at_namespace and "anon" in stack
        if t == "{":
            if statement[:1] == ["namespace"] or statement[:2] == ["inline", "namespace"]:
                body = [s for s in statement if s not in ("inline", "namespace")]
                stack.append("ns" if body else "anon")
                statement = []
                continue
            if statement[:2] == ["extern", '""']:
                stack.append("ns")
                statement = []
                continue
            if at_namespace and statement:
                name = _declared_name(statement + ["{"])
                if name and (in_anon or statement[0] == "static"):
                    names.add(name)
            stack.append("other")
            statement = []
            continue
        if t == "}":
            if stack:
                kind = stack.pop()
                # The end of a function body or a namespace ends a statement; a class body or
                # an initializer list goes on to its declarators or its ';'.
                if kind in ("anon", "ns") or not statement:
                    statement = []
            continue
        if not all(kind in ("anon", "ns") for kind in stack):
            continue
        if t == ";":
            if statement:
                name = _declared_name(statement + [";"])
                if name and (in_anon or statement[0] == "static"):
                    names.add(name)
            statement = []
            continue
        statement.append(t)
    return names


def sources(root, folders, excluded):
    found = []
    for folder in folders:
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        recursive = folder != "tools/datacheck"
        for here, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(".cpp"):
                    rel = os.path.relpath(os.path.join(here, name), root)
                    if rel not in excluded and not name.endswith("Test.cpp"):
                        found.append(rel)
            if not recursive:
                break
    return found


def clashes(root, libraries=None):
    """(library, name, [sources]) for every file-local name two sources of a library define."""
    found = []
    for library, folders, excluded in libraries or LIBRARIES:
        by_name = {}
        for rel in sources(root, folders, excluded):
            path = os.path.join(root, rel)
            if os.path.getsize(path) > MAX_SOURCE_BYTES:
                raise SystemExit("check_unity_names: %s is larger than %d bytes, not read" % (rel, MAX_SOURCE_BYTES))
            with open(path, encoding="utf-8") as f:
                for name in local_names(f.read()):
                    by_name.setdefault(name, []).append(rel)
        for name in sorted(by_name):
            if len(by_name[name]) > 1:
                found.append((library, name, by_name[name]))
    return found


def main(argv):
    root = argv[0] if argv else ROOT
    faults = ["%s: '%s' is file-local in %s" % (library, name, ", ".join(where))
              for library, name, where in clashes(root)]
    return report("check_unity_names", faults,
                  "name(s) would clash once their sources share a unit; give each a name of its own",
                  "every file-local name is unique within its library")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
