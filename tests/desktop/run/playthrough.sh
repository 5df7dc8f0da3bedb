#!/usr/bin/env bash
# A playthrough of the shipped program with real input, the way a new player goes: under a
# virtual display with a window manager and a fresh user folder, the program starts at the
# club's main menu as shipped; the new player clicks into the name box of the dialog that
# asks for a name and types it; Play opens the map, whose first-visit hint is clicked away; the level-1 pad starts the
# first night, which is played as a person plays it, by clicks on the window (xdotool): each
# standing client's wish balloon, then the service it wishes; each paying client's balloon;
# each bill. The results' Map button leads back to the map, where level 2 must be open; the
# map's Menu button, the menu's Quit and the confirmation's Yes end the program, which must
# exit with status 0. The profile on disk must then hold the level's grade and score.
# Level 1 has no upgrade shop and no style choice before it, so those screens are not met
# here (the headless screen tests walk them).
#
# Where to click comes from the game itself: in debug mode it writes to the log the places a
# player would click, in game-area pixels: the top screen and its buttons ("clickable screen
# <screen> x y", "clickable button <screen> <name> x y") and, on the club floor, the
# services, balloons and bills ("clickable service|balloon|bill ..."). This script follows
# them. A screenshot of each step is checked for the screen it should show and kept.
# Every wait is bounded and fails with the log's tail.
# Arguments: the program, the data folder to run in, the folder for the screenshots.
set -euo pipefail
program=$1
data=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
name=Tester

rm -rf "$shots"
mkdir -p "$shots"
kq_xvfb_start 1280x1024x24
kq_user_folder

# How many pixels differ between two screenshots, in the crop GEOMETRY when given.
changed() {  # changed A B [GEOMETRY]
    local a="$shots/$1.png" b="$shots/$2.png"
    if [[ -n "${3:-}" ]]; then
        convert "$a" -crop "$3" +repage "$kq_tmp/a.png"
        convert "$b" -crop "$3" +repage "$kq_tmp/b.png"
        a="$kq_tmp/a.png" b="$kq_tmp/b.png"
    fi
    local n
    n=$(compare -metric AE -fuzz 10% "$a" "$b" null: 2>&1 || true)
    echo "${n%% *}"
}
# A square crop of SIZE pixels centred on (X, Y), as an ImageMagick geometry.
around() {  # around X Y SIZE
    local s=$3
    local x=$(($1 - s / 2)) y=$(($2 - s / 2))
    ((x < 0)) && x=0
    ((y < 0)) && y=0
    echo "${s}x${s}+${x}+${y}"
}
# Waits up to SECONDS until SCREEN is the top screen; its point is then in `at`.
await_screen() {  # await_screen SCREEN SECONDS
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        look
        if [[ "$top_screen" == "$1" ]]; then
            at=$top_point
            return 0
        fi
        sleep 0.1
    done
    fail "screen $1 did not come on top within $2 s (the top screen is ${top_screen:-not reported})"
}
# The brightness of a pixel of a screenshot (r + g + b).
brightness() {  # brightness NAME X Y
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    echo $((r + g + b))
}

kq_start "$program" "$data" fullscreen=false debug=true log.to.file=true
kq_game_window 30
read -r _ _ w h < <(kq_window_geometry "$id")
[[ "$w" == 1024 && "$h" == 768 ]] || fail "window is ${w}x${h}, not the packaged 1024x768"

# The main menu asks a new player for a name: the dialog's field takes the typing at once.
reach AddProfile field 30
field=$at
reach AddProfile ok 10
# The field's strip, where the typed name shows.
field_crop="440x40+$((${field% *} - 220))+$((${field#* } - 20))"
shot 1-name-empty
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
# Most players click into the box first: the field stays open for a press on itself.
# shellcheck disable=SC2086
click $field
sleep 0.2
xdotool type --delay 60 "$name"
sleep 0.3
shot 1-name
# Dark letters on the white field.
typed=$(changed 1-name-empty 1-name "$field_crop")
((typed > 150)) || fail "the typed name does not show in the field (only $typed pixels changed)"
set_mark
xdotool key Return

