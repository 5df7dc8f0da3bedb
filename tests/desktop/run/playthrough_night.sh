#!/usr/bin/env bash
# A later night of the shipped program played with real input, from a prepared profile: under a
# virtual display with a window manager, a user folder holds a player who has won the first nine
# nights and owns what they offered. The menu's Play opens the map, the level-10 pad (and the
# music style's Play, when the style choice comes first) starts the night, which holds the
# bar's cocktails and the rental: it is played by clicks on the window (xdotool) as a person
# plays it (serve.sh). A guest in the queue: its balloon, then the service it wishes once the
# game says that guest was picked (a guest walking by takes a click meant for another). A guest at the
# rental: the wished item in the rental's pane, then its balloon. A guest at the bar who
# wishes a cocktail: the cocktail in the bar's mixer, then its balloon once the drink is mixed.
# A paying guest's balloon; every bill. A click the game did not take (a busy frame, a hint
# over the floor) is made again. At least one rental and one cocktail must be served, as the
# game counts them in the profile.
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
source "$here/serve.sh"
name=Tester
level=10

rm -rf "$shots"
mkdir -p "$shots"
kq_xvfb_start 1280x1024x24
kq_user_folder
# The prepared profile: nine nights won, the club as the shop left it after each (every offer
# of levels 1 to 9 taken), level 10 open.
kq_nights_won "$data" "$level" | kq_write_profile "$name"

kq_start "$program" "$data" fullscreen=false debug=true log.to.file=true
kq_game_window 30
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id" || true

# The menu of the prepared player, then the map with level 10 open and the night (the music
# style's Play on the way when the style choice comes first).
reach Menu play 30
grep -q "load profile : $name" "$log" || fail "the menu did not open the prepared profile $name"
kq_start_night "$level"
kq_night_step() {
    if ((drinks > 0)) && [[ ! -f "$shots/1-mixing.png" ]]; then
        shot 1-mixing
    fi
    if ((services >= 6)) && [[ ! -f "$shots/2-playing.png" ]]; then
        shot 2-playing
    fi
}
kq_serve_night "$level" 0 ""
[[ -n "$ended" ]] || fail "the night did not end (clicked $balloons balloons, $services services, $items items, $drinks drinks, $bills bills)"
echo "played: $balloons balloons, $services services ($wrong_picks clicks picked another guest), $rentals rentals, $cocktails cocktails, $bills bills; $ended"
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
# The offers stand in the middle of the shop's panel (one alone is centred, two stand either
# side of the middle with their pictures in the crop): pictures of many colours, not an empty
# panel.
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
profile=$(kq_profile_file "$name")
cp "$profile" "$shots/profile.txt"
grep -q "^map.level$level.last=" "$profile" || fail "the profile lacks the night's score"
# What the night's guests got, as the game counted it.
got() { sed -n "s/^stats\.$1=\([0-9]*\).*/\1/p" "$profile"; }
rented=$(got items_rented) served=$(got cocktails_served) wished=$(grep -c "Scene : clickable drink [0-9]* [0-9]" "$log" || true)
echo "the game counted: ${rented:-no} items rented, ${served:-no} cocktails served ($wished cocktail wishes reported, $drinks mixed)"
((${rented:-0} > 0)) || fail "no rental was served ($items items picked)"
# Every guest sent went where it wished (a click meant for one guest and taken by another sends
# that one where it wishes).
wrong=$(sed -n 's/^client\.service_wrong=\([0-9]*\).*/\1/p' "$profile")
((${wrong:-0} == 0)) || fail "$wrong guests were sent to a service they did not wish"
((${served:-0} > 0)) || fail "no cocktail was served ($wished cocktail wishes reported, $drinks mixed)"
grep -q "\[E\]" "$log" && fail "the log has errors"
echo "playthrough: level $level (the bar's cocktails and the rental) passed: $rented rentals, $served cocktails"
