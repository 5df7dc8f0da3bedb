# A night played as a person plays it at a given pace (sourced by serve.sh; kq_serve_night
# plays this way when KQ_PACE_MS is set):
#   KQ_PACE_MS   one click on the floor every this many ms at most: each waits until the pace
#                has passed since the previous click (scheduled from that click's time, so the
#                script's own work does not lengthen the pace)
#   KQ_PACE_LOG  where each click is written (default $shots/clicks.tsv), one a line:
#                "MS kind SERIAL X Y" (MS the wall clock; kind balloon, service, item, drink,
#                pay, bill, re-click) and, once the game's answer shows a click was not taken,
#                "MS wasted SERIAL KIND WHY"; also "shown bill", "faded", "idle" (what the
#                player saw while a pace went by without a click) and "places"
# The player clicks what a person clicks, one thing at a time, the most pressing first, and
# only what has shown for the reaction time (half the pace, 0.3 to 1.5 s): a bill (before the
# second of a guest's two clicks when it would fade by the next); a paying guest; a cocktail
# that is ready; the wished item at the rental, then the guest's balloon; the wished cocktail
# in the bar's mixer; a waiting guest's balloon, then (the next click) the service it wishes. It
# sees what a person sees: a service whose places are all taken gets no guest (the places are
# the service's picture's, the guests there those it sent and has not seen leave), a guest the
# game took is not clicked again, a bill that faded is left, a service is not clicked where a
# done guest's balloon covers its point (that click is the balloon's). It makes no slips, gives
# no presents (the log says where they are, not when the cashier can take one) and uses no swap.
# Counted as in quick play (balloons services bills items drinks cocktails rentals
# wrong_picks), and `wasted`, `refused` (a full service clicked) and `paced_clicks`.

