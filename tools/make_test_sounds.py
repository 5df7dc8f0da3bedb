"""Makes the small sound files the desktop tests decode (tests/data/audio/), the same bytes on
every run (sox makes the samples; oggenc encodes them with a fixed stream serial number, where
sox would pick a random one).

    /usr/bin/python3 -m tools.make_test_sounds [--out DIR] [--check]

Needs sox and vorbis-tools (tools/packages.txt).
"""

import os
import subprocess
import sys
import tempfile

from tools import gencheck

# Each file: its name, the sox synthesis that makes its samples (44100 Hz), the channels, and
# the Vorbis quality.
SOUNDS = [
    # Half a second of a 440 Hz tone, stereo.
    ("tone.ogg", ["synth", "0.5", "sine", "440", "vol", "0.5"], 2, 3),
]
# The stream serial number of every file (any fixed number keeps the bytes).
SERIAL = 1


def write(out):
    with tempfile.TemporaryDirectory() as work:
        for name, synth, channels, quality in SOUNDS:
            wav = os.path.join(work, name + ".wav")
            subprocess.run(["sox", "-D", "-n", "-r", "44100", "-c", str(channels), "-b", "16", wav] + synth,
                           check=True)
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(SERIAL), "-o",
                            os.path.join(out, name), wav], check=True)


def main(argv):
    return gencheck.run(argv, "make_test_sounds", os.path.join(gencheck.ROOT, "tests", "data", "audio"), write)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
