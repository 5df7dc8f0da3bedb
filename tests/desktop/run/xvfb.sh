# Shared helpers for tests that run the real program under a virtual display.
# Source this file, then:
#   kq_xvfb_start [WxHxD]      starts Xvfb on a free display number and openbox on it;
#                              exports DISPLAY; everything is stopped when the shell exits
#   kq_wait_window TITLE [S]   waits up to S seconds (default 20) for a window whose title
#                              contains TITLE; prints its id
#   kq_window_geometry ID      prints "X Y W H" of the window's client area
#   kq_screenshot FILE         writes a PNG of the whole display
#   kq_distinct_colours FILE [GEOMETRY]   prints the number of distinct colours (of a crop)
#   kq_wait_exit PID [S]       waits up to S seconds (default 20) for a process to end
# The program in a user folder of its own, for the scripts that run it:
#   kq_user_folder             sets appdata, user, log (the program's log.txt) and out (its
#                              output) below the temporary folder; call after kq_xvfb_start
#   kq_start PROGRAM DATA ARGS...  starts PROGRAM in DATA with APPDATA=$appdata, its output in
#                              $out (or $kq_out); its pid in `app`
#   kq_game_window [S]         waits for the window "vantrel2": `id`, and where the game area's
#                              (0, 0) is on the display, `win_x` `win_y`; then for the log file
#   fail MESSAGE               says why, the log's last lines and the output, keeps the log
#                              beside the screenshots (when `shots` is set) and exits 1
#   kq_write_profile NAME      the properties of stdin as profile NAME, the user's config.ini
#                              opening it in a window; kq_profile_file NAME is its path
#   kq_nights_won DATA LEVEL   the properties of a player who won the nights before LEVEL and
#                              took every offer of the shop after them
# On the game area (`shots` the folder of the screenshots, `id` the window):
#   shot NAME, pixel NAME X Y, near RGB RGB, colours_in NAME GEOMETRY, click X Y,
#   kq_click_bill LINE (the bill of a "clickable bill ..." line of the floor, counted in `bills`)
# The screens' debug reports ("clickable screen|button ..." lines):
#   set_mark, look [SCREEN BUTTON], away_hint, reach SCREEN BUTTON SECONDS, click_at
# Needs: Xvfb, openbox, xdotool, wmctrl, xwd (x11-apps), ImageMagick.

kq_pids=()

kq_cleanup() {
    local pid
    for pid in "${kq_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${kq_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [[ -n "${kq_tmp:-}" ]]; then
        rm -rf "$kq_tmp"
    fi
}

kq_xvfb_start() {
    local screen=${1:-1280x1024x24}
    kq_tmp=$(mktemp -d)
    trap kq_cleanup EXIT
    # Xvfb picks a free display number itself and writes it to the descriptor.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$kq_tmp/display" >"$kq_tmp/xvfb.log" 2>&1 &
    kq_pids+=($!)
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s "$kq_tmp/display" ]] && break
        sleep 0.1
    done
    if [[ ! -s "$kq_tmp/display" ]]; then
        echo "Xvfb did not start:" >&2
        cat "$kq_tmp/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$kq_tmp/display")"
    openbox >"$kq_tmp/openbox.log" 2>&1 &
    kq_pids+=($!)
    # openbox is up once it owns the window-manager selection.
    for ((i = 0; i < 100; i++)); do
        wmctrl -m >/dev/null 2>&1 && break
        sleep 0.1
    done
}

