#!/usr/bin/env bash
# One normal run per user, on the real client: a second normal start while the client runs
# maps no window of its own, brings the running client's minimised login pair back on
# screen and exits 0; the show-desktop path runs beside it; a client killed with SIGKILL
# leaves nothing that stops the next start, and that one answers later starts in turn; a
# start from a shell without the session's runtime folder hands over too.
# Every host is on a port the test holds closed, so the login page fails and the pair shows
# its retry line, whatever listens on the build's ports.
# Usage (under with_xvfb.sh): single_instance_test.sh <quentessal> <x_root_probe>
set -euo pipefail
client="$1"
probe="$2"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
pids=()
stop_all() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop_all EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../lib/login_pair.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/closed_port.sh"
hosts_on_closed_port
pids+=("$closed_port_pid")

# --- the first client ----------------------------------------------------------------
"$client" >"$E2E_SCRATCH/first.out" 2>&1 &
first=$!
pids+=("$first")
shown=$(wait_for_pair 2)
check "the first client shows its pair (windows: $shown)" '[[ $shown == 2 ]]'
read -r _ sx sy <<<"$(pair_on_screen | head -n1)"
pair_ids=$(xdotool search --name '^Velmora$' | sort)

# Its minimise button, (993, 136, 1026, 170) of the login window: the pair leaves the screen.
xdotool mousemove $((sx + 1009)) $((sy + 153)) click 1
hidden=$(wait_for_pair 0)
check "the minimise button takes the pair off the screen (windows: $hidden)" '[[ $hidden == 0 ]]'

# --- a second normal start -----------------------------------------------------------
"$probe" 30 >"$E2E_SCRATCH/probe.log" 2>&1 &
probe_pid=$!
pids+=("$probe_pid")
for _ in $(seq 1 100); do grep -q '^ready' "$E2E_SCRATCH/probe.log" && break; sleep 0.05; done
set +e
timeout 30 "$client" >"$E2E_SCRATCH/second.out" 2>&1
status=$?
set -e
check "the second start exits 0 (got $status)" '[[ $status == 0 ]]'
back=$(wait_for_pair 2)
check "the running client brings its pair back on screen (windows: $back)" '[[ $back == 2 ]]'
kill "$probe_pid" 2>/dev/null || true
wait "$probe_pid" 2>/dev/null || true
mapped=$(sed -n 's/^map //p' "$E2E_SCRATCH/probe.log" | while read -r hex; do echo $((hex)); done | sort -u)
strangers=$(comm -23 <(echo "$mapped") <(echo "$pair_ids") | grep -c . || true)
check "windows mapped meanwhile are the first client's ($(echo $mapped))" '[[ -n $mapped && $strangers == 0 ]]'
check "the second start said nothing ($(head -c 200 "$E2E_SCRATCH/second.out"))" '[[ ! -s "$E2E_SCRATCH/second.out" ]]'
check "the first client still runs" 'kill -0 "$first" 2>/dev/null'

# The show-desktop path never asks the running client: it does its job and ends.
set +e
timeout 30 "$client" /ShowDeskTop >/dev/null 2>&1
status=$?
set -e
check "/ShowDeskTop beside the running client exits 0 (got $status)" '[[ $status == 0 ]]'

# A start from a shell without the session's runtime folder (su, ssh) and with another
# temporary folder meets the same client: it is one run per data folder.
mkdir -p "$E2E_SCRATCH/other-tmp"
set +e
env -u XDG_RUNTIME_DIR TMPDIR="$E2E_SCRATCH/other-tmp" timeout 30 "$client" >"$E2E_SCRATCH/shell.out" 2>&1
status=$?
set -e
check "a start without XDG_RUNTIME_DIR hands over and exits 0 (got $status)" '[[ $status == 0 ]]'
check "it said nothing ($(head -c 200 "$E2E_SCRATCH/shell.out"))" '[[ ! -s "$E2E_SCRATCH/shell.out" ]]'
check "the first client still runs" 'kill -0 "$first" 2>/dev/null'

# --- a killed client -----------------------------------------------------------------
kill -9 "$first"
wait "$first" 2>/dev/null || true
check "the killed client leaves its socket behind" '[[ -S "$XDG_DATA_HOME/KestoMarwen游戏/vlmr/quentessal.sock" ]]'
"$client" >"$E2E_SCRATCH/third.out" 2>&1 &
third=$!
pids+=("$third")
shown=$(wait_for_pair 2)
check "the next start runs and shows its pair (windows: $shown)" '[[ $shown == 2 ]]'
set +e
timeout 30 "$client" >/dev/null 2>&1
status=$?
set -e
check "a start beside it hands over and exits 0 (got $status)" '[[ $status == 0 ]]'
check "the new client still runs" 'kill -0 "$third" 2>/dev/null'
kill -TERM "$third" 2>/dev/null || true
wait "$third" 2>/dev/null || true
exit $fail