# The menu, the new player's name on it.
reach Menu play 20
play=$at
reach Menu quit 10
shot 2-menu
grep -q "load profile : $name" "$log" || fail "the menu did not open the profile $name"
colours=$(kq_distinct_colours "$shots/2-menu.png")
((colours >= 200)) || fail "menu screenshot shows only $colours colours"
# The dialog dimmed the menu; the menu itself is not dimmed.
((2 * $(brightness 1-name 20 20) < $(brightness 2-menu 20 20))) ||
    fail "name dialog: the menu behind it is not dimmed ($(pixel 1-name 20 20) against $(pixel 2-menu 20 20))"
((${play% *} > 700)) || fail "the play button is at $play, not on the menu's panel"
sand=$(pixel 2-menu 1000 740)
near "$sand" "238,217,176" || fail "menu screenshot: no sand at (1000, 740) but $sand"

# Play: the map, and over it the hint of a first visit.
at=$play
click_at
await_screen TutorialHint 20
hint=$at
sleep 0.6
shot 3-map-hint
# shellcheck disable=SC2086
hint_crop=$(around $hint 200)
# The hint's message panel is where the hint says it is: the menus' cream.
# shellcheck disable=SC2086
cream=$(pixel 3-map-hint $hint)
near "$cream" "245,235,211" || fail "map hint screenshot: no message panel at $hint but $cream"
click_at
reach Map level.1 20
level1=$at
shot 4-map
sea=$(pixel 4-map 1000 740)
near "$sea" "32,161,177" || fail "map screenshot: no sea at (1000, 740) but $sea"
away=$(changed 3-map-hint 4-map "$hint_crop")
((away > 2000)) || fail "the map's hint did not go away ($away pixels changed where it was)"
colours=$(kq_distinct_colours "$shots/4-map.png")
((colours >= 200)) || fail "map screenshot shows only $colours colours"
look Map level.2
[[ -z "$button_point" ]] || fail "level 2 is open on a new player's map"

# The first night.
at=$level1
click_at
read_from=$mark
declare -A service=()
for ((i = 0; i < 200; i++)); do
    tail -n +"$read_from" "$log" | grep -q "clickable service line " && break
    sleep 0.1
done
while read -r line; do
    read -r sname x y <<<"${line##*clickable service }"
    service[$sname]="$x $y"
done < <(tail -n +"$read_from" "$log" | grep -F "clickable service ")
[[ -n "${service[line]:-}" && -n "${service[cashdesk]:-}" ]] || fail "the level did not report its services"
shot 5-level
# The floor of level 1 (the beach): sea around the club, the HUD band on top.
sea=$(pixel 5-level 20 400)
near "$sea" "51,190,200" || fail "level screenshot: no sea at (20, 400) but $sea"
colours=$(kq_distinct_colours "$shots/5-level.png")
((colours >= 50)) || fail "level screenshot shows $colours colours"

# Playing: follow the log and click what it reports, until the level ends. A client whose
# balloon stays (its service was full, or a hint took the click) is clicked again a second
# later, as a player would.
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
balloons=0 services=0 bills=0
ended=""
t=0
while [[ -z "$ended" ]] && ((t++ < 3000)); do
    mapfile -t lines < <(tail -n +"$read_from" "$log")
    read_from=$((read_from + ${#lines[@]}))
    for line in "${lines[@]}"; do
        case "$line" in
        *"Scene : clickable balloon "*" none")
            read -r serial _ <<<"${line##*clickable balloon }"
            unset "pending[$serial]" "clicked[$serial]"
            ;;
        *"Scene : clickable balloon "*)
            read -r serial rest <<<"${line##*clickable balloon }"
            pending[$serial]=$rest
            serve "$serial"
            ;;
        *"Scene : clickable bill "*" none") ;;
        *"Scene : clickable bill "*)
            kq_click_bill "$line"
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
    if ((services >= 4)) && [[ ! -f "$shots/6-playing.png" ]]; then
        shot 6-playing
    fi
    sleep 0.1
