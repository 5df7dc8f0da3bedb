#!/usr/bin/env bash
# A later night of the shipped program played with real input, from a prepared profile: under a
# virtual display with a window manager, a user folder holds a player who has won the first nine
# nights and owns what they offered. The menu's Play opens the map, the level-10 pad (and the
# music style's Play, when the style choice comes first) starts the night, which holds the
# bar's cocktails and the rental: it is played by clicks on the window (xdotool) as a person
# plays it. A guest in the queue: its balloon, then the service it wishes. A guest at the
# rental: the wished item in the rental's pane, then its balloon. A guest at the bar who
# wishes a cocktail: the cocktail in the bar's mixer, then its balloon once the drink is mixed.
# A paying guest's balloon; every bill. At least one rental must be served, and a cocktail
# whenever a guest wishes one (only some visits to the bar end in such a wish).
# The results' OK leads to the upgrade shop, whose offer must show, and its Play on; the
# window is then closed and the program must end with status 0, the profile holding the night.
# Screenshots of each step are checked for what they should show (the mixer's cocktails on the
# floor, the results' panel, the shop's offer) and kept.
#
# Where to click comes from the game itself (debug mode): "clickable screen|button ..." for the
# screens and "clickable service|balloon|bill|item|drink ..." on the floor.
# Arguments: the program, the data folder to run in, the folder for the screenshots.
set -euo pipefail
program=$1
data=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
name=Tester
level=10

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

# The prepared profile: nine nights won, the club as the shop left it after each (every offer
# of levels 1 to 9 taken), level 10 open. Files of properties text ending in "#END".
hex=$(printf '%s' "$name" | od -An -tx1 | tr -d ' \n')
mkdir -p "$user/profile"
{
    echo "#USER CONFIG"
    echo "map.levels.opened=$level"
    echo "play.level=$level"
    for ((n = 1; n < level; n++)); do echo "map.levels.level$n=1"; done
    # The offers of the nights before, each kind at the highest level offered.
    for ((n = 1; n < level; n++)); do
        grep -o '<param[^>]* upgrades="[^"]*"' "$data/screen/game/level.$n.xml" | sed 's/.* upgrades="\([^"]*\)"/\1/' | tr ' ' '\n'
    done | awk -F: 'NF == 2 { if (!($1 in top) || $2 > top[$1]) top[$1] = $2 } END { for (k in top) print "upgrades." k "=" top[k] }' | sort
    echo "#END"
} >"$user/profile/$hex"
printf '#USER CONFIG\nprofile=%s\nfullscreen=false\n#END\n' "$name" >"$user/config.ini"

win_x=0 win_y=0
shot() {  # shot NAME: the game area now, as NAME.png
    local full="$kq_tmp/full.png"
    kq_screenshot "$full"
    convert "$full" -crop "1024x768+${win_x}+${win_y}" +repage "$shots/$1.png"
}
pixel() {  # pixel NAME X Y: "r,g,b"
    convert "$shots/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
near() {  # near "r,g,b" "r,g,b": within 40 a channel
    local r1 g1 b1 r2 g2 b2 d
    IFS=, read -r r1 g1 b1 <<<"$1"
    IFS=, read -r r2 g2 b2 <<<"$2"
    for d in $((r1 - r2)) $((g1 - g2)) $((b1 - b2)); do
        ((d > 40 || d < -40)) && return 1
    done
    return 0
}
colours_in() {  # colours_in NAME GEOMETRY: distinct colours of a crop
    kq_distinct_colours "$shots/$1.png" "$2"
}
click() {  # click X Y (game-area pixels)
    xdotool mousemove --window "$id" "$1" "$2"
    sleep 0.05
    xdotool click 1
}

mark=1
since_mark() { tail -n +"$mark" "$log" 2>/dev/null | grep -F "clickable " || true; }
set_mark() { mark=$(($(wc -l <"$log") + 1)); }
top_screen="" top_point="" top_line=0 button_point=""
look() {  # look [SCREEN BUTTON]: the top screen reported after the mark, and BUTTON's point
    local want="clickable button ${1:-} ${2:-} " line n=0
    top_screen="" top_point="" top_line=0 button_point=""
    while IFS= read -r line; do
        n=$((n + 1))
        case "$line" in
        *"clickable screen "*)
            read -r top_screen top_point <<<"${line##*clickable screen }"
            top_line=$n
            button_point=""
            ;;
        *"$want"*)
            [[ -n "${2:-}" ]] || continue
            button_point=${line##*"$want"}
            [[ "$button_point" == none ]] && button_point=""
            ;;
        esac
    done < <(since_mark)
    return 0
}
clicked_hint=""
away_hint() {  # a hint on top is clicked away once
    case "$top_screen" in
    TutorialHint | TrophyHint)
        if [[ "$clicked_hint" != "$mark:$top_line" ]]; then
            clicked_hint="$mark:$top_line"
            sleep 0.3
            # shellcheck disable=SC2086
            click $top_point
        fi
        ;;
    esac
    return 0
}
at=""
reach() {  # reach SCREEN BUTTON SECONDS: BUTTON's point in `at`
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        look "$1" "$2"
        if [[ "$top_screen" == "$1" && -n "$button_point" ]]; then
            at=$button_point
            return 0
        fi
        away_hint
        sleep 0.1
    done
    fail "no button $2 on screen $1 within $3 s (the top screen is ${top_screen:-not reported})"
}
click_at() {
    set_mark
    # shellcheck disable=SC2086
    click $at
}

