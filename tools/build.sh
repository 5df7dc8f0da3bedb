#!/usr/bin/env bash
# Configures and builds one build folder:
#   tools/build.sh DIR [cmake options...] [-- targets...]
# Without targets everything is built. Jobs follow the machine's cores (nproc). A new folder is
# made for Ninja, which builds the targets asked for side by side (the makefiles' top level
# builds them one after another); a folder made before keeps its generator.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
[ $# -gt 0 ] && shift
targets=()
for t in "$@"; do targets+=(--target "$t"); done
generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$top" -B "$dir" "${generator[@]}" "${options[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
