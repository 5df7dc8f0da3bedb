#!/bin/bash
# Renders the MIDI tracks that tools/audio/sounds.txt names as ".ogg" files into Ogg Vorbis
# in data/music/ (44100 Hz stereo), with FluidSynth and the General MIDI sound font, so that
# the same bytes come out on every run.
#
# A track is rendered twice in a row and the second pass is kept: its start carries the
# reverb and release tail of the first pass's end, exactly as when the track loops, so the
# loop has no seam. Every track is brought to one level (RMS, its peaks kept under a ceiling); the Vorbis stream gets a fixed
# serial number (oggenc picks a random one otherwise).
#
# Needs: fluidsynth, fluid-soundfont-gm, sox, vorbis-tools (tools/packages.txt).
# Run:   bash tools/audio/render_music.sh [--out DIR] [--check] [track ...]
#        (default: every ".ogg" row of the table into data/music; --check renders into a
#        temporary folder and fails on any byte that differs from the output folder's file)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/data/music"
check=0
names=()
while [ $# -gt 0 ]; do
    case "$1" in
        --out) [ $# -ge 2 ] || { echo "render_music: --out needs a folder" >&2; exit 2; }; out="$2"; shift 2 ;;
        --check) check=1; shift ;;
        -*) echo "usage: render_music.sh [--out DIR] [--check] [track ...]" >&2; exit 2 ;;
        *) names+=("$1"); shift ;;
    esac
done
font=/usr/share/sounds/sf2/FluidR3_GM.sf2
python=/usr/bin/python3
rate=44100
rms_db=-18    # every track's level (the menu theme sits lower, see below)
peak_db=-2    # no peak above this before encoding; Vorbis adds a little, and -1 dBFS must hold
quality=2     # Vorbis quality (about 96 kbit/s for stereo)

for tool in fluidsynth sox oggenc; do
    command -v "$tool" >/dev/null || { echo "render_music: $tool is missing (see tools/packages.txt)" >&2; exit 1; }
done
[ -f "$font" ] || { echo "render_music: no sound font at $font (package fluid-soundfont-gm)" >&2; exit 1; }

if [ ${#names[@]} -gt 0 ]; then
    tracks=("${names[@]}")
else
    mapfile -t tracks < <(awk '$1 !~ /^#/ && $2 ~ /^music\/.*\.ogg$/ { sub(/^music\//, "", $2); sub(/\.ogg$/, "", $2); print $2 }' "$here/sounds.txt")
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
committed="$out"
if [ "$check" = 1 ]; then out="$work/out"; fi
mkdir -p "$out"

for name in "${tracks[@]}"; do
    [[ "$name" =~ ^[a-z0-9]+$ ]] || { echo "render_music: bad track name '$name'" >&2; exit 1; }
    # The stream's serial number follows from the track's name alone.
    serial="$(printf '%s' "$name" | cksum | cut -d' ' -f1)"
    (cd "$root" && "$python" -m tools.audio.make_music --repeat 2 --only "$name" "$work/$name.x2.mid")
    seconds="$(cd "$root" && "$python" -m tools.audio.make_music --seconds "$name")"
    frames="$(awk -v s="$seconds" -v r="$rate" 'BEGIN { printf "%d", s * r + 0.5 }')"
    # FluidSynth renders as fast as it can; its chorus and reverb hold no random state.
    fluidsynth -ni -q -r "$rate" -g 0.5 -o synth.cpu-cores=1 -F "$work/$name.raw.wav" "$font" "$work/$name.x2.mid" >/dev/null
    sox -D "$work/$name.raw.wav" "$work/$name.loop.wav" trim "${frames}s" "${frames}s"
    # One level for all: the gain that brings the RMS to its target, less when the peak
    # would pass its ceiling. -D: no dither, which would add noise of its own each run.
    target="$rms_db"
    [ "$name" = menu ] && target=$((rms_db - 3))
    gain="$(sox "$work/$name.loop.wav" -n stats 2>&1 | awk -v t="$target" -v c="$peak_db" '
        /^Pk lev dB/ { p = $4 } /^RMS lev dB/ { r = $4 }
        END { g = t - r; if (p + g > c) g = c - p; printf "%.2f", g }')"
    sox -D "$work/$name.loop.wav" "$work/$name.wav" gain "$gain"
    oggenc -Q -q "$quality" -s "$serial" -o "$out/$name.ogg" "$work/$name.wav"
    printf '%-10s %8.2f s  %s\n' "$name.ogg" "$seconds" "$(sox "$work/$name.wav" -n stats 2>&1 | awk '/^Pk lev dB/ { p=$4 } /^RMS lev dB/ { r=$4 } END { print "peak " p " dBFS, RMS " r " dBFS" }')"
done

if [ "$check" = 1 ]; then
    bad=0
    for name in "${tracks[@]}"; do
        cmp -s "$out/$name.ogg" "$committed/$name.ogg" || {
            echo "render_music --check: $committed/$name.ogg differs from what the renderer makes" >&2; bad=1; }
    done
    [ "$bad" = 0 ] || exit 1
    echo "render_music --check: the committed tracks are what the renderer makes"
fi
