# A night served by real clicks, as a player serves it, from the floor's "clickable ..." lines of
# debug mode. Source after xvfb.sh, with the program started:
#   kq_start_night LEVEL [SHOT]   from the main menu: its Play, the map's pad of LEVEL and, when
#                              the music style's choice comes first, its Play (SHOT.png of the
#                              choice when given); hints clicked away on the way; the night's
#                              services then in `service`
# and with the night begun:
#   kq_night_services          the services' points, from the log since `mark`, into `service`
#   kq_serve_night LEVEL LIMIT SHOT   plays from the log since `mark` until LEVEL ends (LIMIT 0)
#                              or for LIMIT seconds; SHOT-playing.png once six guests were sent
#                              and, after a limit, SHOT.png
# A guest in the queue: its balloon, then the service it wishes. A guest at the rental: the
# wished item in the rental's pane, then its balloon. A guest at the bar who wishes a cocktail:
# the cocktail in the bar's mixer, then its balloon once the drink is mixed. A paying guest's
# balloon; every bill; hints clicked away. A click the game did not take (a busy frame, a hint
# over the floor) is made again. Counted: balloons services bills items drinks cocktails
# rentals; `ended` the level's end line (empty after a limit). With KQ_HINT_SHOTS=PREFIX each
# hint met in play is kept as PREFIX-hint<n>.png before it is clicked away.

# Hints over the top screen clicked away until none is left (a click before a hint comes to
# rest does not close it).
kq_clear_hints() {
    local i
    for ((i = 0; i < 20; i++)); do
        look
        case "$top_screen" in
        TutorialHint | TrophyHint)
            sleep 0.7
            # shellcheck disable=SC2086
            click $top_point
            ;;
        *) return 0 ;;
        esac
    done
}
kq_start_night() {  # kq_start_night LEVEL [SHOT]
    local i started=""
    reach Menu play 30
    click_at
    sleep 1
    kq_clear_hints
    reach Map "level.$1" 30
    click_at
    for ((i = 0; i < 300; i++)); do
        look StyleSelect style.play
        if [[ "$top_screen" == StyleSelect && -n "$button_point" ]]; then
            [[ -n "${2:-}" ]] && { sleep 1; shot "$2"; }
            at=$button_point
            click_at
        fi
        grep -q "clickable service line " <(tail -n +"$mark" "$log") && { started=1; break; }
        away_hint
        sleep 0.1
    done
    [[ -n "$started" ]] || fail "level $1 did not start"
    kq_night_services
}

declare -A service=()
kq_night_services() {
    local line sname x y
    service=()
    while IFS= read -r line; do
        read -r sname x y <<<"${line##*clickable service }"
        [[ -n "${service[$sname]:-}" ]] || service[$sname]="$x $y"
    done < <(tail -n +"$mark" "$log" | grep -F "clickable service ")
    return 0
}

