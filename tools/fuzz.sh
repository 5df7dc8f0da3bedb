#!/usr/bin/env bash
# Builds the fuzz targets with clang (coverage hooks, ASan and UBSan) and runs each for a
# bounded time from its committed seed corpus. Any crash, leak, hang or failed check fails.
#   tools/fuzz.sh [seconds per target]     (default 60)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DKQ_FUZZ=ON -DKQ_TESTS=OFF -DKQ_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$(nproc)" --target screen_reader_fuzz properties_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
run() {
  local target=$1 seeds=$2
  mkdir -p "$work/$target"
  echo "== fuzz $target for ${seconds}s"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "$work/$target" "$seeds" 2>"$work/$target.log") || {
    status=1
    grep -v '^#[0-9]' "$work/$target.log" | tail -60
    for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$f" ] && { echo "-- input $(basename "$f") (base64):"; base64 "$f"; }
    done
  }
  grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
}
run screen_reader_fuzz "$top/tests/fuzz/corpus/screen"
run properties_fuzz "$top/tests/fuzz/corpus/properties"
exit $status
