#!/usr/bin/env bash
# Nights of the shipped program played with real input at a person's pace (not a CTest: each
# night takes its level time and more in real time):
#   paced_nights.sh PROGRAM DATA OUT PACE_MS LEVEL...
# Each night runs under a virtual display of its own, from a prepared profile (the nights before
# LEVEL won, every offer of their shop taken; for the mountain's nights, from 47 on, also night
# 46 at grade 3 and the three figures that open the mountain), and is played by clicks on the
# window as a person plays it at PACE_MS (serve.sh, paced.sh) to the results screen. For each
# night it prints the "level N ended" line, the night's figures as the game kept them (served,
# lost, cash, tips, chain, clicks on full services), the clicks made, their median and 90th
# percentile gaps and the wasted ones; OUT keeps LEVEL-PACE-mid.png (half the level time in),
# LEVEL-PACE-results.png, the click file (LEVEL-PACE.clicks.tsv), the log and the profile.
# A lost night's results may have no OK button: the program is closed there.
# KQ_PACE_SEED seeds the player's draws (paced.sh): a night of one seed is played with the same
# reactions, choices and misses again; its files are then named LEVEL-PACE-sSEED...
# With KQ_PACE_STAMPS=1 the program runs under gdb (stamped.sh) and each night also says how
# many of the bill and service clicks the game took (a stamp of it within 0.5 s of the press),
# and at what age of their bills the bill clicks were taken or not.
set -uo pipefail
program=$(readlink -f "$1")
data=$(readlink -f "$2")
outdir=$(mkdir -p "$3" && cd "$3" && pwd)
pace=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$outdir"

# The mountain opens when night 46 has grade 3 and enough guests served, score earned and gold
# medals won.
mountain_open() {
    echo "map.levels.level46=3"
    echo "stats.clients_served=900.0"
    echo "stats.total-score=30000.0"
    echo "stats.gold_medals=10.0"
}

# The figures of one night: the profile's value of KEY, less what the prepared profile held.
figure() {  # figure PROFILE KEY [BASE]
    local v
    v=$(sed -n "s/^$2=\([0-9.]*\).*/\1/p" "$1" | head -n1)
    awk -v v="${v:-0}" -v b="${3:-0}" 'BEGIN { printf "%d", v - b }'
}

# Median and 90th percentile of the gaps between the floor clicks of a click file.
gaps() {  # gaps FILE
    awk -F'\t' '$2 ~ /^(balloon|service|item|drink|pay|bill|re-click|gift|present)$/ { if (n++) g[n - 1] = $1 - last; last = $1 }
        END {
            m = n - 1
            if (m < 1) { print "no gaps"; exit }
            for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (g[j] < g[i]) { t = g[i]; g[i] = g[j]; g[j] = t }
            mid = (m % 2) ? g[(m + 1) / 2] : (g[m / 2] + g[m / 2 + 1]) / 2
            p90 = g[int(0.9 * (m - 1)) + 1]
            printf "gaps: median %d ms, 90th percentile %d ms, shortest %d ms, longest %d ms\n", mid, p90, g[1], g[m]
        }' "$1"
}

# The clicks of KIND in the click file that the game took, by the stamps file: "N of M taken".
taken() {  # taken CLICKS STAMPS KIND STAMP
    awk -F'\t' -v kind="$3" -v stamp="$4" '
        FILENAME == ARGV[1] { split($0, w, " "); if (w[1] == stamp) t[n++] = w[2]; next }
        $2 == "shown" { shown[$4] = $1 }
        $2 == kind {
            m++; ok = 0
            for (i = 0; i < n; i++) if (!(i in used) && t[i] >= $1 && t[i] <= $1 + 500) { used[i] = 1; ok = 1; break }
            k += ok
            if (kind == "bill") ages[ok] = ages[ok] " " ($1 - shown[$3])
        }
        END {
            printf "%s %d of %d taken", kind, k, m
            if (kind == "bill") printf " (ages in ms taken:%s; not taken:%s)", ages[1], ages[0]
        }' "$2" "$1"
}

