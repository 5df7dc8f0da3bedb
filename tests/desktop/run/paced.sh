# A night played as a person plays it at a given pace (sourced by serve.sh; kq_serve_night
# plays this way when KQ_PACE_MS is set):
#   KQ_PACE_MS   the pace: after each click the next comes the pace times r later, r drawn
#                uniform in 0.8 to 1.2 and doubled for a tenth of the clicks (scheduled from the
#                click's time, so the script's own work does not lengthen it)
#   KQ_PACE_SEED the seed of the player's draws (reactions, choices, misses; default 1): the
#                same seed draws the same, so a night can be played again as it was
#   KQ_PACE_LOG  where each click is written (default $shots/clicks.tsv), one a line:
#                "MS kind SERIAL X Y" (MS the wall clock; kind balloon, service, item, drink,
#                pay, bill, re-click, miss) and, once the game's answer shows a click was not
#                taken, "MS wasted SERIAL KIND WHY"; also "shown bill", "faded", "missed",
#                "idle" (what the player saw while a pace went by without a click), "places"
# The player acts only on what the floor shows, one click at a time. A new thing (a balloon's
# wish, a bill, a paying guest, a ready cocktail) is seen once it has shown for 300 ms and 1 ms
# more a pixel of its distance from the last click, at most 1.5 s. The second click of an
# action comes next (the service a picked guest wishes, the balloon of a guest whose item was
# taken at the rental); else the money first
# (bills, then paying guests, then cocktails ready), then the wishes (a queue guest whose
# service has room, the item the balloon shows at the rental, the wished cocktail in the bar's
# mixer), one drawn among the seen of its class with weight (1 + seconds shown) / (1 + d / 300),
# d its distance from the last click. A click on a bill or on a balloon that moved within the
# last 300 ms misses one time in twelve: it is pressed 30 px off the target. It sees what a
# person sees: a service whose places are all taken gets no guest (the empty places as the floor
# says them; without that line, the places of the service's picture less the guests it sent
# there and has not seen leave), a guest the game took is
# not clicked again, a bill that faded is left, a bill still lying there a moment after its
# click (something over it took the press) is clicked again a second later, once, a service is
# not clicked where a done guest's
# balloon covers its point (that click is the balloon's), a service that did not take a press is
# pressed at another part of it the next time. While the cashier waits at the desk and no guest
# is picked, it gives a present (after the money, before the wishes) to the service with two
# guests or more whose faces, as their meters show them, lack the most joy, the present then the
# service (as in quick play). It uses no swap.
# Counted as in quick play (balloons services bills items drinks cocktails rentals
# wrong_picks), and `wasted`, `refused` (a full service clicked), `misses` and `paced_clicks`.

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

