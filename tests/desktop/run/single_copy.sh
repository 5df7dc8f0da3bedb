#!/usr/bin/env bash
# One running copy per user folder, for real: under a virtual display the shipped program
# starts on a prepared user folder and shows its menu; a second start on the same folder
# must tell the player (a line on stderr and a message box, closed here with Return), end
# with its own exit status and leave every file of the folder as it was: the log, the
# profile, the settings. The first copy plays on; once it is killed with SIGKILL a third
# start gets the folder.
# Arguments: the program, the data folder to run in, the folder for the screenshot.
set -euo pipefail
program=$1
data=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
rm -rf "$shots"
mkdir -p "$shots"
kq_xvfb_start 1280x1024x24
kq_user_folder
# A player who has won a night: the profile the second copy must not write over.
printf 'map.levels.opened=5\nstats.clients_served=73.0\n' | kq_write_profile Tester

# Name, size, time and content of every file in the user folder but the lock file and the
# first copy's log, which that copy goes on writing.
folder_state() {
    (cd "$user" && find . -type f ! -name instance.lock ! -name log.txt -printf '%p %s %T@\n' | sort &&
        find . -type f ! -name instance.lock ! -name log.txt -exec md5sum {} + | sort)
}
start() {  # start OUT: a copy in the background, its output in OUT; its pid in `pid`
    kq_out=$1 kq_start "$program" "$data" fullscreen=false log.to.file=true
    pid=$app
}

start "$kq_tmp/out1.txt"
first=$pid
id=$(kq_wait_window vantrel2 30) || fail "the first copy opened no window"
for ((i = 0; i < 100; i++)); do
    grep -q "load profile : Tester" "$log" 2>/dev/null && break
    sleep 0.1
done
grep -q "load profile : Tester" "$log" || fail "the first copy did not open the prepared profile"
sleep 1
before=$(folder_state)
cp "$log" "$kq_tmp/log-before.txt"
log_inode=$(stat -c %i "$log")

start "$kq_tmp/out2.txt"
second=$pid
box=$(kq_wait_window "is already running" 20) || fail "the second copy showed no message box"
sleep 0.3
kq_screenshot "$shots/second-copy.png"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return
kq_wait_exit "$second" 20 || {
    wmctrl -i -c "$box" 2>/dev/null || true
    kq_wait_exit "$second" 10 || fail "the second copy did not end once its message was closed"
}
status=0
wait "$second" || status=$?
((status == 2)) || fail "the second copy ended with status $status, not 2"
grep -q "is already running with the user folder $user" "$kq_tmp/out2.txt" ||
    fail "the second copy did not say why it ended"
[[ "$(wmctrl -l | grep -c vantrel2)" == 1 ]] || fail "the second copy left a window: $(wmctrl -l)"
after=$(folder_state)
[[ "$before" == "$after" ]] || fail "the second copy changed the user folder: $(diff <(echo "$before") <(echo "$after"))"
# The log is the first copy's still: the same file, grown only, one start in it.
[[ "$(stat -c %i "$log")" == "$log_inode" ]] || fail "log.txt was made anew"
cmp -s "$kq_tmp/log-before.txt" <(head -c "$(stat -c %s "$kq_tmp/log-before.txt")" "$log") ||
    fail "log.txt was rewritten"
[[ "$(grep -c "USER DIR" "$log")" == 1 ]] || fail "the second copy logged into log.txt"
kill -0 "$first" 2>/dev/null || fail "the first copy ended too"

# A copy that dies leaves the folder free.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
start "$kq_tmp/out3.txt"
third=$pid
kq_wait_window vantrel2 30 >/dev/null || fail "after the first copy was killed, the next start opened no window"
for ((i = 0; i < 100; i++)); do
    grep -q "load profile : Tester" "$log" 2>/dev/null && break
    sleep 0.1
done
grep -q "load profile : Tester" "$log" || fail "the start after the killed copy did not run"
kill -0 "$third" 2>/dev/null || fail "the start after the killed copy ended"
echo "single copy: 1 passed, 0 failed"
