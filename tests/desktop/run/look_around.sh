#!/usr/bin/env bash
# Screenshots of every screen of the shipped program, in each language, for a person to look at
# as a player would: the main menu, the new-player dialog, the player list, the options, every
# page of the rules, the trophies (none won and a few won), the map (a new and a late player),
# the shop (one offer and several), a night's start, a night in play with its hints, the pause, the results
# (failed and won), the end-of-game picture, and nights 1, 3, 10, 20, 47 and 55 (or those of
# KQ_NIGHTS) a minute into play with guests queueing (20 with the tips boy). Each screen is reached by real clicks from
# the "clickable ..." lines of debug mode, most from prepared profiles; the screenshots go to
# SHOTS/<language>-<name>.png. Besides a log without errors it checks little: what the
# pictures show is for the eye.
# Arguments: the program, the data folder, the folder for the screenshots, then optionally the
# languages (default "en ru") and the parts to take (default all: front fail win late shop
# nights end).
set -euo pipefail
program=$1
data=$2
shots=$3
languages=${4:-en ru}
parts=${5:-front fail win late shop nights end}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/serve.sh"
name=Tester

rm -rf "$shots"
mkdir -p "$shots"
kq_xvfb_start 1280x1024x24
kq_user_folder
lang=en

# The program started afresh in the user folder (as it was left or prepared), in `lang`.
begin() {
    kq_start "$program" "$data" fullscreen=false debug=true log.to.file=true "locales=$lang"
    mark=1
    kq_game_window 30
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id" 2>/dev/null || true
}
# The window closed, the program ended, its log kept beside the screenshots as LOGNAME.
finish() {  # finish LOGNAME
    wmctrl -i -c "$id"
    kq_wait_exit "$app" 30 || fail "the program did not end after its window was closed"
    wait "$app" || true
    cp "$log" "$shots/$lang-$1.log"
    grep -q "\[E\]" "$log" && fail "the log of $1 has errors"
    return 0
}
fresh() { rm -rf "$appdata"; }
snap() {  # snap NAME [SECONDS to let it settle]
    sleep "${2:-0.8}"
    shot "$lang-$1"
}
go() {  # go SCREEN BUTTON [SECONDS]: clicks BUTTON once it is clickable on SCREEN
    reach "$1" "$2" "${3:-30}"
    click_at
}
# The top screen is SCREEN (a hint over it is clicked away on the way).
await_top() {  # await_top SCREEN SECONDS
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        look
        [[ "$top_screen" == "$1" ]] && { at=$top_point; return 0; }
        away_hint
        sleep 0.1
    done
    fail "screen $1 did not come on top within $2 s (the top is ${top_screen:-not reported})"
}
# The profile of a player who won the nights before LEVEL, owns what they offered and has
# been through the shop of LEVEL; the properties of stdin added or put in place.
prepared() {  # prepared LEVEL
    fresh
    {
        kq_nights_won "$data" "$1"
        echo "upgradesapply.level=$1"
        cat
    } | awk -F= '!($1 in at) { keys[++n] = $1 } { at[$1] = $0 } END { for (i = 1; i <= n; i++) print at[keys[i]] }' |
        kq_write_profile "$name"
}

part_front() {
    fresh
    begin
    reach AddProfile ok 30
    snap new-player
    xdotool type --delay 40 "$name"
    set_mark
    xdotool key Return
    reach Menu play 20
    snap menu
    go Menu options
    reach Options options.ok 20
    snap options
    click_at
    go Menu profile
    reach Profile back 20
    snap players-one
    # A second player: the list's next free place.
    go Profile newprofile.2
    reach AddProfile ok 20
    snap players-new
    xdotool type --delay 40 "Ann"
    set_mark
    xdotool key Return
    reach Profile back 20
    snap players-two
    click_at
    go Menu howtoplay
    # The rules' pages go round: the right arrow, a page at a time.
    reach Howtoplay right_button 20
    local page right=$at
    for ((page = 1; page <= 6; page++)); do
        snap "rules-$page" 0.8
        # shellcheck disable=SC2086
        click $right
    done
    go Howtoplay back
    go Menu awards
    reach Awards back 20
    snap awards-none 1
    click_at
    go Menu credits
    reach Credits back 20
    snap credits
    click_at
    go Menu quit
    reach Confirmation no 20
    snap quit-question
    click_at
    # The map of a new player, and its hint.
    go Menu play
    await_top TutorialHint 20
    snap map-hint 0.8
    click_at
    reach Map level.1 20
    snap map-new
    finish front
}