declare -A guest_at=() gone=() seen=() bill=() billseen=() item_done=() blocked=() tried=() bill_again=() bill_spent=()
# The serving clicks made on each guest's rental or cocktail (two at most).
declare -A serves=()
paced_clicks=0 wasted=0 refused=0 await_kind="" await_serial="" await_target="" await_t=0 await_said=0
paced_log=/dev/null picked="" held=0 plan_t=0 misses=0 kq_gap=0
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
# Whether service NAME has a free place, as a person sees it: the empty places the floor says
# ("clickable places"), else those of its picture less the guests seen sent there.
declare -A free_said=()
# The presents the pane shows ("x y" by name), the faces at each service, the cashier's state,
# and the service a picked present goes to.
declare -A present_btn=() faces=()
cashier="" present_for="" presents=0
kq_free() {
    local want=${places[$1]:-99} t=${EPOCHREALTIME/[.,]/}
    ((${blocked[$1]:-0} > 10#$t / 1000)) && return 1
    if [[ -n "${free_said[$1]:-}" ]]; then
        ((free_said[$1] > 0))
        return
    fi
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
            unset "pending[$serial]" "item[$serial]" "drink[$serial]" "item_done[$serial]" "seen[$serial]" "serves[$serial]" "moved[$serial]"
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
            # The same wish at another place: the balloon moved (a click on it may miss).
            [[ "${pending[$serial]:-}" == "$will "* && "${pending[$serial]}" != "$rest" ]] && moved[$serial]=$kq_t
            if [[ "${pending[$serial]:-}" != "$will "* ]]; then
                seen[$serial]=$kq_t
                # A new wish in place: what the rental or the bar waited for is over.
                [[ -n "${pending[$serial]:-}" ]] && unset "item_done[$serial]" "serves[$serial]"
            fi
            pending[$serial]=$rest
            ;;
        *"ButtonReport : clickable button Play present-"*)
            read -r will x y <<<"${line##*clickable button Play }"
            if [[ "$x" == none ]]; then unset "present_btn[$will]"; else present_btn[$will]="$x $y"; fi
            ;;
        *"Scene : clickable cashier "*)
            cashier=${line##*clickable cashier }
            # The present picked (the cashier waits for a service), or the cashier sent.
            if [[ "$await_kind" == gift && "$cashier" == ready ]] || [[ "$await_kind" == present && "$cashier" == busy ]]; then
                await_kind="" await_serial=""
            fi
            ;;
        *"Scene : clickable faces "*)
            rest=${line##*clickable faces }
            will=${rest%% *}
            [[ "$rest" == *" "* ]] && rest=${rest#* } || rest=""
            faces[$will]=$rest
            ;;
        *"Scene : clickable service "*)
            # A service's point said again: something stands over the last one.
            read -r will x y <<<"${line##*clickable service }"
            service[$will]="$x $y"
            unset "svc_try[$will]"
            ;;
        *"Scene : clickable places "*)
            read -r will x <<<"${line##*clickable places }"
            free_said[$will]=$x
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
        *"Scene : clickable bill "*" none")
            # Taken (it flies to the score) or faded.
            read -r serial _ <<<"${line##*clickable bill }"
            unset "bill[$serial]" "billseen[$serial]" "bill_again[$serial]" "bill_spent[$serial]"
            [[ "$await_kind" == bill && "$await_serial" == "$serial" ]] && await_kind="" await_serial=""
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
        # Its places were all taken after all, or what stands there now (a guest's balloon or
        # timer, a game's clock) took the press: a person looks again a little later, and at
        # another part of the service.
        blocked[$await_target]=$((kq_t + KQ_PACE_MS))
        svc_try[$await_target]=$((${svc_try[$await_target]:-0} + 1))
        ;;
    *)
        kq_paced_note wasted "$await_serial" "$await_kind" not-taken
        wasted=$((wasted + 1))
        # A bill that still lies there (something over it took the press: a guest walking by)
        # is clicked again a second later, once; what stays over it keeps it.
        if [[ "$await_kind" == bill ]]; then
            bill_spent[$await_serial]=$((${bill_spent[$await_serial]:-0} + 1))
            if ((bill_spent[$await_serial] >= 2)); then
                unset "bill[$await_serial]" "billseen[$await_serial]"
            else
                bill_again[$await_serial]=$((kq_t + 1000))
            fi
        fi
        # A present whose click the pane did not take was given already: it is left.
        [[ "$await_kind" == gift ]] && { present_for=""; unset "present_btn[$await_serial]"; }
        # A service that did not take the present's press is pressed at another part of it the
        # next time, as for a guest sent there.
        [[ "$await_kind" == present ]] && svc_try[$await_target]=$((${svc_try[$await_target]:-0} + 1))
        ;;
    esac
    await_kind="" await_serial=""
    return 0
}