done
[[ -n "$ended" ]] || fail "the level did not end (clicked $balloons balloons, $services services, $bills bills)"
echo "played: $balloons balloons, $services services, $bills bills; $ended"
((services > 0)) || fail "no client was sent to a service"
[[ -f "$shots/6-playing.png" ]] || fail "fewer than 4 clients were sent to services"
playing=$(changed 5-level 6-playing)
((playing > 2000)) || fail "the floor did not change while playing ($playing pixels)"
grade=${ended##*grade }
grade=${grade%%,*}
score=${ended##*score }
# Each client the player served wished to pay afterwards.
paid=$(grep -c "Scene : clickable balloon [0-9]* pay " "$log" || true)
((paid >= 3)) || fail "only $paid clients were served and came to pay"

# The results, once they rest (a trophy's hint over them is clicked away first): what the
# screens reported since the level's end.
mark=$(grep -n "Play : level 1 ended: " "$log" | tail -n1 | cut -d: -f1)
reach Finish finish.map 30
to_map=$at
results=$top_point
sleep 0.3
shot 7-results
covered=$(changed 5-level 7-results)
((covered > 100000)) || fail "the results screen does not show (only $covered pixels changed)"
# The results' panel, cream, in the middle of what the results show.
# shellcheck disable=SC2086
panel=$(pixel 7-results $results)
near "$panel" "245,235,211" || fail "results screenshot: no panel at $results but $panel"

# Back to the map, where level 2 is open now.
at=$to_map
click_at
reach Map level.1 30
reach Map level.2 10
level2=$at
reach Map map.menu 5
menu=$at
shot 8-map-after
near "$(pixel 8-map-after 1000 740)" "32,161,177" || fail "map screenshot after the level: no sea at (1000, 740)"
# shellcheck disable=SC2086
pad=$(changed 4-map 8-map-after "$(around $level2 60)")
((pad > 300)) || fail "level 2's pad looks as it did before the level ($pad pixels changed)"

# Out: the map's Menu button, the menu's Quit, and Yes to the question.
at=$menu
click_at
reach Menu quit 20
click_at
reach Confirmation yes 20
yes=$at
reach Confirmation no 5
shot 9-exit-confirmation
((2 * $(brightness 9-exit-confirmation 20 20) < $(brightness 2-menu 20 20))) ||
    fail "exit confirmation: the menu behind it is not dimmed ($(pixel 9-exit-confirmation 20 20))"
asked=$(changed 2-menu 9-exit-confirmation "400x200+312+284")
((asked > 20000)) || fail "the exit confirmation does not show ($asked pixels changed)"
at=$yes
click_at
kq_wait_exit "$app" 30 || fail "the program did not end after the exit was confirmed"
status=0
wait "$app" || status=$?
((status == 0)) || fail "the program ended with status $status"
cp "$log" "$shots/log.txt"

# The profile on disk holds the level's grade and score.
profile=$(kq_profile_file "$name")
[[ -f "$profile" ]] || profile=""
[[ -n "$profile" ]] || fail "no profile file of $name in $user/profile ($(ls "$user/profile" 2>&1))"
cp "$profile" "$shots/profile.txt"
grep -qx "map.level1.last=$score" "$profile" || fail "the profile lacks the score map.level1.last=$score"
# A grade is booked once the level is passed.
if ((grade > 0)); then
    grep -qx "map.levels.level1=$grade" "$profile" || fail "the profile lacks the grade map.levels.level1=$grade"
fi
grep -q "\[E\]" "$log" && fail "the log has errors"
echo "level 1: grade $grade, score $score; $hints hints clicked away"
echo "playthrough: 1 passed, 0 failed"
