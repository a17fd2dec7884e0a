#!/usr/bin/env bash
# Runs a command on a private X server: with_xvfb.sh [--compositor] [--size WxH] -- cmd...
# Runs Xvfb on a free display number and a D-Bus session bus of the command's own, points
# HOME and the XDG folders at a fresh temporary folder (WebKit, Mesa and GStreamer write
# there), optionally runs xcompmgr so per-pixel alpha is composited, and stops everything it
# started, whatever the command does.
# Without a session bus GLib would launch one (and GTK an accessibility bus) that outlive
# the test. After the command, every process it left behind (found by the scratch folder in
# its environment, which even daemons that detach keep) fails the run and is ended.
set -euo pipefail

compositor=0
size=1280x1024
while [[ $# -gt 0 ]]; do
  case "$1" in
    --compositor) compositor=1; shift ;;
    --size) size="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "with_xvfb.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -gt 0 ]] || { echo "with_xvfb.sh: no command" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quentessal-e2e.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# left_behind: "pid name" of every process whose environment names this run's scratch
# folder, but this script and the helpers it started itself. Bash builtins only: a program
# started here would count itself.
left_behind() {
  local dir pid env name
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [[ " $$ $BASHPID ${pids[*]} " == *" $pid "* ]] && continue
    mapfile -t -d '' env 2>/dev/null <"$dir/environ" || continue
    [[ " ${env[*]} " == *" E2E_SCRATCH=$scratch "* ]] || continue
    read -r name 2>/dev/null <"$dir/comm" || name="?"
    echo "$pid $name"
  done
}

# Xvfb picks a display number nobody holds and reports it once it accepts clients
# (-displayfd): choosing one ourselves raced with tests started at the same moment, which
# then shared one server.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 1 200); do
  display=$(head -n1 "$scratch/display" 2>/dev/null || true)
  [[ -n "$display" ]] && break
  sleep 0.05
done
[[ -n "$display" ]] || { cat "$scratch/xvfb.log" >&2; exit 1; }

export DISPLAY=":$display"
export GDK_BACKEND=x11
export HOME="$scratch/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$scratch/runtime"
export E2E_SCRATCH="$scratch"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

if [[ $compositor == 1 ]]; then
  xcompmgr >"$scratch/xcompmgr.log" 2>&1 &
  pids+=($!)
  sleep 0.3
fi

# The command's own session bus, ended with it (dbus-run-session would end it too, but the
# check below must run after the bus is gone and before the X server goes).
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$scratch/bus" \
  >"$scratch/dbus.log" 2>&1 &
bus_pid=$!
pids+=($bus_pid)
for _ in $(seq 1 200); do
  [[ -s "$scratch/bus" ]] && break
  sleep 0.05
done
[[ -s "$scratch/bus" ]] || { cat "$scratch/dbus.log" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$scratch/bus")

set +e
"$@"
status=$?
set -e

kill "$bus_pid" 2>/dev/null || true
wait "$bus_pid" 2>/dev/null || true
# What the bus started (the accessibility bus) ends with it; give it a moment.
leftovers=""
for _ in $(seq 1 100); do
  leftovers=$(left_behind)
  [[ -z $leftovers ]] && break
  sleep 0.1
done
if [[ -n $leftovers ]]; then
  echo "FAIL: the test left processes behind:" >&2
  echo "$leftovers" >&2
  while read -r pid _; do kill -KILL "$pid" 2>/dev/null || true; done <<<"$leftovers"
  [[ $status == 0 ]] && status=1
fi
exit $status