# The point where service NAME is clicked, into kq_point. The floor says each service's point
# as the night starts and again once a guest's balloon, a bill or a control stands over the
# last one (where a press reaches the service): that point is taken as said. After a press
# there that the service did not take (a frame later than the floor's line), the next goes to
# another part of it, below, beside or above that point, and a part with a balloon over it is
# passed over for the next; false when a balloon covers every part (kq_point then the part it
# would be).
declare -A svc_try=()
kq_svc_offsets=("0 0" "0 40" "-45 25" "45 25" "0 -40")
kq_service_point() {  # kq_service_point NAME
    local x y dx dy k n=${#kq_svc_offsets[@]} first
    read -r x y <<<"${service[$1]}"
    first=${svc_try[$1]:-0}
    if ((first == 0)); then
        kq_point="$x $y"
        return 0
    fi
    for ((k = 0; k < n; k++)); do
        read -r dx dy <<<"${kq_svc_offsets[$(((first + k) % n))]}"
        if ! kq_covered $((x + dx)) $((y + dy)); then
            kq_point="$((x + dx)) $((y + dy))"
            return 0
        fi
    done
    read -r dx dy <<<"${kq_svc_offsets[$((first % n))]}"
    kq_point="$((x + dx)) $((y + dy))"
    return 1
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

# The click on a guest's balloon that takes what was made for it (a mixed drink, a rented item),
# counted: a guest is served so at most twice.
kq_serve_act() {  # kq_serve_act SERIAL
    local will x y
    serves[$1]=$((${serves[$1]:-0} + 1))
    read -r will x y <<<"${pending[$1]}"
    act_kind=serve act_serial=$1 act_point="$x $y"
}

# The player's draws (KQ_PACE_SEED): a 64-bit LCG of its own, so that nothing else the scripts
# draw changes them and a seed replays the same reactions, choices and misses. kq_r: 31 bits.
kq_rs=1
kq_seed() {  # kq_seed SEED
    local i
    kq_rs=$((10#${1:-1} * 2654435761 + 12345))
    for ((i = 0; i < 4; i++)); do kq_draw; done
}
kq_draw() {
    kq_rs=$((kq_rs * 6364136223846793005 + 1442695040888963407))
    kq_r=$(((kq_rs >> 33) & 0x7fffffff))
}
# The time to the next click after one: the pace times r, r uniform in 0.8 to 1.2, and twice
# that for a tenth of the actions (a person looks away now and then). Into kq_gap.
kq_reaction() {
    local slow
    kq_draw
    slow=$((kq_r % 10 == 0))
    kq_draw
    kq_gap=$((KQ_PACE_MS * (800 + kq_r % 401) / 1000))
    ((slow)) && kq_gap=$((kq_gap * 2))
    return 0
}

# The distance in game-area pixels from the last click's point to the point X Y, into kq_d.
last_x=-1 last_y=-1
kq_distance() {  # kq_distance X Y
    local dx=$(($1 - last_x)) dy=$(($2 - last_y)) n r
    if ((last_x < 0)); then
        kq_d=0
        return 0
    fi
    n=$((dx * dx + dy * dy))
    r=$n
    ((r > 1)) && r=$(((n / 2) + 1))
    while ((r > 0 && r * r > n)); do r=$(((r + n / r) / 2)); done
    kq_d=$r
}
# Whether a thing at X Y that showed at SHOWN is seen by the time the click is planned: a
# person takes 300 ms for a thing by the last click and 1 ms more a pixel farther off, at most
# 1.5 s. Its weight among the things seen into kq_w: older and nearer are likelier.
kq_seen() {  # kq_seen SHOWN X Y
    local age=$((plan_t - $1)) need
    kq_distance "$2" "$3"
    need=$((300 + kq_d))
    ((need > 1500)) && need=1500
    ((age >= need)) || return 1
    kq_w=$(((1000 + age) * 300 / (300 + kq_d)))
    ((kq_w < 1)) && kq_w=1
    return 0
}

# The service a present cheers most, into kq_sad: one with two or more guests (a present cheers
# everybody there) whose faces lack 0.6 of joy or more between them (a face f of the ten reads
# as the joy its meter shows at (f + 0.5) / 10), the saddest by the mean face, then the one with
# the most guests; false when none.
kq_saddest() {
    local name f n sum want j best_n=0 best_sum=0
    kq_sad=""
    for name in "${!faces[@]}"; do
        [[ -n "${service[$name]:-}" ]] || continue
        n=0 sum=0 want=0
        for f in ${faces[$name]}; do
            j=$(((f * 100 + 50 - 490) * 1000 / 510))
            ((j > 1000)) && j=1000
            ((j < -1000)) && j=-1000
            n=$((n + 1)) sum=$((sum + f)) want=$((want + 1000 - j))
        done
        ((n >= 2 && want >= 600)) || continue
        if [[ -z "$kq_sad" ]] || ((sum * best_n < best_sum * n || (sum * best_n == best_sum * n && n > best_n))); then
            kq_sad=$name best_n=$n best_sum=$sum
        fi
    done
    [[ -n "$kq_sad" ]]
}

# The candidates of one class of clicks: kind, serial, point, target, weight.
declare -a c_kind=() c_serial=() c_point=() c_target=() c_w=()
kq_cands_clear() { c_kind=() c_serial=() c_point=() c_target=() c_w=(); }
kq_cand() {  # kq_cand KIND SERIAL "X Y" TARGET (weight kq_w)
    c_kind+=("$1") c_serial+=("$2") c_point+=("$3") c_target+=("$4") c_w+=("$kq_w")
}
# One of the candidates drawn by weight into act_kind act_serial act_point act_target; false
# when there is none.
kq_cands_pick() {
    local n=${#c_kind[@]} i sum=0 at
    ((n > 0)) || return 1
    for ((i = 0; i < n; i++)); do sum=$((sum + c_w[i])); done
    kq_draw
    at=$((kq_r % sum))
    for ((i = 0; i < n - 1; i++)); do
        at=$((at - c_w[i]))
        ((at < 0)) && break
    done
    act_kind=${c_kind[i]} act_serial=${c_serial[i]} act_point=${c_point[i]} act_target=${c_target[i]}
    return 0
}

# The next click, into act_kind act_serial act_point (act_target for a service); false when
# there is none. The second click of an action comes first (its guest is picked, or its item
# taken: a person finishes what the hand began); else the money (bills, then paying guests, then cocktails ready), then the wishes
# (a queue guest whose service has room, an item at the rental, a cocktail at the mixer), each
# class drawn among the things seen by their age and nearness.
act_kind="" act_serial="" act_point="" act_target="" follow=""
kq_paced_choose() {
    local s will x y holding=""
    act_kind="" act_serial="" act_point="" act_target=""
    kq_ms
    ((plan_t > kq_t)) && kq_t=$plan_t
    # Bills fade after their life: one about to go (its line read a frame or two late) is left.
    for s in "${!bill[@]}"; do
        if ((kq_t - billseen[$s] >= bill_gone)); then
            kq_paced_note faded "$s"
            unset "bill[$s]" "billseen[$s]"
        fi
    done
    # The second half of a present: the busy service it was picked for, while the cashier waits
    # for it and someone is there.
    if [[ -n "$present_for" ]]; then
        s=$present_for
        present_for=""
        if [[ "$cashier" == ready && -n "${faces[$s]:-}" ]]; then
            kq_service_point "$s"
            act_kind=present act_serial=- act_point=$kq_point act_target=$s
            return 0
        fi
    fi
    # The second half of an assignment: the service the picked guest wishes, while it has room.
    # While balloons float over every part of the service it is clicked at (guests there who are
    # done), the pick is held for a pace or two and something else is clicked (the paying guest
    # first).
    if [[ -n "$picked" ]]; then
        local p=$picked
        picked=""
        if [[ "$focus" != none && -n "${pending[$focus]:-}" ]]; then
            read -r will _ <<<"${pending[$focus]}"
            if [[ "$will" != pay && -n "${service[$will]:-}" && "${guest_at[$focus]:-}" != "$will" ]] && kq_free "$will"; then
                if ! kq_service_point "$will" && ((held++ < 2)); then
                    picked=$p holding=1
                else
                    [[ "$focus" == "$p" ]] || wrong_picks=$((wrong_picks + 1))
                    act_kind=service act_serial=$focus act_point=$kq_point act_target=$will
                    held=0
                    return 0
                fi
            fi
        fi
        [[ -n "$holding" ]] || held=0
    fi
    # The rental's item taken: the guest's balloon, which takes it.
    if [[ -n "$follow" ]]; then
        s=$follow
        follow=""
        if [[ -n "${item_done[$s]:-}" && -n "${pending[$s]:-}" ]] && ((${serves[$s]:-0} < 2)); then
            kq_serve_act "$s"
            return 0
        fi
    fi
    # Bills.
    kq_cands_clear
    for s in "${!bill[@]}"; do
        ((kq_t < ${bill_again[$s]:-0})) && continue
        # shellcheck disable=SC2086
        kq_seen "${billseen[$s]}" ${bill[$s]} && kq_cand bill "$s" "${bill[$s]}" ""
    done
    kq_cands_pick && return 0
    # Paying guests.
    kq_cands_clear
    for s in "${!pending[@]}"; do
        read -r will x y <<<"${pending[$s]}"
        [[ "$will" == pay ]] && kq_seen "${seen[$s]:-$kq_t}" "$x" "$y" && kq_cand pay "$s" "$x $y" ""
    done
    kq_cands_pick && return 0
    # Cocktails ready, each for the guest it was mixed for (or any once that one is gone).
    kq_cands_clear
    for s in "${!pending[@]}"; do
        if [[ "${drink[$s]:-}" != ready ]] || ((${serves[$s]:-0} >= 2)); then continue; fi
        [[ -z "$mixed_for" || "$mixed_for" == "$s" || -z "${drink[$mixed_for]:-}" ]] || continue
        read -r will x y <<<"${pending[$s]}"
        kq_seen "${seen[$s]:-$kq_t}" "$x" "$y" && kq_cand serve "$s" "$x $y" ""
    done
    if kq_cands_pick; then
        kq_serve_act "$act_serial"
        return 0
    fi
    # A present, while the cashier waits at the desk and no guest is picked: the first the pane
    # shows, for the service whose faces are the saddest.
    if [[ "$cashier" == waiting && "$focus" == none && -z "$picked" ]] && ((${#present_btn[@]} > 0)) && kq_saddest; then
        for s in $(printf '%s\n' "${!present_btn[@]}" | sort); do
            act_kind=gift act_serial=$s act_point=${present_btn[$s]} act_target=$kq_sad
            return 0
        done
    fi
    # The wishes.
    kq_cands_clear
    for s in "${!pending[@]}"; do
        read -r will x y <<<"${pending[$s]}"
        kq_seen "${seen[$s]:-$kq_t}" "$x" "$y" || continue
        if [[ -n "${item[$s]:-}" ]]; then
            # The item the balloon shows, in the rental's pane.
            kq_cand item "$s" "${item[$s]}" ""
        elif [[ -n "${item_done[$s]:-}" ]]; then
            ((${serves[$s]:-0} < 2)) && kq_cand serve "$s" "$x $y" ""
        elif [[ -n "${drink[$s]:-}" ]]; then
            case "${drink[$s]}" in mixing | ready) continue ;; esac
            [[ -z "$mixed_for" || "$mixed_for" == "$s" || -z "${drink[$mixed_for]:-}" ]] &&
                kq_cand drink "$s" "${drink[$s]}" ""
        elif [[ -z "$holding" && "$will" != pay && -n "${service[$will]:-}" && "${guest_at[$s]:-}" != "$will" ]]; then
            kq_free "$will" || continue
            if [[ -n "${tried[$s]:-}" ]]; then kq_cand re-click "$s" "$x $y" ""; else kq_cand balloon "$s" "$x $y" ""; fi
        fi
    done
    if kq_cands_pick; then
        [[ "$act_kind" == serve ]] && kq_serve_act "$act_serial"
        return 0
    fi
    return 1
}

# Whether the click chosen misses: a bill (a small target) or a balloon that moved within the
# last 300 ms, one time in twelve. The press then goes 30 px beyond the target's edge, above or
# below it (drawn): the pictures' halves are 24 px (a bill) and 33 px (a balloon), so a press
# 30 px from the centre would still land on them.
declare -A moved=()
kq_paced_miss() {  # kq_paced_miss KIND SERIAL
    local half=0
    case "$1" in
    bill) half=26 ;;
    balloon | re-click | pay | serve) ((plan_t - ${moved[$2]:--100000} < 300)) && half=33 ;;
    esac
    ((half > 0)) || return 1
    kq_draw
    ((kq_r % 12 == 0)) || return 1
    kq_draw
    miss_dx=0 miss_dy=$((half + 30))
    ((kq_r % 2)) && miss_dy=$((-miss_dy))
    return 0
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
    paced_log=${KQ_PACE_LOG:-$shots/clicks.tsv}
    : >"$paced_log"
    pending=() item=() drink=() guest_at=() gone=() seen=() bill=() billseen=() item_done=() blocked=() tried=()
    bill_again=() bill_spent=() moved=() svc_try=() free_said=() present_btn=() faces=()
    cashier="" present_for="" presents=0
    mixed_for="" ended="" focus=none picked="" follow="" await_kind="" await_serial=""
    balloons=0 services=0 bills=0 items=0 drinks=0 cocktails=0 rentals=0 wrong_picks=0
    paced_clicks=0 wasted=0 refused=0 held=0 serves=() misses=0 last_x=-1 last_y=-1
    night_level=$1 night_read=$mark
    kq_seed "${KQ_PACE_SEED:-1}"
    kq_gap=$pace
    kq_hand_start
    [[ -n "${kq_pace_data:-}" ]] && kq_paced_places "$kq_pace_data" "${kq_pace_profile:-/nonexistent}"
    if [[ -n "${kq_pace_data:-}" ]]; then
        local life
        life=$(grep -o '<ref\.cash [^>]*>' "$kq_pace_data/screen/game/common/club.xml" | grep -o 'killtime="[0-9]*"' | grep -o '[0-9]*' | tail -n1)
        [[ -n "$life" ]] && bill_gone=$((life - 120))
    fi
    kq_paced_note seed "${KQ_PACE_SEED:-1}" "bill life $bill_gone"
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
        if ((last < 0 || kq_t - last >= kq_gap - 200)) && [[ -z "$await_kind" || "$await_kind" == balloon ]]; then
            [[ "$await_kind" == balloon ]] && kq_paced_settle 0
            plan_t=$((last < 0 ? kq_t : last + kq_gap))
            ((plan_t < kq_t)) && plan_t=$kq_t
            if kq_paced_choose; then
                read -r x y <<<"$act_point"
                kind=$act_kind
                [[ "$kind" == serve ]] && kind=balloon
                if kq_paced_miss "$act_kind" "$act_serial"; then
                    # Spent: nothing taken, the thing stays for a later click.
                    [[ "$act_kind" == serve ]] && serves[$act_serial]=$((${serves[$act_serial]} - 1))
                    x=$((x + miss_dx)) y=$((y + miss_dy))
                    kq_hand_move "$x" "$y"
                    kq_hand_click "$plan_t"
                    last=$kq_pressed kq_t=$kq_pressed last_x=$x last_y=$y
                    paced_clicks=$((paced_clicks + 1)) misses=$((misses + 1))
                    printf '%s\t%s\t%s\t%s\t%s\n' "$last" miss "$act_serial" "$x" "$y" >>"$paced_log"
                    kq_paced_note missed "$act_serial" "$kind"
                    kq_reaction
                    continue
                fi
                kq_hand_move "$x" "$y"
                kq_hand_click "$plan_t"
                last=$kq_pressed
                kq_t=$last last_x=$x last_y=$y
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
                item) items=$((items + 1)) follow=$act_serial ;;
                gift) present_for=$act_target ;;
                present) presents=$((presents + 1)) ;;
                drink) drinks=$((drinks + 1)) mixed_for=$act_serial ;;
                bill)
                    # Awaits the floor's word that it was taken ("clickable bill N none").
                    bills=$((bills + 1))
                    ;;
                esac
                printf '%s\t%s\t%s\t%s\t%s\n' "$last" "$kind" "$act_serial" "$x" "$y" >>"$paced_log"
                kq_reaction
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