cd "$data"
APPDATA="$appdata" "$program" fullscreen=false debug=true log.to.file=true >"$out" 2>&1 &
app=$!
kq_pids+=($app)
id=$(kq_wait_window vantrel2 30) || fail "no window appeared"
xdotool mousemove --window "$id" 0 0
eval "$(xdotool getmouselocation --shell)"
win_x=$X win_y=$Y
for ((i = 0; i < 100; i++)); do
    [[ -f "$log" ]] && break
    sleep 0.1
done
[[ -f "$log" ]] || fail "the program writes no log at $log"
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id" || true

# The menu of the prepared player, then the map with level 10 open.
reach Menu play 30
grep -q "load profile : $name" "$log" || fail "the menu did not open the prepared profile $name"
click_at
reach Map "level.$level" 30
click_at
# The music style's choice may come before the night.
started=""
for ((i = 0; i < 200; i++)); do
    look StyleSelect style.play
    if [[ "$top_screen" == StyleSelect && -n "$button_point" ]]; then
        at=$button_point
        click_at
    fi
    grep -q "clickable service line " <(tail -n +"$mark" "$log") && { started=1; break; }
    away_hint
    sleep 0.1
done
[[ -n "$started" ]] || fail "level $level did not start"
read_from=$mark
declare -A service=()

# Playing. Balloons come with what their guest needs clicked first (the same frame's lines).
declare -A pending=() clicked=() item=() drink=() ready=()
balloons=0 services=0 bills=0 items=0 drinks=0 cocktails=0 rentals=0
serve_balloon() {  # serve_balloon SERIAL
    local will x y target
    read -r will x y <<<"${pending[$1]}"
    if [[ -n "${item[$1]:-}" ]]; then
        # shellcheck disable=SC2086
        click ${item[$1]}
        items=$((items + 1))
        unset "item[$1]"
        sleep 0.15
        click "$x" "$y"
        rentals=$((rentals + 1))
    elif [[ -n "${ready[$1]:-}" ]]; then
        click "$x" "$y"
        unset "ready[$1]"
        cocktails=$((cocktails + 1))
    elif [[ -n "${drink[$1]:-}" ]]; then
        # shellcheck disable=SC2086
        click ${drink[$1]}
        unset "drink[$1]"
        drinks=$((drinks + 1))
    else
        click "$x" "$y"
        if [[ "$will" != pay && -n "${service[$will]:-}" ]]; then
            sleep 0.05
            # shellcheck disable=SC2086
            click ${service[$will]}
            services=$((services + 1))
        fi
    fi
    balloons=$((balloons + 1))
    clicked[$1]=$SECONDS
}
ended="" t=0
while [[ -z "$ended" ]] && ((t++ < 3000)); do
    mapfile -t lines < <(tail -n +"$read_from" "$log")
    read_from=$((read_from + ${#lines[@]}))
    fresh=()
    for line in "${lines[@]}"; do
        case "$line" in
        *"clickable screen TutorialHint "* | *"clickable screen TrophyHint "*)
            read -r _ x y <<<"${line##*clickable screen }"
            sleep 0.3
            click "$x" "$y"
            ;;
        *"Scene : clickable service "*)
            read -r sname x y <<<"${line##*clickable service }"
            [[ -n "${service[$sname]:-}" ]] || service[$sname]="$x $y"
            ;;
        *"Scene : clickable balloon "*" none")
            read -r serial _ <<<"${line##*clickable balloon }"
            unset "pending[$serial]" "clicked[$serial]" "item[$serial]" "drink[$serial]" "ready[$serial]"
            ;;
        *"Scene : clickable balloon "*)
            # A balloon that only moved (the queue steps on) keeps its guest's wish.
            read -r serial rest <<<"${line##*clickable balloon }"
            [[ "${pending[$serial]:-}" == "${rest%% *}"* ]] || fresh+=("$serial")
            pending[$serial]=$rest
            ;;
        *"Scene : clickable item "*)
            read -r serial x y <<<"${line##*clickable item }"
            item[$serial]="$x $y"
            fresh+=("$serial")
            ;;
        *"Scene : clickable drink "*" ready")
            read -r serial _ <<<"${line##*clickable drink }"
            ready[$serial]=1
            fresh+=("$serial")
            ;;
        *"Scene : clickable drink "*)
            read -r serial x y <<<"${line##*clickable drink }"
            drink[$serial]="$x $y"
            fresh+=("$serial")
            ;;
        *"Scene : clickable bill "*)
            read -r _ x y <<<"${line##*clickable bill }"
            click "$x" "$y"
            bills=$((bills + 1))
            ;;
        *"Play : level $level ended: "*)
            ended=$line
            ;;
        esac
    done
    [[ -n "$ended" ]] && break
    for serial in "${fresh[@]}"; do
        [[ -n "${pending[$serial]:-}" ]] && serve_balloon "$serial"
    done
    # A guest left waiting (its service was full, a hint took the click) is clicked again.
    for serial in "${!pending[@]}"; do
        ((SECONDS - ${clicked[$serial]:-0} >= 2)) && serve_balloon "$serial"
    done
    if ((drinks > 0)) && [[ ! -f "$shots/1-mixing.png" ]]; then
        shot 1-mixing
    fi
    if ((services >= 6)) && [[ ! -f "$shots/2-playing.png" ]]; then
        shot 2-playing
    fi
    sleep 0.1
