#!/bin/sh
# Makes the small sound files the desktop tests decode (needs sox with Ogg Vorbis support).
set -e
out="$(dirname "$0")/../tests/data/audio"
mkdir -p "$out"
# Half a second of a 440 Hz tone, stereo, 44100 Hz.
sox -n -r 44100 -c 2 "$out/tone.ogg" synth 0.5 sine 440 vol 0.5
