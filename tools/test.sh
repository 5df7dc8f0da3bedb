#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once plain, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, once under ThreadSanitizer (the test
# programs, whose tests run the event queue, loader, window-event, sound and text-entry
# threads); then each fuzz target for a bounded time (KQ_FUZZ_SECONDS, default 30).
# Each stage builds only the targets it runs. Warnings are errors under CI. CTest runs each test
# program in shards (KQ_TEST_SHARDS, one process per shard, not per case: a sanitized program's
# start costs more than most cases). At the end each stage's wall time and the machine's core
# count are printed; any failing stage fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
jobs=$(nproc)
shards=$(( jobs < 2 ? 2 : jobs ))
status=0
tests=(engine_tests shell_tests game_tests desktop_tests)

times=()
stage_start=0
stage_name=""
begin() {
  stage_name=$1
  stage_start=$(date +%s)
  echo "== $stage_name"
}
end() {
  local took=$(( $(date +%s) - stage_start ))
  times+=("$(printf '%-34s %3d min %02d s' "$stage_name" $((took / 60)) $((took % 60)))")
}
run_start=$(date +%s)

# Every build keeps line tables (-g1), enough for a debugger's and the sanitizers' stacks; the
# error lines' stack reports read the symbol table (-rdynamic). Full debug information would
# make the compiles and links of the big test programs much slower for no check.
begin "build (plain)"
"$top/tools/build.sh" "$top/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DKQ_WERROR=$werror -DKQ_TEST_SHARDS=$shards \
  -DKQ_REALTIME_ALONE=OFF
end
begin "tests (plain)"
(cd "$top/build/test" && ctest --output-on-failure -j "$jobs" -LE realtime) || status=1
# The real-click playthroughs play in real time: beside the test programs on two cores their
# player falls behind, so they run after them, the two side by side (about 1.3 cores together).
(cd "$top/build/test" && ctest --output-on-failure -j $(( jobs < 2 ? 1 : 2 )) -L realtime) || status=1
# Each library compiles against only the layers it may use.
bash "$top/tools/check_layer_includes.sh" "$top/build/test" || status=1
# No two sources of one library define the same file-local name, whichever unit they share.
(cd "$top" && /usr/bin/python3 -m tools.check_unity_names) || status=1
# Every path and Type::member the pages name exists.
(cd "$top" && /usr/bin/python3 -m tools.check_pages) || status=1
end

# Assertions stay on here. -O1 would run faster, but GCC's uninitialized-use analysis then
# reports false alarms inside the standard library's regex under AddressSanitizer (-Werror).
begin "build (sanitizers)"
"$top/tools/build.sh" "$top/build/asan" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" \
  -DKQ_WERROR=$werror -DKQ_SANITIZE=ON -DKQ_BENCH=OFF -DKQ_TEST_SHARDS=$shards \
  -- "${tests[@]}" vantrel2_probe vantrel2
end
begin "tests (sanitizers)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The packaged levels played to their ends: the plain stage plays all of them; here every fifth
# (1, 6, 11, ...) and always the busiest, 53 — the same code on other data. A case's name ends
# in its index, the level's number less one.
sampled=()
skipped=()
for level in $(seq 1 57); do
  if [ $(( (level - 1) % 5 )) -eq 0 ] || [ "$level" -eq 53 ]; then
    sampled+=("$level")
  else
    skipped+=("LevelData/PackagedLevel.*/$((level - 1))")
  fi
done
for level in 2 3 4 5; do skipped+=("FirstEvenings/PackagedLevelRun.*/$((level - 1))"); done
# The busy nights' balloons: the busiest night, 53, from its first seed here; the plain stage
# looks at all seven, from each seed.
for index in 0 1 2 3 4 6; do skipped+=("BusyNights/FloorBalloons.*/$index"); done
skipped+=("BusyNightsReseeded/FloorBalloons.*")
# The balloons that hold still: the busiest night, 53 (the case of index 3), here too.
for index in 0 1 2 4; do skipped+=("BusyNights/StillBalloons.*/$index"); done
# The cases that play packaged levels over and over (the paced players, the goals' and the
# upgrades' nights: minutes each here) are the same code on more data; the plain stage runs them.
night_plays="UpgradeFelt/FeltStepNights.*"
night_plays+=":GoalAims/SeededNights.*"
night_plays+=":GoalAims/LevelTwentyPace.*"
night_plays+=":PacedLevelData.ASlowPaceClicksLessAndEarnsLessThanAFastOne"
night_plays+=":PacedLevelData/GoalPaceNights.*"
night_plays+=":PacedLevelData.ThePresentsAndCocktailsAClubOwnsComeOnItsNights"
night_plays+=":PacedLevelData/PaceTableRows.*"  # 48 nights replayed
# Thousands of services checked twice each, timed as a ratio: the plain stage's timing counts.
night_plays+=":ManyServicesData.EightThousandServicesCostAFewTimesWhatAThousandCost"
skipped+=("$night_plays")
# The level tool's own check (Python, nothing sanitized) runs in the plain and generator stages.
skipped+=("LevelData.TheLevelFilesAreMadeFromTheLevelTable")
echo "packaged levels played to their ends here: ${sampled[*]} (LevelData/PackagedLevel) and 1 6" \
     "(FirstEvenings/PackagedLevelRun); the plain stage plays all, and the paced, goal and upgrade nights"