night() {  # night LEVEL
    local level=$1 tag="$1-$pace${KQ_PACE_SEED:+-s$KQ_PACE_SEED}" name=Tester half base_score=0
    shots="$outdir/$tag.tmp"
    rm -rf "$shots"
    mkdir -p "$shots"
    source "$here/xvfb.sh"
    source "$here/serve.sh"
    kq_xvfb_start 1280x1024x24 || exit 1
    kq_user_folder
    {
        kq_nights_won "$data" "$level" | { if ((level >= 47)); then grep -v '^map\.levels\.level46='; else cat; fi; }
        ((level >= 47)) && mountain_open
    } | kq_write_profile "$name"
    ((level >= 47)) && base_score=30000
    if [[ -n "${KQ_PACE_STAMPS:-}" ]]; then
        export KQ_STAMPS="$outdir/$tag.stamps.txt"
        : >"$KQ_STAMPS"
        kq_start "$here/stamped.sh" "$data" "$program" fullscreen=false debug=true log.to.file=true
    else
        kq_start "$program" "$data" fullscreen=false debug=true log.to.file=true
    fi
    kq_game_window 30
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id" || true
    reach Menu play 30
    kq_start_night "$level"
    kq_pace_data=$data kq_pace_profile=$(kq_profile_file "$name")
    half=$(sed -n 's/.* level\.time="\([0-9]*\)".*/\1/p' "$data/screen/game/level.$level.xml" | head -n1)
    half=$((SECONDS + ${half:-120} / 2))
    kq_night_step() {
        if ((SECONDS >= half)) && [[ ! -f "$outdir/$tag-mid.png" ]]; then
            shot mid
            mv "$shots/mid.png" "$outdir/$tag-mid.png"
        fi
    }
    KQ_PACE_MS=$pace KQ_PACE_LOG="$outdir/$tag.clicks.tsv" kq_serve_night "$level" 0 ""
    [[ -n "$ended" ]] || fail "night $level did not end"
    # The results: a won night's with its OK, a lost one's maybe without.
    mark=$(grep -n "Play : level $level ended: " "$log" | tail -n1 | cut -d: -f1)
    local i
    # Trophies announced over the results are clicked away, as a player does.
    for ((i = 0; i < 300; i++)); do
        look
        if [[ "$top_screen" == Finish ]]; then
            sleep 1.5
            look
            [[ "$top_screen" == Finish ]] && break
        fi
        away_hint
        sleep 0.1
    done
    shot results
    mv "$shots/results.png" "$outdir/$tag-results.png"
    wmctrl -i -c "$id"
    kq_wait_exit "$app" 30 || echo "night $level: the program did not end after its window was closed"
    cp "$log" "$outdir/$tag.log.txt"
    local profile
    profile=$(kq_profile_file "$name")
    cp "$profile" "$outdir/$tag.profile.txt"
    local p=$outdir/$tag.profile.txt
    echo "== night $level at $pace ms: ${ended##*: }"
    echo "   the game kept: guests $(figure "$p" client.night.spawned), lost $(figure "$p" stats.clients-lost)," \
        "cash $(figure "$p" stats.cash-earned) (lost $(figure "$p" stats.cash-lost)), tips $(figure "$p" stats.tips-earned)" \
        "(lost $(figure "$p" stats.tips-lost)), chain $(figure "$p" stats.chain-bonus), score $(figure "$p" stats.total-score "$base_score");" \
        "clicks $(figure "$p" stats.mouse_clicks), on a full service $(figure "$p" client.service_busy), sent where not wished $(figure "$p" client.service_wrong)"
    local c="$outdir/$tag.clicks.tsv"
    echo "   floor clicks: $paced_clicks ($(awk -F'\t' '$2 ~ /^(balloon|service|item|drink|pay|bill|re-click|gift|present)$/ { n[$2]++ } END { for (k in n) printf "%s %d, ", k, n[k] }' "$c"))" \
        "missed $misses, wasted $wasted ($(awk -F'\t' '$2 == "wasted" { n[$4 " " $5]++ } END { for (k in n) printf "%s %d, ", k, n[k] }' "$c")), another guest took $wrong_picks"
    echo "   $(gaps "$c")"
    # The game's clock against the wall's: a frame longer than the game's longest step loses
    # game time, and a player paced by the wall then plays quicker than its pace.
    local played wall
    played=$(grep -o 'time-played=[0-9.]*' "$outdir/$tag.log.txt" | tail -n1 | cut -d= -f2)
    wall=$(awk -F'\t' 'NR == 1 { a = $1 } { b = $1 } END { printf "%.1f", (b - a) / 1000 }' "$c")
    echo "   game clock: ${played:-?} s played in $wall s of the night's clicks on the wall clock"
    if [[ -n "${KQ_PACE_STAMPS:-}" ]]; then
        echo "   the game took: $(taken "$c" "$KQ_STAMPS" service sent); $(taken "$c" "$KQ_STAMPS" bill bill-taken)"
    fi
    echo "   results: $outdir/$tag-results.png, mid-night: $outdir/$tag-mid.png"
    rm -rf "$shots"
}

status=0
for level in "$@"; do
    (night "$level") || status=1
done
exit $status
