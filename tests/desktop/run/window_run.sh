#!/usr/bin/env bash
# A real run: the program opens a window under a virtual display with the test start
# screen, takes a click, is photographed and closed like a user closes it, and leaves the
# user settings and the log file in its user folder.
# Arguments: the program, the data folder to run in.
set -euo pipefail
program=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
kq_xvfb_start 1280x1024x24
kq_user_folder
kq_start "$program" "$data" fullscreen=false screen=test.Pattern title=vantrel2 log.to.file=true

id=$(kq_wait_window vantrel2 30) || fail "no window appeared"
read -r x y w h < <(kq_window_geometry "$id")
[[ "$w" == 1024 && "$h" == 768 ]] || fail "window is ${w}x${h}, not the packaged 1024x768"

# A click at client (100, 200) reaches the game as (100, 200): a window fits 1:1.
xdotool mousemove --window "$id" 100 200
sleep 0.3
xdotool click 1
for ((i = 0; i < 50; i++)); do
    grep -q "PROBE PRESS 100 200" "$log" 2>/dev/null && break
    sleep 0.1
done
grep -q "PROBE PRESS 100 200" "$log" || fail "the click did not reach the game"

shot="$kq_tmp/shot.png"
kq_screenshot "$shot"
colours=$(kq_distinct_colours "$shot" "${w}x${h}+${x}+${y}")
((colours >= 4)) || fail "the window shows $colours colours: blank"
[[ -n "${KQ_KEEP_SHOT:-}" ]] && cp "$shot" "$KQ_KEEP_SHOT"

wmctrl -i -c "$id"
kq_wait_exit "$app" 30 || fail "the program did not end after its window was closed"
wait "$app" || fail "the program ended with status $?"

[[ -f "$user/config.ini" ]] || fail "no user config.ini"
head -n1 "$user/config.ini" | grep -qx "#USER CONFIG" || fail "config.ini lacks its header"
grep -qx "fullscreen=false" "$user/config.ini" || fail "config.ini does not record the window mode"
for line in "LOADER UPDATE START" "START" "CLOSE" "STOP" "PROFILE : save: $user/config.ini"; do
    grep -qF "$line" "$log" || fail "log.txt lacks \"$line\""
done
# A user config.ini of bad values: each is dropped with a line naming it, the packaged
# values are used, the start screen comes, and none of them is written back.
appdata="$kq_tmp/appdata-bad"
user="$appdata/vantrel2"
log="$user/log.txt"
mkdir -p "$user"
printf 'h=abc\nw=100000\nframe.time=999999999\nscreen=NoSuchScreen\ndebug=true\nprofile.dir=../../x\n\x01\xfe\xff=\x93\n' \
    >"$user/config.ini"
kq_start "$program" "$data" fullscreen=false log.to.file=true
id=$(kq_wait_window vantrel2 30) || fail "no window appeared with a bad user config.ini"
read -r x y w h < <(kq_window_geometry "$id")
[[ "$w" == 1024 && "$h" == 768 ]] || fail "window is ${w}x${h} with a bad user config.ini"
sleep 2
kq_screenshot "$shot"
colours=$(kq_distinct_colours "$shot" "${w}x${h}+${x}+${y}")
((colours >= 4)) || fail "the start screen shows $colours colours with a bad user config.ini"
wmctrl -i -c "$id"
kq_wait_exit "$app" 30 || fail "the program did not end after its window was closed"
wait "$app" || fail "the program ended with status $? with a bad user config.ini"
for line in "h=abc dropped" "w=100000 dropped" "frame.time=999999999 dropped" "screen=NoSuchScreen dropped" \
    "debug=true dropped" "profile.dir=../../x dropped"; do
    grep -qF "config.ini in the user folder: $line" "$log" || fail "log.txt does not name \"$line\""
done
grep -q "DEBUG MODE" "$log" && fail "the user file turned on debug mode"
for key in h w frame.time screen debug profile.dir; do
    grep -q "^$key=" "$user/config.ini" && fail "config.ini kept the bad $key"
done
[[ ! -e "$kq_tmp/x" && ! -e "$appdata/x" ]] || fail "profile.dir from the user file moved the user folder"
echo "window run: 2 passed, 0 failed"