# The wall clock in ms, into kq_t (no subshell: the loop reads it often).
kq_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    kq_t=$((10#$t / 1000))
}

# The places in the floor masks of the definition tag on standard input: the letters A to W of
# either case (a capital also blocks its cell, X only blocks).
kq_mask_places() {
    grep -o 'mask\.[0-9]*="[^"]*"' | sed 's/^[^"]*"//; s/"$//' | tr -cd 'a-wA-W' | wc -c
}

# The places a guest can take at service NAME as the club has it: those of its picture
# definition at its upgrade level; empty when not found.
kq_places() {  # kq_places DATA NAME LEVEL
    local def
    def=$(grep -o "<ref\.$2-$3 [^>]*>" "$1/screen/game/common/services.xml" | head -n1)
    [[ -n "$def" ]] || return 0
    kq_mask_places <<<"$def"
}

# Each floor service's places, from the club's upgrade levels in PROFILE (1 for a kind not
# listed there). The rental also needs a free place at its machine (`rent+`).
declare -A places=()
kq_paced_places() {  # kq_paced_places DATA PROFILE
    local name level n
    places=()
    for name in "${!service[@]}"; do
        level=$(sed -n "s/^upgrades\.$name=\([0-9]*\).*/\1/p" "$2" 2>/dev/null | head -n1)
        n=$(kq_places "$1" "$name" "${level:-1}")
        [[ -n "$n" && "$n" -gt 0 ]] && places[$name]=$n
    done
    # The rental's machine, as the level file gives it.
    n=$(grep -o '<ref\.machine [^>]*>' "$1/screen/game/level.$night_level.xml" 2>/dev/null | head -n1 | kq_mask_places)
    [[ -n "${places[rent]:-}" ]] && places[rent+]=$((n > 0 ? n : places[rent]))
    return 0
}

declare -A guest_at=() gone=() seen=() bill=() billseen=() item_done=() blocked=() tried=()
# The serving clicks made on each guest's rental or cocktail (two at most).
declare -A serves=()
paced_clicks=0 wasted=0 refused=0 await_kind="" await_serial="" await_target="" await_t=0 await_said=0
paced_log=/dev/null paced_react=0 picked="" held=0 plan_t=0
# A bill's life on the floor in ms, less a frame or two for its line being read late: the
# cash bill's "killtime" in the club's definitions when the data is known.
bill_gone=5880
kq_paced_dir=$(cd "${BASH_SOURCE[0]%/*}" && pwd)

# The hand (clicker.py), started once: it presses at the time it is given.
kq_hand_started=""
kq_hand_start() {
    [[ -n "$kq_hand_started" ]] && return 0
    coproc kq_hand { exec python3 "$kq_paced_dir/clicker.py"; }
    kq_pids+=("$kq_hand_PID")
    kq_hand_started=1
}
kq_hand_move() {  # kq_hand_move X Y (game-area pixels)
    local answer
    echo "move $((win_x + $1)) $((win_y + $2))" >&"${kq_hand[1]}"
    read -r answer <&"${kq_hand[0]}"
}
kq_hand_click() {  # kq_hand_click MS: the press at MS, its time into kq_pressed
    echo "click $1" >&"${kq_hand[1]}"
    read -r kq_pressed <&"${kq_hand[0]}"
}

kq_paced_note() {  # kq_paced_note WORDS...: a line of the click file, stamped now
    local IFS=$'\t' t=${EPOCHREALTIME/[.,]/}
    printf '%s\t%s\n' "$((10#$t / 1000))" "$*" >>"$paced_log"
}

# The guests standing at service NAME, as far as the player has seen them go there.
kq_guests_at() {
    local s n=0
    for s in "${!guest_at[@]}"; do [[ "${guest_at[$s]}" == "$1" ]] && n=$((n + 1)); done
    kq_n=$n
}
# Whether service NAME has a free place, as a person sees it.
kq_free() {
    local want=${places[$1]:-99} t=${EPOCHREALTIME/[.,]/}
    ((${blocked[$1]:-0} > 10#$t / 1000)) && return 1
    kq_guests_at "$1"
    ((kq_n < want)) || return 1
    if [[ "$1" == rent ]]; then
        kq_guests_at rent+
        ((kq_n < ${places[rent+]:-99})) || return 1
    fi
    return 0
}

# The log's lines since the last read, into the state above.
kq_paced_read() {
    local line serial rest x y will
    local -a lines
    mapfile -t lines < <(tail -n +"$night_read" "$log")
    night_read=$((night_read + ${#lines[@]}))
    kq_ms
    for line in "${lines[@]}"; do
        case "$line" in
        *"clickable screen TutorialHint "* | *"clickable screen TrophyHint "*)
            read -r _ x y <<<"${line##*clickable screen }"
            sleep 0.3
            click "$x" "$y"
            kq_paced_note hint - "$x" "$y"
            kq_ms
            ;;
        *"Scene : clickable balloon "*" none")
            read -r serial _ <<<"${line##*clickable balloon }"
            if [[ "$await_serial" == "$serial" ]]; then
                case "$await_kind" in
                service) guest_at[$serial]=$await_target services=$((services + 1)) ;;
                pay) unset "guest_at[$serial]" ;;
                serve) [[ "${guest_at[$serial]:-}" == rent ]] && guest_at[$serial]=rent+ ;;
                esac
                [[ "$await_kind" != balloon ]] && await_kind="" await_serial=""
            elif [[ -n "${guest_at[$serial]:-}" && "${guest_at[$serial]}" != rent+ && -n "${pending[$serial]:-}" ]]; then
                # Gone from its service without a click: it left (or comes back, below).
                gone[$serial]=${guest_at[$serial]}
                unset "guest_at[$serial]"
            fi
            unset "pending[$serial]" "item[$serial]" "drink[$serial]" "item_done[$serial]" "seen[$serial]" "serves[$serial]"
            ;;
        *"Scene : clickable balloon "*)
            read -r serial rest <<<"${line##*clickable balloon }"
            will=${rest%% *}
            if [[ -n "${gone[$serial]:-}" ]]; then
                guest_at[$serial]=${gone[$serial]}
                unset "gone[$serial]"
            fi
            # Back from the rental's machine with the next wish: its places are free.
            [[ "${guest_at[$serial]:-}" == rent+ && "$will" != rent ]] && guest_at[$serial]=rentexit
            if [[ "${pending[$serial]:-}" != "$will "* ]]; then
                seen[$serial]=$kq_t
                # A new wish in place: what the rental or the bar waited for is over.
                [[ -n "${pending[$serial]:-}" ]] && unset "item_done[$serial]" "serves[$serial]"
            fi
            pending[$serial]=$rest
            ;;
        *"Scene : clickable focus "*)
            focus=${line##*clickable focus }
            focus_said=$((focus_said + 1))
            ;;
        *"Scene : clickable item "*" none")
            read -r serial _ <<<"${line##*clickable item }"
            unset "item[$serial]"
            if [[ "$await_kind" == item && "$await_serial" == "$serial" ]]; then
                item_done[$serial]=1
                await_kind="" await_serial=""
            fi
            ;;
        *"Scene : clickable item "*)
            read -r serial x y <<<"${line##*clickable item }"
            item[$serial]="$x $y"
            seen[$serial]=$kq_t
            ;;
        *"Scene : clickable drink "*" none")
            read -r serial _ <<<"${line##*clickable drink }"
            unset "drink[$serial]"
            ;;
        *"Scene : clickable drink "*)
            read -r serial rest <<<"${line##*clickable drink }"
            drink[$serial]=$rest
            [[ "$rest" == mixing ]] || seen[$serial]=$kq_t
            if [[ "$await_kind" == drink && "$await_serial" == "$serial" && "$rest" == mixing ]]; then
                await_kind="" await_serial=""
            fi
            ;;
        *"Scene : clickable bill "*)
            read -r serial x y <<<"${line##*clickable bill }"
            bill[$serial]="$x $y"
            billseen[$serial]=$kq_t
            kq_paced_note shown bill "$serial"
            ;;
        *"Play : level $night_level ended: "*)
            ended=$line
            ;;
        esac
    done
    return 0
}

