#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP (a closed terminal) end the real program through its normal shutdown at any moment: early in
# start-up (before and after the profile is open), at the menu, and as the window opens on a
# level whose file is far too large: the reader refuses it at once, the level is left for the
# menu, and the window manager is still placing the window when the signal comes (a moment
# when Xlib reported protocol errors about the manager's frame). Each time the program must end within 10 s of
# processor time (and 60 s of wall time, for a loaded machine) with the
# status 128 + the signal, and the user folder must be whole: the profile opened before the
# signal saved (with what the player had) and named in config.ini, nothing written before it
# was open, no temporary, no damaged copy. The program is started with the signals' default
# dispositions, as from a terminal (a background job of a script would ignore SIGINT).
# Last, under `ulimit -f 0` a file-size signal does not kill it: its saves fail with an error
# line and leave the old files.
# Arguments: the program, the data folder to run in, the folder for the logs of a failure.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
rm -rf "$shots"
mkdir -p "$shots"
kq_xvfb_start 1280x1024x24

# A data folder whose first level is 48 MB: the game's own files, with that one replaced.
big="$kq_tmp/bigdata"
mkdir -p "$big/screen/game"
for f in "$data"/*; do [[ "${f##*/}" == screen ]] || ln -s "$f" "$big/"; done
for f in "$data"/screen/*; do [[ "${f##*/}" == game ]] || ln -s "$f" "$big/screen/"; done
for f in "$data"/screen/game/*; do [[ "${f##*/}" == level.1.xml ]] || ln -s "$f" "$big/screen/game/"; done
{
    cat "$data/screen/game/level.1.xml"
    python3 -c 'import sys; sys.stdout.write("<note a=\"1\" b=\"2\"/>\n" * 2400000)'
} >"$big/screen/game/level.1.xml"

# Starts the program with SIGINT, SIGTERM and SIGHUP at their defaults; its pid in `app`.
start_default() {  # start_default DATA ARGS...
    local where=$1
    shift
    (cd "$where" && APPDATA="$appdata" exec env --default-signal=INT,TERM,HUP "$program" "$@") >"$out" 2>&1 &
    app=$!
    kq_pids+=("$app")
}

# The processor time (clock ticks, all threads) the process has used; empty once it is gone.
cpu_ticks() {  # cpu_ticks PID
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }  # past the name, which may hold spaces
    read -r -a f <<<"$stat"
    # Fields 14 and 15 of the line (utime, stime): 12 and 13 past the name and state.
    echo $((f[11] + f[12]))
}

