#!/usr/bin/env bash
# A screen reader on the login screen of the real client: under a private session bus with
# the accessibility bus, login_reader.py finds the skinned buttons by role and name, presses
# the close button by its action and by the keyboard, and sees the exit question each time;
# the client ends after the second is answered Yes.
# Usage (under with_xvfb.sh): login_reader_test.sh <quentessal> <demo-platform>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [[ -z ${READER_PRIVATE_BUS:-} ]]; then
  # The session bus ends with dbus-run-session; the accessibility bus's launcher and
  # registry (activated on it) follow it. Any that outlive it are ended here by their ids.
  status=0
  READER_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@" || status=$?
  left=()
  for pid in $(cat "$E2E_SCRATCH/atspi.pids" 2>/dev/null || true); do
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then left+=("$pid"); kill "$pid" 2>/dev/null || true; fi
  done
  if [[ ${#left[@]} -gt 0 ]]; then
    echo "FAIL: accessibility bus processes outlived the session bus: ${left[*]}"
    status=1
  else
    echo "ok: the accessibility bus ended with the session bus"
  fi
  exit $status
fi

source "$here/../lib/demo_platform.sh"
source "$here/../lib/login_pair.sh"
fail=0
source "$here/../lib/check.sh"
client_pid=""
stop_all() {
  [[ -n $client_pid ]] && kill "$client_pid" 2>/dev/null || true
  stop_demo_platform
  wait 2>/dev/null || true
}
trap stop_all EXIT

start_demo_platform "$2" "$E2E_SCRATCH/demo.jsonl"
# In the asan build: the accessibility bridge's allocations that GLib keeps to the end are
# made under libraries without frame pointers, where the fast unwinder stops at g_malloc and
# the leak suppressions (lsan.supp) never see the library; the full unwinder sees it.
if [[ -n ${ASAN_OPTIONS:-} ]]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
fi
"$1" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

check "the login pair is on screen" '[[ $(wait_for_pair 2) == 2 ]]'
read -r _ login_x login_y < <(pair_on_screen | head -n1)
# The accessibility bus's processes of this session, to see that they end with it.
for pid in $(pgrep -f 'at-spi-bus-launcher|at-spi2-registryd' || true); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
      grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; then
    echo "$pid" >>"$E2E_SCRATCH/atspi.pids"
  fi
done

check "this session's accessibility bus runs ($(wc -l <"$E2E_SCRATCH/atspi.pids" 2>/dev/null || echo 0) processes)" \
  '[[ -s "$E2E_SCRATCH/atspi.pids" ]]'

/usr/bin/python3 "$here/login_reader.py" "$login_x" "$login_y" || fail=1

status=""
for _ in $(seq 1 150); do
  kill -0 "$client_pid" 2>/dev/null || { wait "$client_pid" && status=0 || status=$?; break; }
  sleep 0.1
done
check "the client ends after Yes, with exit code 0 (${status:-still running})" '[[ $status == 0 ]]'
[[ $status == 0 ]] && client_pid=""
[[ $fail == 0 ]] || sed -n '1,40p' "$E2E_SCRATCH/client.out"
exit $fail