done
[[ -n "$ended" ]] || fail "the night did not end (clicked $balloons balloons, $services services, $items items, $drinks drinks, $bills bills)"
echo "played: $balloons balloons, $services services, $rentals rentals, $cocktails cocktails, $bills bills; $ended"
((rentals > 0)) || fail "no rental was served ($items items picked)"
# A guest wishes a cocktail on only some of its visits to the bar: when one did, it was served.
if grep -q "Scene : clickable drink " "$log"; then
    ((cocktails > 0)) || fail "a cocktail was wished but none was served ($drinks mixed)"
fi
[[ -f "$shots/2-playing.png" ]] || fail "the night had too few clicks for its screenshots"
# The mixer's four cocktails show on the floor (not four empty slots): a slot holds many
# colours. The mixer is where the log said its pane takes clicks.
look
mixer=$(tail -n +1 "$log" | grep -F "clickable button Play prep-drinks " | tail -n1 | sed 's/.*prep-drinks //')
[[ -n "$mixer" && "$mixer" != none ]] || fail "the bar's mixer was not reported"
read -r mx my <<<"$mixer"
slots=$(colours_in 2-playing "40x200+$((mx - 20))+$((my - 100))")
((slots >= 60)) || fail "the mixer's cocktails do not show ($slots colours where they stand)"
grep -q "\[E\]" "$log" && fail "the log has errors"

# The results of a won night, then the shop through OK.
mark=$(grep -n "Play : level $level ended: " "$log" | tail -n1 | cut -d: -f1)
reach Finish finish.ok 30
results=$top_point
sleep 0.3
shot 3-results
# shellcheck disable=SC2086
near "$(pixel 3-results $results)" "245,235,211" || fail "results screenshot: no panel at $results"
click_at
reach Upgrade upgrades.play 30
take=$at
sleep 0.5
shot 4-shop
# The offer stands in the middle of the shop's panel (one offer is centred): a picture of many
# colours, not an empty panel.
offer_colours=$(colours_in 4-shop "200x200+412+200")
((offer_colours >= 60)) || fail "shop screenshot: the offer's place shows $offer_colours colours"
at=$take
click_at
sleep 1
shot 5-after-shop

wmctrl -i -c "$id"
kq_wait_exit "$app" 30 || fail "the program did not end after its window was closed"
status=0
wait "$app" || status=$?
((status == 0)) || fail "the program ended with status $status"
cp "$log" "$shots/log.txt"
profile="$user/profile/$hex"
cp "$profile" "$shots/profile.txt"
grep -q "^map.level$level.last=" "$profile" || fail "the profile lacks the night's score"
grep -q "\[E\]" "$log" && fail "the log has errors"
echo "playthrough: level $level (the bar's cocktails and the rental) passed: $rentals rentals, $cocktails cocktails"