# A click awaiting the game's answer that did not come within CUTOFF ms: not taken.
kq_paced_settle() {  # kq_paced_settle CUTOFF
    [[ -n "$await_kind" ]] || return 0
    kq_ms
    ((kq_t - await_t >= $1)) || return 0
    case "$await_kind" in
    balloon)
        # Taken when the game says that guest (or another, walking by) was picked, or when
        # it was the picked one already.
        if ((focus_said == await_said)) && [[ "$focus" != "$await_serial" ]]; then
            kq_paced_note wasted "$await_serial" balloon not-picked
            wasted=$((wasted + 1))
            tried[$await_serial]=1
        fi
        ;;
    service)
        kq_paced_note wasted "$await_serial" service "refused:$await_target"
        wasted=$((wasted + 1)) refused=$((refused + 1))
        tried[$await_serial]=1
        # Its places were all taken after all: a person looks again a little later.
        blocked[$await_target]=$((kq_t + KQ_PACE_MS))
        ;;
    *)
        kq_paced_note wasted "$await_serial" "$await_kind" not-taken
        wasted=$((wasted + 1))
        ;;
    esac
    await_kind="" await_serial=""
    return 0
}

# Whether a balloon floats over the point X Y (a guest at a service, its balloon over the
# service's point): a click there is the balloon's.
kq_covered() {  # kq_covered X Y
    local s bx by dx dy
    for s in "${!pending[@]}"; do
        read -r _ bx by <<<"${pending[$s]}"
        dx=$((bx - $1)) dy=$((by - $2))
        ((dx < 0)) && dx=$((-dx))
        ((dy < 0)) && dy=$((-dy))
        ((dx <= 40 && dy <= 35)) && return 0
    done
    return 1
}

