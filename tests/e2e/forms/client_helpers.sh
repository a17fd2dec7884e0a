# Shared by the client's form scripts: checks, the probe web host and the demo platform's
# other hosts, an optional window manager, and finding the login window on the screen.
# Expects $E2E_SCRATCH (with_xvfb.sh).
fail=0
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/retry_line.sh"
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop_all EXIT

# start_hosts PROBE DEMO [probe options...]: the probe as the web host and the demo
# platform's other hosts, each on a free port, and the client pointed at them (the run-time
# host settings).
start_hosts() {
  local probe="$1" demo="$2"
  shift 2
  "$probe" --port 0 --log "$E2E_SCRATCH/web.log" --ready-file "$E2E_SCRATCH/web.ready" "$@" \
    >"$E2E_SCRATCH/probe.out" 2>&1 &
  pids+=($!)
  "$demo" --web-port 0 --account-port 0 --qq-port 0 --download-port 0 --stats-port 0 \
    --log "$E2E_SCRATCH/demo.jsonl" --ready-file "$E2E_SCRATCH/demo.ready" \
    >"$E2E_SCRATCH/demo.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    [[ -s "$E2E_SCRATCH/web.ready" && -s "$E2E_SCRATCH/demo.ready" ]] && break
    sleep 0.05
  done
  check "the hosts listen" '[[ -s "$E2E_SCRATCH/web.ready" && -s "$E2E_SCRATCH/demo.ready" ]]'
  [[ -s "$E2E_SCRATCH/web.ready" && -s "$E2E_SCRATCH/demo.ready" ]] ||
    cat "$E2E_SCRATCH/probe.out" "$E2E_SCRATCH/demo.out" >&2
  local port_of
  port_of() { sed -n "s/^$1=//p" "$2"; }
  export QUENTESSAL_WEB_HOST="localhost:$(port_of web "$E2E_SCRATCH/web.ready")"
  export QUENTESSAL_ACCOUNT_HOST="localhost:$(port_of account "$E2E_SCRATCH/demo.ready")"
  export QUENTESSAL_QQ_GATEWAY_HOST="localhost:$(port_of qq "$E2E_SCRATCH/demo.ready")"
  export QUENTESSAL_DOWNLOAD_HOST="localhost:$(port_of download "$E2E_SCRATCH/demo.ready")"
  export QUENTESSAL_STATS_HOST="localhost:$(port_of stats "$E2E_SCRATCH/demo.ready")"
}

# start_window_manager: under $E2E_WM when set (exit 77, skipped, when it is not installed).
start_window_manager() {
  [[ -n ${E2E_WM:-} ]] || return 0
  command -v "$E2E_WM" >/dev/null || { echo "no $E2E_WM installed: skipped"; exit 77; }
  "$E2E_WM" --sm-disable >"$E2E_SCRATCH/wm.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}

# find_login_window: sets login_id, login_x, login_y once the 1200 x 800 window titled
# Velmora is viewable away from its parking place; false after 30 s.
find_login_window() {
  login_id=""
  for _ in $(seq 1 300); do
    for id in $(xdotool search --name '^Velmora$' 2>/dev/null || true); do
      local geometry x y w state
      geometry=$(xwininfo -id "$id" 2>/dev/null || true)
      x=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
      y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
      w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$geometry")
      state=$(sed -n 's/.*Map State: *\([A-Za-z]*\).*/\1/p' <<<"$geometry")
      if [[ $state == IsViewable && $w == 1200 && -n $x && $x -gt -1000 && $y -gt -1000 ]]; then
        login_id=$id login_x=$x login_y=$y
      fi
    done
    [[ -n "$login_id" ]] && return 0
    sleep 0.1
  done
  return 1
}

# rgb_at X Y SHOT: "r g b" of a screenshot's pixel.
rgb_at() {
  /usr/bin/convert-im6.q16 "$3" -crop "1x1+$1+$2" -depth 8 txt:- |
    sed -nE '2s/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'
}
