#!/usr/bin/env bash
# Where the real client keeps its files: the data folder is the player's alone (0700) and so
# is a new Tessal.ini (0600), while a mode the player gave the settings file stays; WebKit's
# caches go under $XDG_CACHE_HOME, the site data and cookies stay in the data folder.
# Usage (under with_xvfb.sh): files_test.sh <quentessal> <quentessal-demo-platform>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"
source "$here/../skin/e2e_helpers.sh"
source "$here/../lib/demo_platform.sh"
source "$here/../lib/end_client.sh"
source "$here/../lib/login_pair.sh"
source "$here/../lib/client_windows.sh"
export NO_AT_BRIDGE=1
data="$XDG_DATA_HOME/KestoMarwen游戏/vlmr"
cache="$XDG_CACHE_HOME/KestoMarwen游戏/vlmr"
settings="$data/Tessal.ini"
client_pid=""

trap 'end_client; stop_demo_platform' EXIT
mode() { stat -c %a "$1" 2>/dev/null; }
# close_client: the close button, then Yes, as a player ends it (its web processes end
# with it, before the run's folders go); killed only when that fails.
close_client() {
    local x y
    read -r _ x y <<<"$(pair_on_screen | head -n1)"
    xdotool mousemove $((x + 1046)) $((y + 155)) click 1
    wait_box 10 || true
    [[ -n $box_id ]] && answer_box yes
    for _ in $(seq 1 100); do
        kill -0 "$client_pid" 2>/dev/null || break
        sleep 0.1
    done
    check "the client ends by its close button" '! kill -0 "$client_pid" 2>/dev/null'
    end_client
}
run_client() {
    "$client" >>"$E2E_SCRATCH/client.out" 2>&1 &
    client_pid=$!
    shown=$(wait_for_pair 2)
    check "the client shows its pair (windows: $shown)" '[[ $shown == 2 ]]'
    wait_for '"path":"/ps.gif"' 20 || true  # the page has loaded and reported
}

start_demo_platform "$demo" "$log"
run_client
check "the data folder is the player's alone ($(mode "$data"))" '[[ $(mode "$data") == 700 ]]'
check "so is its parent ($(mode "$(dirname "$data")"))" '[[ $(mode "$(dirname "$data")") == 700 ]]'
check "and the new settings file ($(mode "$settings"))" '[[ $(mode "$settings") == 600 ]]'
check "WebKit's caches are under XDG_CACHE_HOME" '[[ -d "$cache/web" ]]'
check "not in the data folder" '[[ ! -e "$data/web/cache" ]]'
check "the cookies stay in the data folder" '[[ -e "$data/web/cookies.sqlite" ]]'
close_client

# The player lets the group read the settings: the next run keeps that.
chmod 640 "$settings"
runs=$(sed -n 's/^RunCount=//p' "$settings" | tr -d '\r')
run_client
check "the next run counts itself ($runs, now $(sed -n 's/^RunCount=//p' "$settings" | tr -d '\r'))" \
    '[[ $(sed -n "s/^RunCount=//p" "$settings" | tr -d "\r") == $((runs + 1)) ]]'
check "and keeps the player's mode ($(mode "$settings"))" '[[ $(mode "$settings") == 640 ]]'
close_client
exit $fail