# The real-input playthroughs play whole nights in real time; the plain stage runs them, here they
# would only take minutes more (the sanitized program is itself started by desktop_window_run).
(cd "$top/build/asan" && GTEST_FILTER="-$(IFS=':'; echo "${skipped[*]}")" \
    ctest --output-on-failure -j "$jobs" -E "^desktop_playthrough(_night)?\$") || status=1
end

begin "generators and the tools' tests"
# Every generated file is what its generator makes today, byte for byte.
(cd "$top" && /usr/bin/python3 -m tools.art.make_pictures --check | tail -1) || status=1
(cd "$top" && /usr/bin/python3 -m tools.levels.make_levels --check >/dev/null) || status=1
(cd "$top" && /usr/bin/python3 -m tools.club.make_map --check | tail -1) || status=1
(cd "$top" && /usr/bin/python3 -m tools.audio.make_sounds --check | tail -1) || status=1
(cd "$top" && /usr/bin/python3 -m tools.audio.make_music --check | tail -1) || status=1
(cd "$top" && /usr/bin/python3 -m tools.audio.render_music --check | tail -1) || status=1
(cd "$top" && /usr/bin/python3 -m tools.make_test_sounds --check | tail -1) || status=1
# The floor and pace tables, checked without their searches and nights (minutes to hours).
(cd "$top" && /usr/bin/python3 -m tools.levels.layout --check | tail -1) || status=1
(cd "$top" && /usr/bin/python3 -m tools.levels.calibrate --check | tail -1) || status=1
(cd "$top" && /usr/bin/python3 -m tools.make_resource_images --check | tail -1) || status=1
(cd "$top" && /usr/bin/python3 -m tools.make_fuzz_seeds --check) || status=1
# The tools' own rules that a check of their output cannot show (the floors' rules, the map's
# refusals, the calibration's grade rule, the check itself). pytest's exit status 5 means it
# found no test: that is a failure too, as every other status but 0.
(cd "$top" && /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/tools) || status=1
end

begin "build (thread sanitizer)"
# -O2: at -O1 the build is a quarter shorter but the instrumented tests run almost twice as
# long (on 2 cores 7.8 min against 4.2), more than the compiling saves.
"$top/tools/build.sh" "$top/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DKQ_WERROR=$werror -DKQ_TSAN=ON -DKQ_BENCH=OFF \
  -DKQ_TEST_SHARDS=$shards -- "${tests[@]}"
end
begin "tests (thread sanitizer)"
# The test programs' shards (label "unit"; the runs of the real program are not built here);
# any report fails its shard. The cases that play packaged levels through whole nights (the
# level plays, the nights above, the hints' nights, the long queues, the busy nights' balloons)
# run the game on one thread for minutes each under this sanitizer, up to three a case: they are
# left to the stages above.
# The threaded paths (the loader, the pictures decoded side by side, the sound, the log) stay
# here, with the packaged screens read through them.
night_plays+=":LevelData/PackagedLevel.*:FirstEvenings/PackagedLevelRun.*"
night_plays+=":NamingLevels/QuickLevelHints.*:LevelHintsPlay.*:LongQueues/QueueBalloons.*"
night_plays+=":BusyNights/FloorBalloons.*:BusyNightsReseeded/FloorBalloons.*:BusyNights/StillBalloons.*"
# The data check's own cases read and play packaged levels on one thread too, some dozens a case
# (40 to 50 times their plain time here, one to four minutes each); the sanitizer stage
# above runs them.
night_plays+=":LevelData.TheCheckReportsBrokenRulesAndMissingDefinitions:TipsPaidData.*:UnreadableValuesData.*"
night_plays+=":LevelHintCheck.ReportsANamedHintThatDoesNotExistOrIsNoHint"
night_plays+=":PictureOverlapCheck.TheDataCheckRefusesAFloorWhosePiecesHideOneAnother:BusyFloors/BalloonFlash.*"
night_plays+=":LevelData.TheLevelFilesAreMadeFromTheLevelTable"  # the level tool's check, as above
(cd "$top/build/tsan" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    GTEST_FILTER="-$night_plays" \
    ctest --output-on-failure -j "$jobs" -L unit) || status=1
end

begin "fuzzing (bounded)"
"$top/tools/fuzz.sh" "${KQ_FUZZ_SECONDS:-30}" || status=1
end

took=$(( $(date +%s) - run_start ))
echo "== stage times on $(nproc) cores"
printf '%s\n' "${times[@]}"
printf '%-34s %3d min %02d s\n' "all" $((took / 60)) $((took % 60))
if [ $status -eq 0 ]; then echo "test command: all stages passed"; else echo "test command: FAILED"; fi
exit $status
