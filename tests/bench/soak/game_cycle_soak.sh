#!/usr/bin/env bash
# Soak benchmark of the game window (not a CI test): the real client enters the game and
# comes back through the game page's return link CYCLES times (default 1000), against the
# demo platform on free ports. Over cycles 10 to 14 and over the last five it reads, of the
# client and its web processes, and compares the medians: the total PSS (goal: growth of
# 2 % or less, and the same for its anonymous and shared-memory part, which other
# programs mapping the same libraries do not move; the client process's own growth is shown
# beside them), the open file
# descriptors (/proc/PID/fd) and the X resources their connections hold (xrestop: windows,
# pixmaps, GCs, pictures, cursors...; goal for both: no growth); and whether the client
# survived (goal: no crash). Run it under a private X server:
#   tests/e2e/lib/with_xvfb.sh -- tests/bench/soak/game_cycle_soak.sh \
#       build/release/src/platform/gtk/quentessal \
#       build/release/tools/demo-platform/quentessal-demo-platform [CYCLES]
# With fewer than 20 cycles it prints no goals.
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
# pss_total: the PSS (kB) of the tree, all of it and its anonymous and shared-memory part.
# The rest, file pages (libraries, fonts), counts less the more other programs on the
# machine map the same files, which moves the total by a tenth on a busy machine.
pss_total() {
    local total=0 anon=0 kb
    for pid in $(tree); do
        read -r kb a <<<"$(awk '/^Pss:/ {p = $2} /^Pss_(Anon|Shmem):/ {a += $2}
            END {print p + 0, a + 0}' /proc/"$pid"/smaps_rollup 2>/dev/null)"
        total=$((total + ${kb:-0})) anon=$((anon + ${a:-0}))
    done
    echo "$total $anon"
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
# reading: "PSS-of-the-tree its-anonymous-part PSS-of-the-client fds X" once the new login
# page has settled
# for 3 s. A fresh web process's PSS varies from load to load by a tenth and more, so the
# goals compare medians of readings over five cycles.
reading() {
    sleep 3
    echo "$(pss_total) $(awk '/^Pss:/ {print $2}' /proc/"$client_pid"/smaps_rollup) $(fd_total) $(x_total)"
}
starts() { grep -c '"path":"/vlmr/wd/index.html"' "$log" || true; }

wait_viewable 1200 800 60 || { echo "FAIL: the login screen never showed"; exit 1; }
frame_x=$((win_x + 390)) frame_y=$((win_y + 237))
window=5  # cycles whose readings make one figure: 10 to 14, and the last five
first=() last=() lost=0 began=$(date +%s)
for cycle in $(seq 1 "$cycles"); do
    if ! login_page_ready; then
        # A web process may end under the page (WebKit's software GL has been seen to crash
        # after hundreds of cycles): the login shows its retry line, which the player clicks.
        lost=$((lost + 1))
        echo "cycle $cycle: the login page did not show; clicking the retry line"
        xdotool mousemove $((frame_x - 390 + 727)) $((frame_y - 237 + 456)) click 1
        login_page_ready || { echo "FAIL: cycle $cycle: the login page did not show"; exit 1; }
    fi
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
    if (( cycle >= 10 && cycle < 10 + window )); then
        first+=("$(reading)")
    elif (( cycle > cycles - window && cycles >= 10 + 2 * window )); then
        last+=("$(reading)")
    fi
    (( cycle % 50 == 0 )) && echo "cycle $cycle: $(( $(date +%s) - began )) s"
done
echo "cycles: $cycles in $(( $(date +%s) - began )) s; the client is alive (crashes: 0); login pages lost and retried: $lost"
if (( ${#last[@]} == window )); then
    # The goal lines in the shape of tests/bench/bench_goal.h, which scripts/bench.sh reads.
    printf '%s\n' "${first[@]}" | sed 's/^/first /' >"$E2E_SCRATCH/readings"
    printf '%s\n' "${last[@]}" | sed 's/^/last /' >>"$E2E_SCRATCH/readings"
    awk -v n="$cycles" -v w="$window" '
        function median(list, count,   i, j, t, v) {
            for (i = 1; i <= count; i++) v[i] = list[i]
            for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
                if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
        }
        { k = ++count[$1]; for (f = 2; f <= 6; f++) r[$1, f, k] = $f }
        END {
            for (f = 2; f <= 6; f++) {
                for (k = 1; k <= w; k++) { a[k] = r["first", f, k]; b[k] = r["last", f, k] }
                x[f] = median(a, w); y[f] = median(b, w)
            }
            printf "medians over cycles 10 to %d: PSS %.1f MB (anonymous %.1f MB; client process %.1f MB), %d fds, %d X resources\n",
                9 + w, x[2] / 1024, x[3] / 1024, x[4] / 1024, x[5], x[6]
            printf "medians over cycles %d to %d: PSS %.1f MB (anonymous %.1f MB; client process %.1f MB), %d fds, %d X resources\n",
                n - w + 1, n, y[2] / 1024, y[3] / 1024, y[4] / 1024, y[5], y[6]
            printf "client process PSS growth: %.2f %%\n", (y[4] - x[4]) * 100 / x[4]
            growth = (y[2] - x[2]) * 100 / x[2]
            anon = (y[3] - x[3]) * 100 / x[3]
            printf "  %-44s %8.3f%%   goal <= 2.00%%   %s\n", "PSS growth from cycle 10 to the last",
                growth, growth <= 2 ? "met" : "NOT met"
            printf "  %-44s %8.3f%%   goal <= 2.00%%   %s\n", "   (its anonymous and shared memory)",
                anon, anon <= 2 ? "met" : "NOT met"
            printf "  %-44s %8.3f   goal <= 0.00   %s\n", "open fds growth from cycle 10 to the last",
                y[5] - x[5], y[5] - x[5] <= 0 ? "met" : "NOT met"
            printf "  %-44s %8.3f   goal <= 0.00   %s\n", "X resources growth from cycle 10 to the last",
                y[6] - x[6], y[6] - x[6] <= 0 ? "met" : "NOT met"
        }' "$E2E_SCRATCH/readings"
fi
