#!/usr/bin/env bash
# Soak benchmark of the game window (not a CI test): the real client enters the game and
# comes back through the game page's return link CYCLES times (default 300), against the
# demo platform on free ports. After cycle 10 and after the last cycle it reads, over the
# client and its web processes: the total PSS (goal: growth of 2 % or less), the open file
# descriptors (/proc/PID/fd) and the X resources their connections hold (xrestop: windows,
# pixmaps, GCs, pictures, cursors...; goal for both: no growth); and whether the client
# survived (goal: no crash). Run it under a private X server:
#   tests/e2e/lib/with_xvfb.sh -- tests/bench/soak/game_cycle_soak.sh \
#       build/release/src/platform/gtk/quentessal \
#       build/release/tools/demo-platform/quentessal-demo-platform [CYCLES]
# (default 1000 cycles).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lib="$here/../../e2e/lib"
client="$1" demo="$2" cycles="${3:-1000}"
source "$lib/demo_platform.sh"
source "$lib/client_windows.sh"
trap 'stop_demo_platform; [[ -n ${client_pid:-} ]] && kill "$client_pid" 2>/dev/null; true' EXIT

log="$E2E_SCRATCH/requests.jsonl"
start_demo_platform "$demo" "$log"
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

screen_w=1280 screen_h=1024
shot="$E2E_SCRATCH/soak.png"
# login_page_ready: the page's gold enter button shows at (190, 300) of the page frame.
login_page_ready() {
    local red blue
    for _ in $(seq 1 240); do
        /usr/bin/import-im6.q16 -window root "$shot"
        read -r red _ blue <<<"$(/usr/bin/convert-im6.q16 "$shot" -format \
            "%[fx:int(255*p{$((frame_x + 190)),$((frame_y + 300))}.r)] %[fx:int(255*p{$((frame_x + 190)),$((frame_y + 300))}.g)] %[fx:int(255*p{$((frame_x + 190)),$((frame_y + 300))}.b)]" info:)"
        # Gold in either of the button's states (lit while the pointer is over it).
        (( ${red:-0} > 180 && ${blue:-255} < 170 && red - blue > 60 )) && return 0
        sleep 0.25
    done
    return 1
}
# tree: the client and every process below it (the web processes), one pid a line.
tree() {
    local pids=("$client_pid") i=0
    while (( i < ${#pids[@]} )); do
        for child in $(cat /proc/"${pids[$i]}"/task/*/children 2>/dev/null); do pids+=("$child"); done
        i=$((i + 1))
    done
    printf '%s\n' "${pids[@]}"
}
# pss_total: the PSS (kB) of the tree.
pss_total() {
    local total=0 kb
    for pid in $(tree); do
        kb=$(awk '/^Pss:/ {print $2}' /proc/"$pid"/smaps_rollup 2>/dev/null || echo 0)
        total=$((total + ${kb:-0}))
    done
    echo "$total"
}
# fd_total: the open file descriptors of the tree.
fd_total() {
    local total=0
    for pid in $(tree); do total=$((total + $(ls /proc/"$pid"/fd 2>/dev/null | wc -l))); done
    echo "$total"
}
# x_total: the X resources held by the tree's connections (by _NET_WM_PID, as xrestop
# tells them apart), every kind counted.
x_total() {
    xrestop -b -m 1 2>/dev/null | awk -v pids=" $(tree | tr '\n' ' ') " '
        / - .*\( PID:/ { pid = $0; sub(/.*PID: */, "", pid); sub(/ .*/, "", pid)
                          mine = index(pids, " " pid " ") > 0; next }
        mine && /^[[:space:]]+(windows|GCs|fonts|pixmaps|pictures|glyphsets|colormaps|passive grabs|cursors|unknowns)[[:space:]]+:/ {
            total += $NF }
        END { print total + 0 }'
}
# reading: "PSS fds X" of the tree, once the new login page has settled for 3 s.
reading() { sleep 3; echo "$(pss_total) $(fd_total) $(x_total)"; }
starts() { grep -c '"path":"/vlmr/wd/index.html"' "$log" || true; }

wait_viewable 1200 800 60 || { echo "FAIL: the login screen never showed"; exit 1; }
frame_x=$((win_x + 390)) frame_y=$((win_y + 237))
at10="" began=$(date +%s)
for cycle in $(seq 1 "$cycles"); do
    login_page_ready || { echo "FAIL: cycle $cycle: the login page did not show"; exit 1; }
    xdotool mousemove $((frame_x + 337)) $((frame_y + 181)) click 1
    xdotool type --delay 20 "soak$cycle"
    # The page's enter button; once more if a busy machine lost the click.
    for attempt in 1 2; do
        xdotool mousemove $((frame_x + 337)) $((frame_y + 315)) click 1
        wait_viewable "$screen_w" "$screen_h" 30 && break
        (( attempt == 2 )) && { echo "FAIL: cycle $cycle: no game window"; exit 1; }
    done
    before=$(starts)
    # The game page's return link, under its bar below the title bar.
    for _ in $(seq 1 100); do
        xdotool mousemove 64 47 click 1
        wait_gone "$screen_w" "$screen_h" 1 && break
    done
    wait_viewable 1200 800 60 || { echo "FAIL: cycle $cycle: the login screen did not come back"; exit 1; }
    for _ in $(seq 1 200); do (( $(starts) > before )) && break; sleep 0.05; done
    kill -0 "$client_pid" 2>/dev/null || { echo "FAIL: the client ended in cycle $cycle"; exit 1; }
    (( cycle == 10 )) && at10=$(reading)
    (( cycle % 50 == 0 )) && echo "cycle $cycle: PSS, fds, X resources $(reading), $(( $(date +%s) - began )) s"
done
at_end=$(reading)
echo "cycles: $cycles in $(( $(date +%s) - began )) s; the client is alive (crashes: 0)"
if [[ -n $at10 ]]; then
    # The goal lines in the shape of tests/bench/bench_goal.h, which scripts/bench.sh reads.
    awk -v a="$at10" -v b="$at_end" -v n="$cycles" 'BEGIN {
        split(a, x); split(b, y)
        growth = (y[1] - x[1]) * 100 / x[1]
        printf "after cycle 10: PSS %.1f MB, %d fds, %d X resources; after cycle %d: %.1f MB, %d fds, %d X resources\n",
            x[1] / 1024, x[2], x[3], n, y[1] / 1024, y[2], y[3]
        printf "  %-44s %8.3f%%   goal <= 2.00%%   %s\n", "PSS growth from cycle 10 to the last",
            growth, growth <= 2 ? "met" : "NOT met"
        printf "  %-44s %8.3f   goal <= 0.00   %s\n", "open fds growth from cycle 10 to the last",
            y[2] - x[2], y[2] - x[2] <= 0 ? "met" : "NOT met"
        printf "  %-44s %8.3f   goal <= 0.00   %s\n", "X resources growth from cycle 10 to the last",
            y[3] - x[3], y[3] - x[3] <= 0 ? "met" : "NOT met" }'
fi
