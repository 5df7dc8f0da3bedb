#!/usr/bin/env bash
# Builds the fuzz targets with clang (coverage hooks, ASan, UBSan and the checks of implicit
# integer conversions) and runs each for a bounded time from its committed seed corpus. Any
# crash, leak, hang (-timeout per input), blow-up of memory (-rss_limit_mb, and
# -malloc_limit_mb for one allocation) or failed check fails. The seeds of the desktop
# readers are made by tools/make_fuzz_seeds.py. Built with -O1 (more inputs per second than
# -O0) and line tables only (-g1): enough for the reports' stacks. The targets run side by
# side, as many at a time as the machine has cores; each report is printed whole when its
# target ends.
#   tools/fuzz.sh [seconds per target]     (default 30)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$top/build/fuzz"
CC=clang CXX=clang++ "$top/tools/build.sh" "$build" -DKQ_FUZZ=ON -DKQ_TESTS=OFF -DKQ_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -- screen_reader_fuzz properties_fuzz png_fuzz \
  sampled_audio_fuzz midi_fuzz vorbis_fuzz image_params_fuzz level_file_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local target=$1 seeds=$2 rss=${3:-2048} timeout=${4:-10}
  local report="$work/$target.report" crashes="$work/$target.crashes"
  mkdir -p "$work/$target" "$crashes"
  {
    echo "== fuzz $target for ${seconds}s"
    if (cd "$crashes" && ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/$target" \
          -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss" -print_final_stats=1 \
          "$work/$target" "$seeds" 2>"$work/$target.log"); then
      echo ok > "$work/$target.status"
    else
      grep -v '^#[0-9]' "$work/$target.log" | tail -60
      for f in "$crashes"/*; do
        [ -e "$f" ] && { echo "-- input $(basename "$f") (base64):"; base64 "$f"; }
      done
    fi
    grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
  } > "$report" 2>&1
}
targets=()
start() {
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  targets+=("$1")
  run "$@" &
}
# A list element without an id is named by its record's text, which walks the record's subtree:
# lists nested 250 deep cost a walk per level. Such an input takes about 7 s under the sanitizers
# on a quiet core and passed 10 s on two busy ones, so this target allows 30 s an input.
start screen_reader_fuzz "$top/tests/fuzz/corpus/screen" 2048 30
start properties_fuzz "$top/tests/fuzz/corpus/properties"
# The desktop readers and the image parameters must stay far below these: their own limits
# refuse what would take more.
start png_fuzz "$top/tests/fuzz/corpus/png" 1024 10
start sampled_audio_fuzz "$top/tests/fuzz/corpus/audio" 512 5
start midi_fuzz "$top/tests/fuzz/corpus/midi" 512 5
start vorbis_fuzz "$top/tests/fuzz/corpus/vorbis" 512 5
start image_params_fuzz "$top/tests/fuzz/corpus/image" 512 5
# A club level: read, built and played for a few frames; small files must stay far below.
start level_file_fuzz "$top/tests/fuzz/corpus/level" 1024 10
wait
status=0
for target in "${targets[@]}"; do
  cat "$work/$target.report"
  [ -e "$work/$target.status" ] || status=1
done
exit $status
