"""The command line every content generator shares: where it writes, and its check.

    --out DIR   write there instead of the committed folder
    --check     write into a temporary folder and compare every file made with the committed
                one, byte for byte; exit 1 naming each file that differs or is missing

A generator makes the same bytes every run, so --check fails only when the committed files
were not made by the generator as it stands.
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


def run(argv, name, default_out, write, description=None):
    """Parses argv and runs write(out_folder), or the check against default_out (or --out)."""
    ap = argparse.ArgumentParser(prog=name, description=description)
    ap.add_argument("--out", default=default_out, help="output folder (default: %(default)s)")
    ap.add_argument("--check", action="store_true",
                    help="regenerate into a temporary folder and compare with the output folder")
    args = ap.parse_args(argv)
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
        write(args.out)
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        write(tmp)
        if not any(files for _, _, files in os.walk(tmp)):
            print("%s --check: nothing was made" % name, file=sys.stderr)
            return 1
        found = differences(tmp, args.out)
    for rel in found:
        print("%s --check: %s differs from what the generator makes" % (name, os.path.join(args.out, rel)),
              file=sys.stderr)
    if found:
        print("%s --check: %d file(s) differ; run the generator and commit its output" % (name, len(found)),
              file=sys.stderr)
        return 1
    print("%s --check: the committed files are what the generator makes" % name)
    return 0