# Whether what serial S shows has shown for the reaction time.
kq_noticed() { ((kq_t - ${seen[$1]:-$kq_t} >= paced_react)); }

# The click on a guest's balloon that takes what was made for it (a mixed drink, a rented item),
# counted: a guest is served so at most twice.
kq_serve_act() {  # kq_serve_act SERIAL
    local will x y
    serves[$1]=$((${serves[$1]:-0} + 1))
    read -r will x y <<<"${pending[$1]}"
    act_kind=serve act_serial=$1 act_point="$x $y"
}

# The next click, the most pressing first, into act_kind act_serial act_point (act_target for
# a service); false when there is none.
act_kind="" act_serial="" act_point="" act_target=""
kq_paced_choose() {
    local s will rest x y holding=""
    local -a order
    act_kind="" act_serial="" act_point="" act_target=""
    # The money when it cannot wait: a bill that would fade before the next click is picked
    # up even between a guest's balloon and its service; the game keeps the guest picked
    # through a bill's click.
    if [[ -n "$picked" ]]; then
        kq_ms
        ((plan_t > kq_t)) && kq_t=$plan_t
        mapfile -t order < <(printf '%s\n' "${!bill[@]}" | sort -n)
        for s in "${order[@]}"; do
            [[ -n "$s" ]] || continue
            if ((kq_t - billseen[$s] >= paced_react && kq_t - billseen[$s] < bill_gone &&
                kq_t - billseen[$s] + KQ_PACE_MS >= bill_gone)); then
                act_kind=bill act_serial=$s act_point=${bill[$s]}
                unset "bill[$s]" "billseen[$s]"
                return 0
            fi
        done
    fi
    # The second half of an assignment: the service the picked guest wishes, while it has room.
    # While a balloon floats over the service's point (a guest there who is done), the pick is
    # held for a pace or two and something else is clicked (the paying guest first).
    if [[ -n "$picked" ]]; then
        local p=$picked
        picked=""
        if [[ "$focus" != none && -n "${pending[$focus]:-}" ]]; then
            read -r will _ <<<"${pending[$focus]}"
            if [[ "$will" != pay && -n "${service[$will]:-}" && "${guest_at[$focus]:-}" != "$will" ]] && kq_free "$will"; then
                # shellcheck disable=SC2086
                if kq_covered ${service[$will]} && ((held++ < 2)); then
                    picked=$p holding=1
                else
                    [[ "$focus" == "$p" ]] || wrong_picks=$((wrong_picks + 1))
                    act_kind=service act_serial=$focus act_point=${service[$will]} act_target=$will
                    held=0
                    return 0
                fi
            fi
        fi
        [[ -n "$holding" ]] || held=0
    fi
    kq_ms
    ((plan_t > kq_t)) && kq_t=$plan_t
    # Bills fade after their life: one about to go (its line read a frame or two late) is left.
    for s in "${!bill[@]}"; do
        if ((kq_t - billseen[$s] >= bill_gone)); then
            kq_paced_note faded "$s"
            unset "bill[$s]" "billseen[$s]"
        fi
    done
    mapfile -t order < <(printf '%s\n' "${!bill[@]}" | sort -n)
    for s in "${order[@]}"; do
        [[ -n "$s" ]] || continue
        if ((kq_t - billseen[$s] >= paced_react)); then
            act_kind=bill act_serial=$s act_point=${bill[$s]}
            unset "bill[$s]" "billseen[$s]"
            return 0
        fi
    done
    mapfile -t order < <(printf '%s\n' "${!pending[@]}" | sort -n)
    # Paying guests, then cocktails ready.
    for s in "${order[@]}"; do
        [[ -n "$s" ]] || continue
        read -r will x y <<<"${pending[$s]}"
        if [[ "$will" == pay ]] && kq_noticed "$s"; then
            act_kind=pay act_serial=$s act_point="$x $y"
            return 0
        fi
    done
    for s in "${order[@]}"; do
        [[ -n "$s" ]] || continue
        if [[ "${drink[$s]:-}" == ready ]] && kq_noticed "$s" && ((${serves[$s]:-0} < 2)); then
            if [[ -z "$mixed_for" || "$mixed_for" == "$s" || -z "${drink[$mixed_for]:-}" ]]; then
                kq_serve_act "$s"
                return 0
            fi
        fi
    done
    # The rental: the wished item, then the guest's balloon.
    for s in "${order[@]}"; do
        [[ -n "$s" ]] || continue
        kq_noticed "$s" || continue
        if [[ -n "${item[$s]:-}" ]]; then
            act_kind=item act_serial=$s act_point=${item[$s]}
            return 0
        fi
        if [[ -n "${item_done[$s]:-}" ]] && ((${serves[$s]:-0} < 2)); then
            kq_serve_act "$s"
            return 0
        fi
    done
    # The mixer, one drink at a time.
    for s in "${order[@]}"; do
        [[ -n "$s" ]] || continue
        case "${drink[$s]:-}" in "" | mixing | ready) continue ;; esac
        kq_noticed "$s" || continue
        if [[ -z "$mixed_for" || "$mixed_for" == "$s" || -z "${drink[$mixed_for]:-}" ]]; then
            act_kind=drink act_serial=$s act_point=${drink[$s]}
            return 0
        fi
    done
    # A waiting guest whose wished service has room, in the order they came.
    [[ -n "$holding" ]] && return 1
    for s in "${order[@]}"; do
        [[ -n "$s" ]] || continue
        [[ -z "${drink[$s]:-}" && -z "${item[$s]:-}" && -z "${item_done[$s]:-}" ]] || continue
        read -r will x y <<<"${pending[$s]}"
        [[ "$will" != pay && -n "${service[$will]:-}" && "${guest_at[$s]:-}" != "$will" ]] || continue
        kq_noticed "$s" || continue
        kq_free "$will" || continue
        act_kind=balloon act_serial=$s act_point="$x $y"
        [[ -n "${tried[$s]:-}" ]] && act_kind=re-click
        return 0
    done
    return 1
}

