#!/usr/bin/env bash
# Builds the client and runs it against the demo platform on this machine.
# Usage: scripts/run.sh [release|dev]   (default: release)
# Installs the run packages when missing, configures and builds the preset, starts the
# demo platform server in the background (when it is built and the build's web host is
# on this machine), runs the client on X11, and stops the server when the client exits.
# The demo platform takes the build's ports; when another program holds one, it takes free
# ports and the client is pointed at them (QUENTESSAL_<HOST>_HOST, see the README).
# The exit code is the client's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

preset="${1:-release}"
case "$preset" in
release | dev) ;;
*)
    echo "usage: $0 [release|dev]" >&2
    exit 2
    ;;
esac

bash scripts/install-deps.sh run
cmake --preset "$preset"
cmake --build --preset "$preset"

build="build/$preset"
client="$build/src/platform/gtk/quentessal"
demo="$build/tools/demo-platform/quentessal-demo-platform"

if [ ! -x "$client" ]; then
    echo "run.sh: $client was not built." >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: no X display (DISPLAY is empty). The client runs on X11 (XWayland in a" \
        "Wayland session); for a virtual one: Xvfb :99 & DISPLAY=:99 $0 $*" >&2
    exit 1
fi

# The hosts this build was configured with ("host" or "host:port"), and the demo
# platform's options for the same ports.
build_host() { sed -n "s/^QUENTESSAL_$1_HOST:[A-Z]*=//p" "$build/CMakeCache.txt"; }
web_host="$(build_host WEB)"
web_name="${web_host%%:*}"
build_ports=()
for pair in web:WEB account:ACCOUNT qq:QQ_GATEWAY download:DOWNLOAD stats:STATS; do
    host="$(build_host "${pair#*:}")"
    [ "$host" != "${host%:*}" ] && build_ports+=("--${pair%%:*}-port" "${host##*:}")
done

demo_pid=""
# shellcheck disable=SC2317  # called by the EXIT trap
stop_demo() {
    if [ -n "$demo_pid" ]; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
        demo_pid=""
    fi
}
ready="$(mktemp -u "${TMPDIR:-/tmp}/quentessal-demo-ready.XXXXXX")"
trap 'stop_demo; rm -f "$ready"' EXIT
trap 'exit 130' INT TERM

# start_demo [--<host>-port N]...: starts the demo platform and waits until every host
# listens (at most 10 s); fails when it exits first, e.g. because a port is taken.
start_demo() {
    rm -f "$ready"
    "$demo" --ready-file "$ready" "$@" &
    demo_pid=$!
    for _ in $(seq 100); do
        [ -s "$ready" ] && return 0
        if ! kill -0 "$demo_pid" 2>/dev/null; then
            wait "$demo_pid" 2>/dev/null || true
            demo_pid=""
            return 1
        fi
        sleep 0.1
    done
    stop_demo
    return 1
}

case "$web_name" in
localhost | 127.0.0.1 | ::1) on_this_machine=1 ;;
*) on_this_machine=0 ;;
esac
if [ -n "${QUENTESSAL_WEB_HOST:-}" ]; then
    echo "run.sh: QUENTESSAL_WEB_HOST is set ($QUENTESSAL_WEB_HOST): the client goes to the" \
        "hosts of the environment, and no demo platform is started." >&2
elif [ "$on_this_machine" = 1 ] && [ -x "$demo" ]; then
    # The demo platform on the build's ports; when another program holds one of them, on
    # free ports instead, with the client pointed at them for this run.
    if ! start_demo "${build_ports[@]}"; then
        echo "run.sh: the demo platform's default ports are taken; using free ports." >&2
        start_demo --web-port 0 --account-port 0 --qq-port 0 --download-port 0 --stats-port 0 || {
            echo "run.sh: the demo platform server did not start" >&2
            exit 1
        }
        while IFS='=' read -r name port; do
            case "$name" in
            web) export QUENTESSAL_WEB_HOST="localhost:$port" ;;
            account) export QUENTESSAL_ACCOUNT_HOST="localhost:$port" ;;
            qq) export QUENTESSAL_QQ_GATEWAY_HOST="localhost:$port" ;;
            download) export QUENTESSAL_DOWNLOAD_HOST="localhost:$port" ;;
            stats) export QUENTESSAL_STATS_HOST="localhost:$port" ;;
            esac
        done <"$ready"
    fi
elif [ "$on_this_machine" = 1 ]; then
    echo "run.sh: $demo is not built yet; the client starts without the demo platform." >&2
fi

status=0
GDK_BACKEND=x11 "$client" || status=$?
exit "$status"
