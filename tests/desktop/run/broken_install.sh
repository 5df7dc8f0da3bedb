#!/usr/bin/env bash
# A broken install ends at once, for real: under a virtual display the shipped program is
# started in a data folder that is empty, then in one whose config.ini is empty, then in one
# whose config.ini is the game's without its start screen. Each time it must end on its own within 10 s
# (a quiet start that gets this far takes well under a second) with status 1 and no window,
# say in one error line what is missing (no stack trace), and write nothing at all below
# APPDATA: with the packaged settings gone, the title naming the user folder is gone too.
# Arguments: the program, the data folder (its config.ini is the model of the last case).
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
kq_xvfb_start 1280x1024x24
kq_user_folder

runs=0
run_case() {  # run_case WHAT SAYS: the program in $kq_tmp/broken, its one error line has SAYS
    local what=$1 says=$2 status=0 errors
    rm -rf "$appdata"
    mkdir -p "$appdata"
    kq_start "$program" "$kq_tmp/broken"
    kq_wait_exit "$app" 10 || fail "$what: still running 10 s after the start"
    wait "$app" || status=$?
    ((status == 1)) || fail "$what: ended with status $status, not 1"
    errors=$(grep -c '^\[E\]' "$out" || true)
    ((errors == 1)) || fail "$what: $errors error lines, not one"
    grep -q "^\[E\] : Application : .*$says" "$out" || fail "$what: the error line does not say '$says'"
    ! grep -q $'^\tat ' "$out" || fail "$what: a stack trace for a broken install"
    [[ -z "$(ls -A "$appdata")" ]] || fail "$what: wrote into the user folders: $(find "$appdata")"
    ! grep -q "Application : START" "$out" || fail "$what: the frame loop started"
    runs=$((runs + 1))
}

mkdir -p "$kq_tmp/broken"
run_case "empty data folder" "no config.ini in the data folder $kq_tmp/broken"
: >"$kq_tmp/broken/config.ini"
run_case "empty config.ini" "no start screen"
grep -q '^screen=' "$data/config.ini" || fail "the model config.ini names no start screen"
grep -v '^screen=' "$data/config.ini" >"$kq_tmp/broken/config.ini"
run_case "config.ini without a start screen" "no start screen"

echo "broken install: $runs passed, 0 failed"