# Night 1 from the map, unserved: its start, a hint, the floor, the pause, and the failed
# results once the night is over.
part_fail() {
    prepared 1 </dev/null
    begin
    go Menu play
    reach Map level.1 20
    go Map level.1
    snap night-start 0.3
    await_top TutorialHint 20
    snap night-hint 0.8
    local i
    # The night's hints, clicked away as they come, for a while.
    for ((i = 0; i < 60; i++)); do
        look
        away_hint
        sleep 0.1
    done
    snap night-unserved 0.2
    go Play pause 20
    reach Pause pause.resume 20
    snap pause
    click_at
    set_mark
    # A failed night offers the menu and the map.
    reach Finish finish.map 200
    snap results-failed 1.5
    click_at
    finish fail
}

# Night 1 from the map, served: the results of a won night.
part_win() {
    prepared 1 </dev/null
    begin
    kq_start_night 1
    # The hints of the first night as they come (the payment's over the floor among them).
    KQ_HINT_SHOTS="$lang-night1" kq_serve_night 1 0 "$lang-night1-served"
    mark=$(grep -n "Play : level 1 ended: " "$log" | tail -n1 | cut -d: -f1)
    reach Finish finish.map 30
    snap results-won 1.5
    finish win
}

# A late player: trophies won, the map far on, the shop of several offers.
part_late() {
    prepared 31 <<'EOF'
stats.awd.11=1.0
stats.awd.13=1.0
stats.awd.21=1.0
stats.awd.31=1.0
stats.awd.42=1.0
stats.obtained_trophies=5.0
map.levels.level3=2
map.levels.level4=3
map.levels.level12=2
EOF
    begin
    go Menu awards
    reach Awards back 20
    snap awards-some 1.5
    click_at
    go Menu play
    reach Map level.31 20
    snap map-late 1
    finish late
}

# The shop before night LEVEL of the profile on stdin, shot as NAME.
shop_shot() {  # shop_shot LEVEL NAME
    prepared "$1"
    begin
    go Menu play
    go Map "level.$1"
    reach Upgrade upgrades.play 20
    snap "$2" 1
    finish "$2"
}

# The shop: one offer, then several (offers of nights whose shop was left).
part_shop() {
    shop_shot 10 shop-one <<'EOF'
upgradesapply.level=9
stats_upgrade.xobject=2.0
EOF
    shop_shot 24 shop-several <<'EOF'
upgradesapply.level=23
stats_upgrade.bar=5.0
stats_upgrade.ahockey=3.0
stats_upgrade.rent=3.0
upgrades.bar=3
upgrades.ahockey=2
upgrades.rent=2
EOF
}

# The nights a minute into play, guests queueing and served; 20 with the tips boy.
part_nights() {
    local n
    for n in ${KQ_NIGHTS:-1 3 10 20 47 55}; do
        {
            ((n == 20)) && echo "tipsboy.=true"
            # The mountain and the ship open for gold on night 46 and the ship's three aims.
            if ((n > 46)); then
                printf '%s\n' map.levels.level46=3 stats.clients_served=900.0 stats.total-score=30000.0 stats.gold_medals=10.0
            fi
            true
        } | prepared "$n"
        begin
        kq_start_night "$n" "$lang-night$n-style"
        kq_serve_night "$n" 60 "$lang-night$n"
        finish "night$n"
    done
}

# The end-of-game picture, over the map of a player who has done the nights.
part_end() {
    prepared 47 <<<"stats.levels_done=46.0"
    begin
    go Menu play
    await_top FinishGame 30
    snap end-picture 1.5
    finish end
}

for lang in $languages; do
    for part in $parts; do
        echo "$lang: $part"
        "part_$part"
    done
done
echo "look-around: screenshots in $shots"
