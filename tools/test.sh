#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once plain, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, once under ThreadSanitizer (the test
# programs, whose tests run the event queue, loader, window-event, sound and text-entry
# threads); then each fuzz target for a bounded time (KQ_FUZZ_SECONDS, default 30).
# Warnings are errors under CI.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
jobs=$(nproc)
status=0

echo "== build (plain)"
"$top/tools/build.sh" "$top/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKQ_WERROR=$werror
echo "== tests (plain)"
(cd "$top/build/test" && ctest --output-on-failure -j "$jobs") || status=1

echo "== build (sanitizers)"
"$top/tools/build.sh" "$top/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKQ_WERROR=$werror -DKQ_SANITIZE=ON -DKQ_BENCH=OFF
echo "== tests (sanitizers)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The real-input playthrough plays a whole level in real time; the plain stage runs it, here it
# would only take minutes more (the sanitized program is itself started by desktop_window_run).
(cd "$top/build/asan" && ctest --output-on-failure -j "$jobs" -E '^desktop_playthrough$') || status=1

echo "== pictures (redrawn and compared with the committed ones)"
/usr/bin/python3 "$top/tools/art/make_pictures.py" --verify || status=1

echo "== build (thread sanitizer)"
"$top/tools/build.sh" "$top/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKQ_WERROR=$werror -DKQ_TSAN=ON -DKQ_BENCH=OFF
echo "== tests (thread sanitizer)"
# Each program runs in the folder CTest runs it in; any report fails the run. The packaged
# levels played to their ends (one thread, minutes of play each under this sanitizer) are left
# to the plain and sanitizer stages above.
for program in engine_tests shell_tests game_tests desktop_tests; do
  [ -x "$top/build/tsan/tests/$program" ] || continue
  filter="*"
  if [ "$program" = game_tests ]; then filter="-LevelData/PackagedLevel.*:FirstEvenings/PackagedLevelRun.*"; fi
  (cd "$top/build/tsan/tests" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
      "./$program" --gtest_brief=1 --gtest_filter="$filter") || status=1
done

echo "== fuzzing (bounded)"
"$top/tools/fuzz.sh" "${KQ_FUZZ_SECONDS:-30}" || status=1

exit $status
