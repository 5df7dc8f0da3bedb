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
