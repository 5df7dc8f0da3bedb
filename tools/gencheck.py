"""The command line every content generator shares: where it writes, and its check.

    python3 -m tools.X              write into the committed folder
    python3 -m tools.X --out DIR    write there instead
    python3 -m tools.X --check      write into a temporary folder and compare every file made
                                    with the committed one (or --out's), byte for byte; exit 1
                                    naming each file that differs or is missing
    (--verify is the same as --check)

A generator makes the same bytes every run, so --check fails only when the committed files
were not made by the generator as it stands. A generator module does nothing when imported:
its `main(argv)` runs it, from `if __name__ == "__main__"`.
"""

import argparse
import filecmp
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def differences(made, committed):
    """Paths (relative to made) of the files under made that committed lacks or holds otherwise."""
    found = []
    for folder, _, files in os.walk(made):
        for name in sorted(files):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, made)
            other = os.path.join(committed, rel)
            if not os.path.isfile(other) or not filecmp.cmp(path, other, shallow=False):
                found.append(rel)
    return sorted(found)


def parser(name, default_out, description=None):
    """The shared arguments; a generator may add its own before parsing."""
    ap = argparse.ArgumentParser(prog=name, description=description)
    ap.add_argument("--out", default=default_out, help="output folder (default: %(default)s)")
    ap.add_argument("--check", "--verify", dest="check", action="store_true",
                    help="regenerate into a temporary folder and compare with the output folder")
    return ap


def compare(name, pairs):
    """Compares each (made, committed) folder pair; prints what differs and answers the exit status."""
    if not any(files for made, _ in pairs for _, _, files in os.walk(made)):
        print("%s --check: nothing was made" % name, file=sys.stderr)
        return 1
    found = [os.path.join(committed, rel) for made, committed in pairs for rel in differences(made, committed)]
    for path in found:
        print("%s --check: %s differs from what the generator makes" % (name, path), file=sys.stderr)
    if found:
        print("%s --check: %d file(s) differ; run the generator and commit its output" % (name, len(found)),
              file=sys.stderr)
        return 1
    print("%s --check: the committed files are what the generator makes" % name)
    return 0


def run(argv, name, default_out, write, description=None, options=None):
    """Parses argv and runs write(out_folder), or the check against default_out (or --out).

    With options (a function given the parser), the generator's own arguments are added and
    write is called as write(out_folder, args)."""
    ap = parser(name, default_out, description)
    if options:
        options(ap)
    args = ap.parse_args(argv)
    make = (lambda out: write(out, args)) if options else write
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
        make(args.out)
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        make(tmp)
        return compare(name, [(tmp, args.out)])
