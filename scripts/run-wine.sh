#!/usr/bin/env bash
# Builds the Windows client and runs it under wine64 against the demo platform on this
# machine, for a developer who wants to look at it.
# Usage: scripts/run-wine.sh [client switches...]   (e.g. /ShowDeskTop)
# Builds the mingw preset (QuenTessal.exe) and the demo platform of the dev preset, starts
# the demo platform in the background, runs the client in the private prefix
# build/mingw/wineprefix-run on the caller's X display, and stops the server and the
# prefix's wine processes when the client exits. The demo platform takes the build's ports;
# when another program holds one, it takes free ports and the client is pointed at them
# (QUENTESSAL_<HOST>_HOST, see the README). The exit code is the client's.
# Wine has no HTML engine here: the login page cannot show, so the login screen comes up
# with its retry line.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [ -z "${DISPLAY:-}" ]; then
    echo "run-wine.sh: no X display (DISPLAY is empty); for a virtual one:" \
        "Xvfb :99 & DISPLAY=:99 $0 $*" >&2
    exit 1
fi
bash scripts/install-deps.sh test
cmake --preset mingw
cmake --build --preset mingw --target QuenTessal
cmake --preset dev
cmake --build --preset dev --target quentessal-demo-platform

client="$PWD/build/mingw/src/platform/win32/QuenTessal.exe"
demo="$PWD/build/dev/tools/demo-platform/quentessal-demo-platform"
prefix="$PWD/build/mingw/wineprefix-run"

# The demo platform's options for the ports the Windows build was configured with.
build_host() { sed -n "s/^QUENTESSAL_$1_HOST:[A-Z]*=//p" build/mingw/CMakeCache.txt; }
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
        [ -s "$ready" ] && grep -q '^stats=' "$ready" && return 0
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

if [ -n "${QUENTESSAL_WEB_HOST:-}" ]; then
    echo "run-wine.sh: QUENTESSAL_WEB_HOST is set ($QUENTESSAL_WEB_HOST): the client goes to" \
        "the hosts of the environment, and no demo platform is started." >&2
elif ! start_demo "${build_ports[@]}"; then
    # Another program holds one of the build's ports: free ports for this run, and the
    # client pointed at them (wine hands the environment on to the Windows program).
    echo "run-wine.sh: the demo platform's default ports are taken; using free ports." >&2
    start_demo --web-port 0 --account-port 0 --qq-port 0 --download-port 0 --stats-port 0 || {
        echo "run-wine.sh: the demo platform did not start" >&2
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

status=0
scripts/wine/run-gui.sh "$prefix" "$client" "$@" || status=$?
exit "$status"
