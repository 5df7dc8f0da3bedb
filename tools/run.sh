#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments are settings (key=value).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
"$top/tools/build.sh" "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DKQ_TESTS=OFF -DKQ_BENCH=OFF
cd "$top/data"
exec "$top/build/release/vantrel2" "$@"