# Balloons come with what their guest needs clicked first (the same frame's lines): `item` the
# rental's item to pick, `drink` the cocktail's state at the bar (its row "x y" in the mixer,
# "mixing", "ready"). The mixer makes one drink at a time, for `mixed_for`. `focus` is the guest
# the game last said picked, `focus_said` counts its lines.
declare -A pending=() clicked=() item=() drink=()
balloons=0 services=0 bills=0 items=0 drinks=0 cocktails=0 rentals=0 wrong_picks=0
mixed_for="" ended="" focus=none focus_said=0 night_read=1 night_level=0 hint_shots=0
night_fresh=()
# The log's lines since the last read, into the state above; new wishes into `night_fresh`.
kq_night_read() {
    local line serial rest x y
    local -a lines
    mapfile -t lines < <(tail -n +"$night_read" "$log")
    night_read=$((night_read + ${#lines[@]}))
    for line in "${lines[@]}"; do
        case "$line" in
        *"clickable screen TutorialHint "* | *"clickable screen TrophyHint "*)
            read -r _ x y <<<"${line##*clickable screen }"
            sleep 0.3
            # KQ_HINT_SHOTS=PREFIX keeps each hint met in play as PREFIX-hint<n>.png.
            if [[ -n "${KQ_HINT_SHOTS:-}" ]]; then
                hint_shots=$((hint_shots + 1))
                sleep 0.5
                shot "$KQ_HINT_SHOTS-hint$hint_shots"
            fi
            click "$x" "$y"
            ;;
        *"Scene : clickable balloon "*" none")
            read -r serial _ <<<"${line##*clickable balloon }"
            unset "pending[$serial]" "clicked[$serial]" "item[$serial]" "drink[$serial]"
            ;;
        *"Scene : clickable balloon "*)
            # A balloon that only moved (the queue steps on) keeps its guest's wish.
            read -r serial rest <<<"${line##*clickable balloon }"
            [[ "${pending[$serial]:-}" == "${rest%% *}"* ]] || night_fresh+=("$serial")
            pending[$serial]=$rest
            ;;
        *"Scene : clickable focus "*)
            focus=${line##*clickable focus }
            focus_said=$((focus_said + 1))
            ;;
        *"Scene : clickable item "*" none")
            read -r serial _ <<<"${line##*clickable item }"
            unset "item[$serial]"
            ;;
        *"Scene : clickable item "*)
            read -r serial x y <<<"${line##*clickable item }"
            item[$serial]="$x $y"
            night_fresh+=("$serial")
            ;;
        *"Scene : clickable drink "*" none")
            read -r serial _ <<<"${line##*clickable drink }"
            unset "drink[$serial]"
            ;;
        *"Scene : clickable drink "*)
            read -r serial rest <<<"${line##*clickable drink }"
            drink[$serial]=$rest
            night_fresh+=("$serial")
            ;;
        *"Scene : clickable bill "*" none") ;;
        *"Scene : clickable bill "*)
            kq_click_bill "$line"
            ;;
        *"Play : level $night_level ended: "*)
            ended=$line
            ;;
        esac
    done
    return 0
}
# The guest in the queue clicked, then the service it wishes once the game says that guest was
# picked: the balloon's place was read a moment ago, and a guest walking by or stepping up the
# queue into it takes the click. Another guest picked is sent where that one wishes.
kq_pick_and_send() {  # kq_pick_and_send SERIAL
    local said=$focus_said will x y i
    read -r will x y <<<"${pending[$1]}"
    click "$x" "$y"
    balloons=$((balloons + 1))
    [[ "$will" == pay ]] && return 0
    for ((i = 0; i < 40 && focus_said == said; i++)); do
        sleep 0.025
        kq_night_read
    done
    [[ "$focus" == "$1" ]] || wrong_picks=$((wrong_picks + 1))
    [[ "$focus" != none && -n "${pending[$focus]:-}" ]] || return 0
    read -r will _ <<<"${pending[$focus]}"
    [[ "$will" != pay && -n "${service[$will]:-}" ]] || return 0
    # shellcheck disable=SC2086
    click ${service[$will]}
    services=$((services + 1))
}
kq_serve_balloon() {  # kq_serve_balloon SERIAL: the click its guest waits for
    local will x y
    read -r will x y <<<"${pending[$1]}"
    clicked[$1]=$SECONDS
    case "${drink[$1]:-}" in
    ready)
        # The drink goes to the guest it was mixed for (the others wish other drinks), or to
        # any once that guest is gone.
        if [[ -z "$mixed_for" || "$mixed_for" == "$1" || -z "${drink[$mixed_for]:-}" ]]; then
            click "$x" "$y"
            cocktails=$((cocktails + 1))
            balloons=$((balloons + 1))
        fi
        ;;
    mixing) ;;
    ?*)
        # One drink at a time: another guest's drink in the mixer is finished and served first
        # (a pick would throw a ready drink away).
        if [[ -z "$mixed_for" || "$mixed_for" == "$1" || -z "${drink[$mixed_for]:-}" ]]; then
            # shellcheck disable=SC2086
            click ${drink[$1]}
            mixed_for=$1
            drinks=$((drinks + 1))
        fi
        ;;
    *)
        if [[ -n "${item[$1]:-}" ]]; then
            # shellcheck disable=SC2086
            click ${item[$1]}
            items=$((items + 1))
            unset "item[$1]"
            sleep 0.15
            click "$x" "$y"
            rentals=$((rentals + 1))
            balloons=$((balloons + 1))
        else
            kq_pick_and_send "$1"
        fi
        ;;
    esac
}

# Called after each look at the log, when defined: the caller's screenshots.
kq_serve_night() {  # kq_serve_night LEVEL LIMIT SHOT
    if [[ -n "${KQ_PACE_MS:-}" ]]; then
        kq_paced_night "$@"
        return
    fi
    local limit=$2 prefix=$3 started=$SECONDS t=0 serial
    # Serials count the guests of one run of the program.
    pending=() clicked=() item=() drink=() mixed_for="" ended="" focus=none night_fresh=()
    balloons=0 services=0 bills=0 items=0 drinks=0 cocktails=0 rentals=0 wrong_picks=0
    night_level=$1 night_read=$mark
    while [[ -z "$ended" ]] && ((t++ < 3000)); do
        ((limit > 0 && SECONDS - started >= limit)) && break
        kq_night_read
        [[ -n "$ended" ]] && break
        local -a todo=("${night_fresh[@]}")
        night_fresh=()
        # Each guest's state as the log says it now: the clicks before took time.
        for serial in "${todo[@]}"; do
            [[ -n "$ended" ]] && break
            kq_night_read
            [[ -n "${pending[$serial]:-}" ]] && kq_serve_balloon "$serial"
        done
        # A guest left waiting (its service was full, a hint or a busy frame took the click)
        # is clicked again.
        for serial in "${!pending[@]}"; do
            [[ -n "$ended" ]] && break
            kq_night_read
            [[ -n "${pending[$serial]:-}" ]] && ((SECONDS - ${clicked[$serial]:-0} >= 2)) && kq_serve_balloon "$serial"
        done
        if [[ -n "$prefix" ]] && ((services >= 6)) && [[ ! -f "$shots/$prefix-playing.png" ]]; then
            shot "$prefix-playing"
        fi
        declare -F kq_night_step >/dev/null && kq_night_step
        sleep 0.1
    done
    if [[ -z "$ended" ]]; then
        ((limit > 0)) || fail "level $night_level did not end (clicked $balloons balloons, $services services, $items items, $drinks drinks, $bills bills)"
        [[ -n "$prefix" ]] && shot "$prefix"
    fi
    return 0
}
source "${BASH_SOURCE[0]%/*}/paced.sh"
