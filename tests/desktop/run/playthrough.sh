#!/usr/bin/env bash
# A playthrough of the shipped program with real input: under a virtual display with a window
# manager and a fresh user folder, the program starts at level 1 of a new profile; the level
# is played as a person plays it, by clicks on the window (xdotool): each standing client's
# wish balloon, then the service it wishes; each paying client's balloon; each bill. Where
# to click comes from the game itself: in debug mode the scene writes the places a player
# would click into the log ("clickable service|balloon|bill ...", game-area pixels), which
# this script follows. Once the level's results show, the window is closed as a person closes
# it (wmctrl), and the profile on disk must hold the level's grade and score.
# Screenshots of each step are checked for the screen they should show and kept.
# Arguments: the program, the data folder to run in, the folder for the screenshots.
set -euo pipefail
program=$1
data=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() {
    echo "FAIL: $*" >&2
    [[ -f "${log:-}" ]] && { echo "--- log.txt (last 80 lines)" >&2; tail -n 80 "$log" >&2; }
    [[ -f "${out:-}" ]] && { echo "--- output" >&2; tail -n 40 "$out" >&2; }
    [[ -f "${log:-}" ]] && cp "$log" "$shots/log.txt"
    exit 1
}

rm -rf "$shots"
mkdir -p "$shots"
kq_xvfb_start 1280x1024x24
appdata="$kq_tmp/appdata"
out="$kq_tmp/out.txt"
user="$appdata/vantrel2"
log="$user/log.txt"

# The window's client area, where the game area sits 1:1 in a window.
win_x=0 win_y=0
shot() {  # shot NAME: the game area now, as NAME.png
    local full="$kq_tmp/full.png"
    kq_screenshot "$full"
    convert "$full" -crop "1024x768+${win_x}+${win_y}" +repage "$shots/$1.png"
}
# The colour of one game-area pixel of a screenshot, as "r,g,b".
pixel() {
    convert "$shots/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
# Whether a colour is within 40 per channel of "r,g,b".
near() {
    local a=$1 b=$2
    IFS=, read -r r1 g1 b1 <<<"$a"
    IFS=, read -r r2 g2 b2 <<<"$b"
    local d
    for d in $((r1 - r2)) $((g1 - g2)) $((b1 - b2)); do
        ((d > 40 || d < -40)) && return 1
    done
    return 0
}
click() {  # click X Y (game-area pixels)
    xdotool mousemove --window "$id" "$1" "$2"
    sleep 0.05
    xdotool click 1
}

cd "$data"
APPDATA="$appdata" "$program" fullscreen=false screen=game.vn.screen.Play profile=player debug=true \
    log.to.file=true >"$out" 2>&1 &
app=$!
kq_pids+=($app)

id=$(kq_wait_window vantrel2 30) || fail "no window appeared"
read -r _ _ w h < <(kq_window_geometry "$id")
[[ "$w" == 1024 && "$h" == 768 ]] || fail "window is ${w}x${h}, not the packaged 1024x768"
# Where the game area's (0, 0) is on the display: where the pointer lands for it.
xdotool mousemove --window "$id" 0 0
eval "$(xdotool getmouselocation --shell)"
win_x=$X win_y=$Y

# The level: its services come first in the log.
declare -A service=()
for ((i = 0; i < 100; i++)); do
    grep -q "clickable service line " "$log" 2>/dev/null && break
    sleep 0.1
done
while read -r _ _ _ _ _ _ name x y; do
    service[$name]="$x $y"
done < <(grep -F "clickable service " "$log")
[[ -n "${service[line]:-}" && -n "${service[cashdesk]:-}" ]] || fail "the level did not report its services"
shot 1-level
# The floor of level 1 (the beach): sea around the club, the HUD band on top.
sea=$(pixel 1-level 20 400)
near "$sea" "51,190,200" || fail "level screenshot: no sea at (20, 400) but $sea"
colours=$(kq_distinct_colours "$shots/1-level.png")
((colours >= 50)) || fail "level screenshot shows $colours colours"

# Playing: follow the log and click what it reports, until the level ends. A client whose
# balloon stays (its service was full) is clicked again a second later, as a player would.
declare -A pending=() clicked=()
serve() {  # serve SERIAL: click its balloon, then the service it wishes
    local will x y target
    read -r will x y <<<"${pending[$1]}"
    click "$x" "$y"
    balloons=$((balloons + 1))
    if [[ "$will" != pay ]]; then
        target=${service[$will]:-}
        [[ -n "$target" ]] || fail "a client wishes $will, which the level did not report"
        sleep 0.05
        # shellcheck disable=SC2086
        click $target
        services=$((services + 1))
    fi
    clicked[$1]=$SECONDS
}
read_from=1
balloons=0 services=0 bills=0
ended=""
t=0
while [[ -z "$ended" ]] && ((t++ < 3000)); do
    mapfile -t lines < <(tail -n +"$read_from" "$log")
    read_from=$((read_from + ${#lines[@]}))
    for line in "${lines[@]}"; do
        case "$line" in
        *"Scene : clickable balloon "*" none")
            read -r _ _ _ _ _ _ serial _ <<<"$line"
            unset "pending[$serial]" "clicked[$serial]"
            ;;
        *"Scene : clickable balloon "*)
            read -r _ _ _ _ _ _ serial rest <<<"$line"
            pending[$serial]=$rest
            serve "$serial"
            ;;
        *"Scene : clickable bill "*)
            read -r _ _ _ _ _ _ _ x y <<<"$line"
            click "$x" "$y"
            bills=$((bills + 1))
            ;;
        *"Play : level 1 ended: "*)
            ended=$line
            ;;
        esac
    done
    if [[ -z "$ended" ]]; then
        for serial in "${!pending[@]}"; do
            ((SECONDS - ${clicked[$serial]:-0} >= 1)) && serve "$serial"
        done
    fi
    # A look at the floor once clients are being served.
    if ((services >= 4)) && [[ ! -f "$shots/2-playing.png" ]]; then
        shot 2-playing
    fi
    sleep 0.1