# The state the player acts on, as a line of the click file ("idle ..."): the guests waiting
# (serial:wish@where), the bills, the pick and the awaited answer.
idle_said=0
kq_paced_idle() {
    local s line="" b=""
    for s in "${!pending[@]}"; do line+=" $s:${pending[$s]%% *}@${guest_at[$s]:-queue}${drink[$s]:+/drink=${drink[$s]// /,}}${item[$s]:+/item}${item_done[$s]:+/item-done}"; done
    for s in "${!bill[@]}"; do b+=" $s"; done
    kq_paced_note idle "guests:${line:- none}" "bills:${b:- none}" "picked:${picked:-none} focus:$focus held:$held await:${await_kind:-none}"
}

# Plays the night at the pace until LEVEL ends (LIMIT 0) or for LIMIT seconds; SHOT-playing.png
# once six guests were sent and, after a limit, SHOT.png. The services' places come from the
# data folder `kq_pace_data` and the profile file `kq_pace_profile` (when set).
kq_paced_night() {  # kq_paced_night LEVEL LIMIT SHOT
    local limit=$2 prefix=$3 started=$SECONDS last=-1 pace=$KQ_PACE_MS x y
    paced_react=$((pace / 2))
    ((paced_react < 300)) && paced_react=300
    ((paced_react > 1500)) && paced_react=1500
    paced_log=${KQ_PACE_LOG:-$shots/clicks.tsv}
    : >"$paced_log"
    pending=() item=() drink=() guest_at=() gone=() seen=() bill=() billseen=() item_done=() blocked=() tried=()
    mixed_for="" ended="" focus=none picked="" await_kind="" await_serial=""
    balloons=0 services=0 bills=0 items=0 drinks=0 cocktails=0 rentals=0 wrong_picks=0
    paced_clicks=0 wasted=0 refused=0 held=0 serves=()
    night_level=$1 night_read=$mark
    kq_hand_start
    [[ -n "${kq_pace_data:-}" ]] && kq_paced_places "$kq_pace_data" "${kq_pace_profile:-/nonexistent}"
    if [[ -n "${kq_pace_data:-}" ]]; then
        local life
        life=$(grep -o '<ref\.cash class="listbutton" killtime="[0-9]*"' "$kq_pace_data/screen/game/common/club.xml" | grep -o '[0-9]*' | tail -n1)
        [[ -n "$life" ]] && bill_gone=$((life - 120))
    fi
    local p
    for p in "${!places[@]}"; do kq_paced_note places "$p" "${places[$p]}"; done
    while [[ -z "$ended" ]]; do
        ((limit > 0 && SECONDS - started >= limit)) && break
        kq_paced_read
        [[ -n "$ended" ]] && break
        # The game answers a click within a few frames; a slow frame is given 0.6 s.
        kq_paced_settle 600
        kq_ms
        # The next click is chosen a moment before its time, as a hand moves before it presses
        # (a short moment: a balloon that shows up meanwhile over the point takes the press; shorter
# than the choice itself takes on a busy machine, it would lengthen the pace).
        if ((last < 0 || kq_t - last >= pace - 200)) && [[ -z "$await_kind" || "$await_kind" == balloon ]]; then
            [[ "$await_kind" == balloon ]] && kq_paced_settle 0
            plan_t=$((last < 0 ? kq_t : last + pace))
            ((plan_t < kq_t)) && plan_t=$kq_t
            if kq_paced_choose; then
                read -r x y <<<"$act_point"
                kq_hand_move "$x" "$y"
                kq_hand_click "$plan_t"
                last=$kq_pressed
                kq_t=$last
                paced_clicks=$((paced_clicks + 1))
                await_kind=$act_kind await_serial=$act_serial await_target=$act_target await_t=$kq_t
                await_said=$focus_said
                case "$act_kind" in
                balloon | re-click)
                    await_kind=balloon picked=$act_serial balloons=$((balloons + 1))
                    ;;
                service) ;;
                pay) balloons=$((balloons + 1)) ;;
                serve)
                    balloons=$((balloons + 1))
                    if [[ -n "${drink[$act_serial]:-}" ]]; then cocktails=$((cocktails + 1)); else rentals=$((rentals + 1)); fi
                    ;;
                item) items=$((items + 1)) ;;
                drink) drinks=$((drinks + 1)) mixed_for=$act_serial ;;
                bill) bills=$((bills + 1)) await_kind="" ;;
                esac
                kind=$act_kind
                [[ "$kind" == serve ]] && kind=balloon
                printf '%s\t%s\t%s\t%s\t%s\n' "$last" "$kind" "$act_serial" "$x" "$y" >>"$paced_log"
            fi
        fi
        # A pace long past with nothing clicked: what the player sees, once a second.
        if ((last >= 0 && kq_t - last > pace + 1000 && kq_t - idle_said >= 1000)); then
            idle_said=$kq_t
            kq_paced_idle
        fi
        if [[ -n "$prefix" ]] && ((services >= 6)) && [[ ! -f "$shots/$prefix-playing.png" ]]; then
            shot "$prefix-playing"
        fi
        declare -F kq_night_step >/dev/null && kq_night_step
        sleep 0.02
    done
    if [[ -z "$ended" ]]; then
        ((limit > 0)) || fail "level $night_level did not end (clicked $balloons balloons, $services services, $items items, $drinks drinks, $bills bills)"
        [[ -n "$prefix" ]] && shot "$prefix"
    fi
    return 0
}
