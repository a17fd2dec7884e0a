#!/usr/bin/env bash
# "--help" and "--version" on the real client: each prints its text and exits 0, with no
# X display at all and while a client runs; neither counts a run (the settings' RunCount
# stays), sends a report (no request reaches the statistics host) or asks the running
# client (it keeps its pair on screen and runs on).
# Usage (under with_xvfb.sh): information_switches_test.sh <quentessal> <quentessal-demo-platform>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"
source "$here/../skin/e2e_helpers.sh"
source "$here/../lib/demo_platform.sh"
source "$here/../lib/end_client.sh"
source "$here/../lib/login_pair.sh"
export NO_AT_BRIDGE=1
settings="$XDG_DATA_HOME/KestoMarwen游戏/vlmr/Tessal.ini"
client_pid=""
stop_all() {
    end_client
    stop_demo_platform
    wait 2>/dev/null || true
}
trap stop_all EXIT
run_count() { sed -n 's/^RunCount=//p' "$settings" 2>/dev/null | tr -d '\r'; }

# ask SWITCH [env...]: runs the client with it; sets status and out.
ask() {
    local switch="$1"
    shift
    set +e
    out=$(env "$@" timeout 30 "$client" "$switch" 2>&1)
    status=$?
    set -e
}
expect_text() {
    expected="$2"
    check "$1 exits 0 (got $status)" '[[ $status == 0 ]]'
    check "$1 prints $2 ($(head -n1 <<<"$out"))" 'grep -q -- "$expected" <<<"$out"'
}

# --- no display, no client -----------------------------------------------------------
ask --help -u DISPLAY
expect_text "--help without a display" "^Usage: quentessal"
ask --version -u DISPLAY
expect_text "--version without a display" "^quentessal 3000$"
check "neither made a settings file" '[[ ! -e "$settings" ]]'

# --- beside a running client ---------------------------------------------------------
start_demo_platform "$demo" "$log"
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!
shown=$(wait_for_pair 2)
check "the client shows its pair (windows: $shown)" '[[ $shown == 2 ]]'
wait_for '"path":"/ps.gif"' 20 || true  # its activity report, sent once the page loaded
runs=$(run_count)
mark
for switch in --help --version; do
    ask "$switch"
    case $switch in
        --help) expect_text "--help beside the client" "^Usage: quentessal" ;;
        --version) expect_text "--version beside the client" "^quentessal 3000$" ;;
    esac
done
check "the run count stays ($runs, now $(run_count))" '[[ -n $runs && $(run_count) == "$runs" ]]'
check "no report was sent" '! new_lines | grep -q "\"path\":\"/ps.gif\""'
check "the client runs on, its pair on screen" \
    'kill -0 "$client_pid" 2>/dev/null && [[ $(pair_on_screen | wc -l) == 2 ]]'
exit $fail
