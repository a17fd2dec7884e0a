#!/usr/bin/env bash
# "quentessal /ShowDeskTop" shows no window, asks the window manager to toggle the desktop
# exactly once, exits 0 by itself (20 s is a hang guard, not a speed goal) and does not
# count the run.
# Usage (under with_xvfb.sh): show_desktop_test.sh <quentessal> <x_root_probe>
set -euo pipefail
client="$1"
probe="$2"
log="$E2E_SCRATCH/probe.log"

"$probe" 20 >"$log" 2>&1 &
probe_pid=$!
trap 'kill $probe_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do grep -q '^ready' "$log" && break; sleep 0.05; done

start=$(date +%s%N)
set +e
timeout 20 "$client" /ShowDeskTop
status=$?
set -e
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
# The toggle is the positive signal that the probe has seen all the client did.
for _ in $(seq 1 100); do grep -q '^showing-desktop' "$log" && break; sleep 0.05; done
kill $probe_pid 2>/dev/null || true
wait $probe_pid 2>/dev/null || true

fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
toggles=$(grep -c '^showing-desktop' "$log" || true)
maps=$(grep -c '^map' "$log" || true)
ini="$XDG_DATA_HOME/KestoMarwen游戏/vlmr/Tessal.ini"
check "exits 0 by itself (got $status after ${elapsed_ms} ms)" '[[ $status == 0 ]]'
check "desktop toggled once (got $toggles)" '[[ $toggles == 1 ]]'
check "no window shown (got $maps)" '[[ $maps == 0 ]]'
check "install time stamped" 'grep -qE "^InstallTime=[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}" "$ini"'
check "run not counted" '! grep -q "^RunCount=" "$ini"'
echo "show-desktop: ${elapsed_ms} ms"
exit $fail
