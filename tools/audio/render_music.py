"""Renders the MIDI tracks that tools/audio/sounds.txt names as ".ogg" files into Ogg Vorbis in
data/music/ (44100 Hz stereo), with FluidSynth and the General MIDI sound font, so that the same
bytes come out on every run.

    /usr/bin/python3 -m tools.audio.render_music [--out DIR] [--check] [TRACK ...]

(default: every ".ogg" row of the table; --check, or --verify, renders into a temporary folder
and fails on any file that differs from the output folder's, through tools/gencheck.py).

A track is rendered twice in a row and the second pass is kept: its start carries the reverb
and release tail of the first pass's end, exactly as when the track loops, so the loop has no
seam. Every track is brought to one level (RMS, its peaks kept under a ceiling); the Vorbis
stream gets a fixed serial number (oggenc picks a random one otherwise).

Needs: fluidsynth, fluid-soundfont-gm, sox, vorbis-tools (tools/packages.txt).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

from tools import gencheck

ROOT = gencheck.ROOT
HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
PYTHON = "/usr/bin/python3"
RATE = 44100
RMS_DB = -18    # every track's level (the menu theme sits lower, see below)
PEAK_DB = -2    # no peak above this before encoding; Vorbis adds a little, and -1 dBFS must hold
QUALITY = 2     # Vorbis quality (about 96 kbit/s for stereo)


def table_tracks(table=os.path.join(HERE, "sounds.txt")):
    """The tracks the table names as "music/NAME.ogg", in its order."""
    names = []
    with open(table, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 2 and not fields[0].startswith("#"):
                m = re.match(r"music/(.*)\.ogg$", fields[1])
                if m:
                    names.append(m.group(1))
    return names


def serial(name):
    """The stream's serial number, from the track's name alone (POSIX cksum of the name)."""
    data = bytearray(name.encode())
    n = len(data)
    while n:
        data.append(n & 0xFF)
        n >>= 8
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return (~crc) & 0xFFFFFFFF


def gain(stats, target):
    """The gain (dB, two decimals) that brings the RMS to target, less when the peak would pass
    its ceiling; stats is sox's `stats` report."""
    peak = rms = 0.0
    for line in stats.splitlines():
        if line.startswith("Pk lev dB"):
            peak = float(line.split()[3])
        elif line.startswith("RMS lev dB"):
            rms = float(line.split()[3])
    g = target - rms
    if peak + g > PEAK_DB:
        g = PEAK_DB - peak
    return "%.2f" % g


def _run(*command, **kw):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, **kw).stdout


def render(name, out, work):
    """Renders one track into out/NAME.ogg (work: a scratch folder)."""
    base = os.path.join(work, name)
    _run(PYTHON, "-m", "tools.audio.make_music", "--repeat", "2", "--only", name, base + ".x2.mid", cwd=ROOT)
    seconds = float(_run(PYTHON, "-m", "tools.audio.make_music", "--seconds", name, cwd=ROOT))
    frames = int(seconds * RATE + 0.5)
    # FluidSynth renders as fast as it can; its chorus and reverb hold no random state.
    _run("fluidsynth", "-ni", "-q", "-r", str(RATE), "-g", "0.5", "-o", "synth.cpu-cores=1",
         "-F", base + ".raw.wav", FONT, base + ".x2.mid")
    _run("sox", "-D", base + ".raw.wav", base + ".loop.wav", "trim", "%ds" % frames, "%ds" % frames)
    # One level for all. -D: no dither, which would add noise of its own each run.
    target = RMS_DB - 3 if name == "menu" else RMS_DB
    g = gain(_run("sox", base + ".loop.wav", "-n", "stats"), target)
    _run("sox", "-D", base + ".loop.wav", base + ".wav", "gain", g)
    _run("oggenc", "-Q", "-q", str(QUALITY), "-s", str(serial(name)), "-o",
         os.path.join(out, name + ".ogg"), base + ".wav")
    print("%-10s %8.2f s  gain %s dB" % (name + ".ogg", seconds, g))


def missing_tools():
    found = [t + " is missing (see tools/packages.txt)" for t in ("fluidsynth", "sox", "oggenc")
             if shutil.which(t) is None]
    if not os.path.isfile(FONT):
        found.append("no sound font at %s (package fluid-soundfont-gm)" % FONT)
    return found


def main(argv, render_track=render):
    def options(ap):
        ap.add_argument("tracks", nargs="*", metavar="TRACK", help="tracks to render (default: the table's)")

    def write(out, args):
        names = args.tracks or table_tracks()
        for name in names:
            if not re.match(r"[a-z0-9]+$", name):
                raise SystemExit("render_music: bad track name '%s'" % name)
        if render_track is render:
            problems = missing_tools()
            if problems:
                raise SystemExit("render_music: " + "; ".join(problems))
        with tempfile.TemporaryDirectory() as work:
            for name in names:
                render_track(name, out, work)

    return gencheck.run(argv, "render_music", os.path.join(ROOT, "data", "music"), write, None, options)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
