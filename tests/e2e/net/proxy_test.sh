#!/usr/bin/env bash
# The desktop's proxy carries the pages and the client's own requests alike: with the proxy
# given by the environment, and again by GNOME's settings (GSettings on a private session
# bus), the login page, the update INI and the activity report all reach the demo platform
# through a logging proxy on loopback. With the proxy on a port that this test holds closed,
# the page fails like any unreachable page: the login screen shows its retry line.
# Usage (under with_xvfb.sh --compositor): proxy_test.sh <quentessal> <demo-platform>
set -euo pipefail
client="$1"
demo="$2"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../lib/demo_platform.sh"
source "$here/../forms/client_helpers.sh"
# The demo platform first: stop_all waits for every child.
stop_everything() {
  stop_demo_platform
  stop_all
}
trap stop_everything EXIT

start_demo_platform "$demo" "$E2E_SCRATCH/requests.jsonl"
"$here/../lib/logging_proxy.py" --log "$E2E_SCRATCH/proxy.log" \
  --ready-file "$E2E_SCRATCH/proxy.ready" >"$E2E_SCRATCH/proxy.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$E2E_SCRATCH/proxy.ready" ]] && break; sleep 0.05; done
proxy_port=$(sed -n 's/^port=//p' "$E2E_SCRATCH/proxy.ready")
check "the proxy listens (port $proxy_port)" '[[ -n "$proxy_port" ]]'
# A port bound and never listened on: every connection to it is refused.
source "$here/../lib/closed_port.sh"
hold_closed_port
pids+=("$closed_port_pid")

unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY no_proxy NO_PROXY all_proxy ALL_PROXY

# wait_through_proxy WHAT PATTERN: waits (up to 30 s) for a request line of the proxy's log.
wait_through_proxy() {
  local pattern="$2"
  for _ in $(seq 1 300); do
    grep -q "$pattern" "$E2E_SCRATCH/proxy.log" && break
    sleep 0.1
  done
  check "$1 went through the proxy" 'grep -q "$pattern" "$E2E_SCRATCH/proxy.log"'
}
# The three requests of a start: the page, the update INI and the activity report.
expect_a_start_through_proxy() {
  wait_through_proxy "$1: the login page" "^GET http://$QUENTESSAL_WEB_HOST/vlmr/wd/index.html?"
  wait_through_proxy "$1: the update INI" "^GET http://$QUENTESSAL_DOWNLOAD_HOST/"
  wait_through_proxy "$1: the activity report" "^GET http://$QUENTESSAL_STATS_HOST/ps.gif?"
}
# stop_client PID: ends the client and waits until it has gone.
stop_client() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
}

# 1. The environment, as a shell or a session sets it.
: >"$E2E_SCRATCH/proxy.log"
http_proxy="http://localhost:$proxy_port" "$client" >"$E2E_SCRATCH/client-env.out" 2>&1 &
env_client=$!
pids+=($env_client)
expect_a_start_through_proxy "environment"
stop_client "$env_client"

# 2. GNOME's settings, read from a private session bus and the test's own dconf database.
: >"$E2E_SCRATCH/proxy.log"
dbus-run-session -- bash -c '
  gsettings set org.gnome.system.proxy mode manual
  gsettings set org.gnome.system.proxy.http host localhost
  gsettings set org.gnome.system.proxy.http port "$1"
  gsettings set org.gnome.system.proxy ignore-hosts "[]"
  echo $$ >"$E2E_SCRATCH/gnome-client.pid"
  XDG_CURRENT_DESKTOP=GNOME exec "$2"' _ "$proxy_port" "$client" \
  >"$E2E_SCRATCH/client-gnome.out" 2>&1 &
gnome_session=$!
pids+=($gnome_session)
expect_a_start_through_proxy "GNOME settings"
stop_client "$(cat "$E2E_SCRATCH/gnome-client.pid")"
wait "$gnome_session" 2>/dev/null || true

# 3. A proxy that refuses every connection: the page cannot load, and says so.
requests_before=$(wc -l <"$E2E_SCRATCH/requests.jsonl")
http_proxy="http://localhost:$closed_port" "$client" >"$E2E_SCRATCH/client-closed.out" 2>&1 &
closed_client=$!
pids+=($closed_client)
find_login_window || true
check "closed proxy: the login screen is on screen" '[[ -n "$login_id" ]]'
wait_for_retry_line "$login_x" "$login_y" "$E2E_SCRATCH/closed-proxy.png" || true
check "closed proxy: the retry line shows ($yellow yellow pixels of text)" \
  '(( yellow > 200 && yellow < 4000 ))'
check "closed proxy: no request went around it" \
  '[[ $(wc -l <"$E2E_SCRATCH/requests.jsonl") == "$requests_before" ]]'
stop_client "$closed_client"
exit $fail
