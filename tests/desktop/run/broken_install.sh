#!/usr/bin/env bash
# A broken install ends at once, for real: under a virtual display the shipped program is
# started in a data folder that is empty, then in one whose config.ini is empty, then in one
# whose config.ini is the game's without its start screen. Each time it must end on its own within 10 s
# (a quiet start that gets this far takes well under a second) with status 1 and no window,
# say in one error line what is missing (no stack trace), and write nothing at all below
# APPDATA: with the packaged settings gone, the title naming the user folder is gone too.
# Then the game's own data with its start screen's description file missing, and empty: the
# same end, and the player's settings and profile as they were, nothing beside them but the
# single-copy lock (and the profile folder the start reads).
# Arguments: the program, the data folder (its config.ini is the model of the third case).
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
kq_xvfb_start 1280x1024x24
kq_user_folder

runs=0
# Starts the program in $kq_tmp/broken and holds it to a broken install's end: on its own within
# 10 s, status 1, one error line that has SAYS, no stack trace, no frame loop.
ends_broken() {  # ends_broken WHAT SAYS
    local what=$1 says=$2 status=0 errors
    kq_start "$program" "$kq_tmp/broken"
    kq_wait_exit "$app" 10 || fail "$what: still running 10 s after the start"
    wait "$app" || status=$?
    ((status == 1)) || fail "$what: ended with status $status, not 1"
    errors=$(grep -c '^\[E\]' "$out" || true)
    ((errors == 1)) || fail "$what: $errors error lines, not one"
    grep -q "^\[E\] : Application : .*$says" "$out" || fail "$what: the error line does not say '$says'"
    ! grep -q $'^\tat ' "$out" || fail "$what: a stack trace for a broken install"
    ! grep -q "Application : START" "$out" || fail "$what: the frame loop started"
}
run_case() {  # run_case WHAT SAYS: the program in $kq_tmp/broken, its one error line has SAYS
    local what=$1 says=$2
    rm -rf "$appdata"
    mkdir -p "$appdata"
    ends_broken "$what" "$says"
    [[ -z "$(ls -A "$appdata")" ]] || fail "$what: wrote into the user folders: $(find "$appdata")"
    runs=$((runs + 1))
}

mkdir -p "$kq_tmp/broken"
run_case "empty data folder" "no config.ini in the data folder $kq_tmp/broken"
: >"$kq_tmp/broken/config.ini"
run_case "empty config.ini" "no start screen"
grep -q '^screen=' "$data/config.ini" || fail "the model config.ini names no start screen"
grep -v '^screen=' "$data/config.ini" >"$kq_tmp/broken/config.ini"
run_case "config.ini without a start screen" "no start screen"

# The game's data (links to its files) without, then with an empty, start screen file.
rm -rf "$kq_tmp/broken"
cp -rs "$data" "$kq_tmp/broken"
start_file=$(sed -n 's/^ *static constexpr const char\* FILE = "\(.*\)";/\1/p' "$here/../../../game/screen/Menu.h")
grep -q '^screen=game.vn.screen.Menu$' "$data/config.ini" || fail "the game's start screen is not the menu"
[[ -f "$data/$start_file" ]] || fail "no start screen file '$start_file' in the data"
run_screen_case() {  # run_screen_case WHAT SAYS: as run_case over a player's settings and profile
    local what=$1 says=$2 kept
    rm -rf "$appdata"
    mkdir -p "$appdata"
    printf 'played=3\n' | kq_write_profile ana
    kept="$kq_tmp/kept"
    rm -rf "$kept"
    cp -a "$user" "$kept"
    ends_broken "$what" "$says"
    [[ "$(ls -A "$appdata")" == vantrel2 ]] || fail "$what: wrote beside the user folder: $(ls -A "$appdata")"
    rm -f "$user/instance.lock"
    diff -r "$kept" "$user" >&2 || fail "$what: the user folder changed"
    runs=$((runs + 1))
}
rm "$kq_tmp/broken/$start_file"
run_screen_case "no start screen file" "its description file $start_file is missing or unreadable in the data folder $kq_tmp/broken"
: >"$kq_tmp/broken/$start_file"
run_screen_case "an empty start screen file" "its description file $start_file in the data folder $kq_tmp/broken gives nothing to show"

echo "broken install: $runs passed, 0 failed"
