#!/bin/bash
# Shows that the build keeps the layer rule: each layer's include folder is a view in the build
# folder (BUILD/layer-views/<layer>) holding only the layers it may use, so that an include of
# another layer does not compile. For every pair of layers a one-line source including a header
# of the other layer is compiled against the layer's view alone: the allowed pairs must compile,
# the forbidden ones must fail for want of the header. Then libxml2's headers must be on no
# include path but the engine's, and tools/check_layer_sources.py reads every include of the
# layers' sources for what a view cannot stop.
#
#   tools/check_layer_includes.sh [BUILD]      (default build/test; exit 1 on a broken rule)
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/test}
views=$build/layer-views
if [ ! -d "$views" ]; then
  echo "check_layer_includes: $views does not exist: the build gives every library the whole tree" >&2
  exit 2
fi
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
cxx=${cxx:-c++}
# A header of each layer that needs nothing but the standard library and its own layer's view.
declare -A probe=([engine]=engine/util/Ascii.h [shell]=shell/stats/Value.h
                  [game]=game/MusicStyles.h [desktop]=desktop/core/PixelShape.h)
# The layer table of ARCHITECTURE.md: who may include whom.
declare -A allowed=([engine]="engine" [shell]="engine shell" [game]="engine shell game"
                    [desktop]="engine shell desktop")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for layer in engine shell game desktop; do
  for other in engine shell game desktop; do
    src=$tmp/$layer-$other.cpp
    printf '#include "%s"\n' "${probe[$other]}" > "$src"
    if "$cxx" -std=c++20 -fsyntax-only -I "$views/$layer" "$src" 2> "$tmp/err"; then got=compiles; else got=fails; fi
    case " ${allowed[$layer]} " in *" $other "*) want=compiles ;; *) want=fails ;; esac
    if [ "$want" = fails ] && [ "$got" = fails ] && ! grep -q "No such file or directory" "$tmp/err"; then
      got="fails for another reason: $(head -1 "$tmp/err")"
    fi
    if [ "$got" = "$want" ]; then
      printf '%-8s including %-8s %s, as it should\n' "$layer" "$other" "$got"
    else
      printf '%-8s including %-8s %s, but it should %s\n' "$layer" "$other" "$got" "${want%s}" >&2
      status=1
    fi
  done
done
# libxml2's headers are on the engine's include path alone (its XML reader's, linked PRIVATE).
if [ -f "$build/compile_commands.json" ]; then
  others=$(/usr/bin/python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    own = "/kq_engine.dir/" in entry["file"] or entry["file"].startswith(sys.argv[2] + "/engine/")
    if "libxml2" in entry.get("command", "") and not own:
        print(entry["file"])' "$build/compile_commands.json" "$top")
  if [ -n "$others" ]; then
    echo "check_layer_includes: libxml2's headers are on the include path of $(echo "$others" | head -1) and more" >&2
    status=1
  fi
fi
[ $status -eq 0 ] && echo "check_layer_includes: every layer sees only the layers it may use"
# The includes a view cannot stop: paths that climb around it, platform headers outside desktop/.
(cd "$top" && /usr/bin/python3 -m tools.check_layer_sources "$top") || status=1
exit $status