# Waits for the end of a signalled process. Its shutdown takes at most about a second of
# processor time (a signal early in start-up lets the start-up's work finish first); on a
# loaded machine the wall time may be several times that (2.7 to 3.8 s seen at load 30 with
# under 1.1 s of processor time), so the end is bounded by the processor time it spends after
# the signal (end_cpu_s, ten times that) and by the wall time (end_wall_s, for a process that
# hangs without spinning). Sets `end_cpu` to the processor seconds it was seen to spend.
end_cpu_s=10
end_wall_s=60
hz=$(getconf CLK_TCK)
signal_and_wait() {  # signal_and_wait SIGNAL PID WHAT
    local sig=$1 pid=$2 what=$3 before now last i
    before=$(cpu_ticks "$pid")
    before=${before:-0}
    last=$before
    kill -s "$sig" "$pid" 2>/dev/null || true
    for ((i = 0; i < end_wall_s * 20; i++)); do
        now=$(cpu_ticks "$pid")
        [[ -n "$now" ]] && last=$now
        if [[ -z "$now" ]] || ! kill -0 "$pid" 2>/dev/null || [[ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" == Z ]]; then
            # The last look before it was gone: at least what it spent.
            end_cpu=$(awk -v t="$((last - before))" -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')
            return 0
        fi
        if ((now - before > end_cpu_s * hz)); then
            fail "$what: still running after $end_cpu_s s of processor time since the signal"
        fi
        sleep 0.05
    done
    fail "$what: still running $end_wall_s s after the signal"
}
cpu_spent=()

wait_log() {  # wait_log TEXT SECONDS
    local i
    for ((i = 0; i < $2 * 20; i++)); do
        grep -qF "$1" "$log" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# A player's folder: a profile with progress, the settings opening it in a window, and a
# temporary left by a save that was killed an hour ago.
prepare() {
    rm -rf "$kq_tmp/appdata"
    kq_user_folder
    printf 'map.levels.opened=5\nstats.clients_served=73.0\nplay.level=1\n' | kq_write_profile Tester
    profile=$(kq_profile_file Tester)
    printf 'half a save' >"$user/.tmp-Ab1234"
    touch -d '1 hour ago' "$user/.tmp-Ab1234"
    profile_before=$(md5sum <"$profile")
    config_before=$(md5sum <"$user/config.ini")
}

check_folder() {  # check_folder WHAT: the folder after a run that ended
    local what=$1
    if grep -qF "load profile : Tester" "$log" 2>/dev/null; then
        grep -qF "save&close profile : Tester" "$log" || fail "$what: the open profile was not saved"
        grep -qx "map.levels.opened=5" "$profile" || fail "$what: the profile lost its progress: $(cat "$profile")"
        grep -qx "cursors.on=.*" "$profile" || fail "$what: the shutdown's entries are not in the profile"
        [[ "$(tail -n1 "$profile")" == "#END" ]] || fail "$what: the profile is not whole"
        grep -qx "profile=Tester" "$user/config.ini" || fail "$what: config.ini does not name the profile"
        grep -qx "fullscreen=false" "$user/config.ini" || fail "$what: config.ini lost the window mode: $(cat "$user/config.ini")"
        [[ ! -e "$user/.tmp-Ab1234" ]] || fail "$what: the killed save's temporary is still there"
    else
        [[ "$(md5sum <"$profile")" == "$profile_before" ]] || fail "$what: the profile changed before it was open"
        [[ "$(md5sum <"$user/config.ini")" == "$config_before" ]] || fail "$what: config.ini changed before the profile was open"
    fi
    local left
    left=$(find "$user" -name '.tmp-*' ! -name '.tmp-Ab1234' -o -name '*.damaged')
    [[ -z "$left" ]] || fail "$what: left behind: $left"
}

runs=0
run_case() {  # run_case SIGNAL MOMENT
    local sig=$1 moment=$2 what="$1 at $2" status=0 number
    number=$(kill -l "$sig")
    prepare
    case "$moment" in
    level)
        start_default "$big" fullscreen=false log.to.file=true screen=game.vn.screen.Play
        wait_log "load profile : Tester" 20 || fail "$what: the profile was never opened"
        sleep 1.5
        kill -0 "$app" 2>/dev/null || fail "$what: the program ended before the signal"
        ;;
    menu)
        start_default "$data" fullscreen=false log.to.file=true
        kq_wait_window vantrel2 30 >/dev/null || fail "$what: no window"
        wait_log "Application : START" 20 || fail "$what: the frame loop never started"
        sleep 0.5
        ;;
    *)
        start_default "$data" fullscreen=false log.to.file=true
        sleep "$moment"
        ;;
    esac
    signal_and_wait "$sig" "$app" "$what"
    cpu_spent+=("$what $end_cpu")
    wait "$app" || status=$?
    ((status == 128 + number)) || fail "$what: ended with status $status, not $((128 + number))"
    if [[ -f "$log" ]] && grep -qF "load profile : Tester" "$log"; then
        grep -qF "SIG$sig: ending" "$log" || fail "$what: the end was not logged"
    fi
    check_folder "$what"
    runs=$((runs + 1))
}

for sig in TERM INT HUP; do
    for moment in 0.05 0.3 0.7 menu level; do
        run_case "$sig" "$moment"
    done
done

# A file-size limit of 0: every save fails, the program goes on, ends on SIGTERM and leaves
# the old files. Its output goes through a pipe, which the limit does not bind.
prepare
(
    cd "$data"
    ulimit -f 0
    APPDATA="$appdata" exec env --default-signal=INT,TERM "$program" fullscreen=false
) > >(cat >"$out") 2>&1 &
app=$!
kq_pids+=("$app")
kq_wait_window vantrel2 30 >/dev/null || fail "limit: no window"
for ((i = 0; i < 100; i++)); do
    grep -qF "START" "$out" && break
    sleep 0.1
done
signal_and_wait TERM "$app" limit
cpu_spent+=("limit $end_cpu")
status=0
wait "$app" || status=$?
((status == 143)) || fail "limit: ended with status $status, not 143 (the file-size signal kills it?)"
sleep 0.2
grep -q "PROFILE : save: .*config.ini : cannot write .*File too large" "$out" ||
    fail "limit: the failed save of config.ini has no error line: $(tail -n 20 "$out")"
[[ "$(md5sum <"$profile")" == "$profile_before" ]] || fail "limit: the profile changed"
[[ "$(md5sum <"$user/config.ini")" == "$config_before" ]] || fail "limit: config.ini changed"
runs=$((runs + 1))

echo "signals: processor seconds from the signal to the end: ${cpu_spent[*]}"
echo "signals: $runs passed, 0 failed"