done
[[ -n "$ended" ]] || fail "the level did not end (clicked $balloons balloons, $services services, $bills bills)"
echo "played: $balloons balloons, $services services, $bills bills; $ended"
((services > 0)) || fail "no client was sent to a service"
grade=${ended##*grade }
grade=${grade%%,*}
score=${ended##*score }
# Each client the player served wished to pay afterwards.
paid=$(grep -c "Scene : clickable balloon [0-9]* pay " "$log" || true)
((paid >= 3)) || fail "only $paid clients were served and came to pay"

# The results screen: it covers the floor (looked for each half second, up to 15 s, as it
# slides in after the level's last frame).
for ((i = 0; i < 30; i++)); do
    sleep 0.5
    shot 3-results
    changed=$(compare -metric AE "$shots/1-level.png" "$shots/3-results.png" null: 2>&1 || true)
    ((${changed%% *} > 100000)) && break
done
((${changed%% *} > 100000)) || fail "the results screen does not show (only $changed pixels changed)"

# Out as a person closes the window.
wmctrl -i -c "$id"
kq_wait_exit "$app" 30 || fail "the program did not end after its window was closed"
wait "$app" || fail "the program ended with status $?"
cp "$log" "$shots/log.txt"

# The profile on disk holds the level's grade and score.
profile=$(find "$user/profile" -maxdepth 1 -type f ! -name '*.tmp' | head -n1)
[[ -n "$profile" ]] || fail "no profile file in $user/profile"
cp "$profile" "$shots/profile.txt"
grep -qx "map.level1.last=$score" "$profile" || fail "the profile lacks the score map.level1.last=$score"
# A grade is booked once the level is passed.
if ((grade > 0)); then
    grep -qx "map.levels.level1=$grade" "$profile" || fail "the profile lacks the grade map.levels.level1=$grade"
fi
grep -q "\[E\]" "$log" && fail "the log has errors"
echo "level 1: grade $grade, score $score"
echo "playthrough: 1 passed, 0 failed"
