#!/usr/bin/env bash
# Runs a command on a private X server: with_xvfb.sh [--compositor] [--size WxH] -- cmd...
# Runs Xvfb on a free display number, points HOME and the XDG folders at a fresh temporary
# folder (WebKit, Mesa and GStreamer write there), optionally runs xcompmgr so per-pixel
# alpha is composited, and stops everything it started, whatever the command does.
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

set +e
"$@"
status=$?
set -e
exit $status