kq_wait_window() {
    local title=$1 limit=${2:-20} i id
    for ((i = 0; i < limit * 10; i++)); do
        id=$(wmctrl -l 2>/dev/null | awk -v t="$title" 'index($0, t) { print $1; exit }')
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

kq_window_geometry() {
    local id=$1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
}

kq_screenshot() {
    xwd -root -silent | convert xwd:- "png:$1"
}

kq_distinct_colours() {
    local file=$1 crop=${2:-}
    if [[ -n "$crop" ]]; then
        convert "$file" -crop "$crop" +repage -format '%k' info:
    else
        convert "$file" -format '%k' info:
    fi
}

kq_wait_exit() {
    local pid=$1 limit=${2:-20} i
    for ((i = 0; i < limit * 10; i++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# ---- the program in a user folder ----

# No sound device is needed (and a virtual display has none). Under the sanitizers, the leak
# check stays with the unit tests: the desktop's system libraries (D-Bus through SDL) keep
# allocations for the life of the process. It goes last: of repeated options the last one wins,
# and the test runner passes its own.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

kq_user_folder() {
    appdata="$kq_tmp/appdata"
    out="$kq_tmp/out.txt"
    user="$appdata/vantrel2"
    log="$user/log.txt"
}

kq_start() {
    local program=$1 data=$2
    shift 2
    (cd "$data" && APPDATA="$appdata" exec "$program" "$@") >"${kq_out:-$out}" 2>&1 &
    app=$!
    kq_pids+=("$app")
}

kq_game_window() {
    local limit=${1:-30} i X Y SCREEN WINDOW
    id=$(kq_wait_window vantrel2 "$limit") || fail "no window appeared"
    # Where the game area's (0, 0) is on the display: where the pointer lands for it.
    xdotool mousemove --window "$id" 0 0
    eval "$(xdotool getmouselocation --shell)"
    win_x=$X win_y=$Y
    for ((i = 0; i < 100; i++)); do
        [[ -f "$log" ]] && return 0
        sleep 0.1
    done
    fail "the program writes no log at $log"
}

kq_log_tail=${kq_log_tail:-80}
fail() {
    local f
    echo "FAIL: $*" >&2
    [[ -f "${log:-}" ]] && { echo "--- log.txt (last $kq_log_tail lines)" >&2; tail -n "$kq_log_tail" "$log" >&2; }
    for f in "${out:-}" "${kq_tmp:-/nonexistent}"/out?*.txt; do
        [[ -f "$f" ]] && { echo "--- output ${f##*/}" >&2; tail -n 40 "$f" >&2; }
    done
    [[ -f "${log:-}" && -d "${shots:-}" ]] && cp "$log" "$shots/log.txt"
    exit 1
}

kq_profile_file() {
    echo "$user/profile/$(printf '%s' "$1" | od -An -tx1 | tr -d ' \n')"
}

kq_write_profile() {
    local file
    file=$(kq_profile_file "$1")
    mkdir -p "$user/profile"
    { echo "#USER CONFIG"; cat; echo "#END"; } >"$file"
    printf '#USER CONFIG\nprofile=%s\nfullscreen=false\n#END\n' "$1" >"$user/config.ini"
}

kq_nights_won() {
    local data=$1 level=$2 n
    echo "map.levels.opened=$level"
    echo "play.level=$level"
    for ((n = 1; n < level; n++)); do echo "map.levels.level$n=1"; done
    # The offers of the nights before, each kind at the highest level offered; the woofer's other
    # pieces grow with it, as the shop grows them.
    for ((n = 1; n < level; n++)); do
        grep -o '<param[^>]* upgrades="[^"]*"' "$data/screen/game/level.$n.xml" | sed 's/.* upgrades="\([^"]*\)"/\1/' | tr ' ' '\n'
    done | awk -F: 'NF == 2 { if (!($1 in top) || $2 > top[$1]) top[$1] = $2 }
        END {
            if ("woofer" in top) { top["woofer-right"] = top["woofer"]; top["woofer-s"] = top["woofer"]; top["woofer-s-right"] = top["woofer"] }
            for (k in top) print "upgrades." k "=" top[k]
        }' | sort
}

# ---- the game area ----

win_x=0 win_y=0
shot() {  # shot NAME: the game area now, as NAME.png
    local full="$kq_tmp/full.png"
    kq_screenshot "$full"
    convert "$full" -crop "1024x768+${win_x}+${win_y}" +repage "$shots/$1.png"
}
pixel() {  # pixel NAME X Y: "r,g,b" of a game-area pixel of a screenshot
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
bills=0
kq_click_bill() {  # kq_click_bill LINE
    local x y
    read -r _ x y <<<"${1##*clickable bill }"
    click "$x" "$y"
    bills=$((bills + 1))
}

# ---- the screens' reports ----

# `mark` is the first log line a step looks at: what came before belongs to earlier screens.
mark=1
since_mark() { tail -n +"$mark" "$log" 2>/dev/null | grep -F "clickable " || true; }
set_mark() { mark=$(($(wc -l <"$log") + 1)); }
# The top screen as last reported after the mark, its point, and the point of BUTTON on it
# reported after that (empty while there is none).
top_screen="" top_point="" top_line=0 button_point=""
look() {  # look [SCREEN BUTTON]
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
# A hint (tutorial or trophy) on top is clicked away once, as a player does, once it has come
# to rest: a click anywhere on it closes it. (A second click would reach the screen under the
# closing hint.) A hint still on top 3 s after its click did not take it (a click while it was
# still coming in, on a busy machine) and is clicked again.
clicked_hint="" clicked_hint_at=0 hints=0
away_hint() {
    case "$top_screen" in
    TutorialHint | TrophyHint)
        if [[ "$clicked_hint" != "$mark:$top_line" ]] || ((SECONDS - clicked_hint_at >= 3)); then
            [[ "$clicked_hint" != "$mark:$top_line" ]] && hints=$((hints + 1))
            clicked_hint="$mark:$top_line" clicked_hint_at=$SECONDS
            sleep 0.3
            # shellcheck disable=SC2086
            click $top_point
        fi
        ;;
    esac
    return 0
}
# Waits up to SECONDS until SCREEN is the top screen with BUTTON clickable, clicking hints
# away on the way; its point is then in `at`.
at=""
reach() {  # reach SCREEN BUTTON SECONDS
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
# Clicks the point in `at`, the log's later lines marking the next step.
click_at() {
    set_mark
    # shellcheck disable=SC2086
    click $at
}
