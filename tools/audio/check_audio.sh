#!/bin/bash
# Prints peak, RMS and length of every packaged sound and rendered track (sox stats) and
# flags what leaves the limits: effects 50-400 ms (the ambient loop 1-4 s), peaks at most
# -1 dBFS, rendered music 60-120 s (the MIDI tracks' lengths are checked by desktop_tests,
# which reads them through the game's own sequencer). Exits non-zero when something was flagged.
# Run: bash tools/audio/check_audio.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v sox >/dev/null || { echo "check_audio: sox is missing (see tools/packages.txt)" >&2; exit 1; }
bad=0

stats() {  # file -> "peak rms length"
    sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { p = $4 } /^RMS lev dB/ { r = $4 } /^Length s/ { l = $3 } END { print p, r, l }'
}

check() {  # file min-seconds max-seconds
    local file="$1" lo="$2" hi="$3" peak rms length verdict
    read -r peak rms length < <(stats "$file")
    verdict="$(awk -v p="$peak" -v l="$length" -v lo="$lo" -v hi="$hi" 'BEGIN {
        v = ""; if (p > -1.0) v = v " PEAK"; if (l < lo || l > hi) v = v " LENGTH"; print v }')"
    printf '%-26s peak %7s dBFS  RMS %7s dBFS  %8.3f s%s\n' "${file#"$root"/data/}" "$peak" "$rms" "$length" "$verdict"
    [ -z "$verdict" ] || bad=1
}

for f in "$root"/data/sounds/*.wav; do
    case "$(basename "$f")" in
        ambient_*) check "$f" 1 4 ;;
        *) check "$f" 0.05 0.4 ;;
    esac
done
shopt -s nullglob
for f in "$root"/data/music/*.ogg; do
    check "$f" 60 120
done
exit "$bad"
