#!/usr/bin/env bash
# Builds the Windows client and runs it under wine64 against the demo platform on this
# machine, for a developer who wants to look at it.
# Usage: scripts/run-wine.sh [client switches...]   (e.g. /ShowDeskTop)
# Builds the mingw preset (QuenTessal.exe) and the demo platform of the dev preset, starts
# the demo platform in the background, runs the client in the private prefix
# build/mingw/wineprefix-run on the caller's X display, and stops the server and the
# prefix's wine processes when the client exits. The exit code is the client's.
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

demo_pid=""
# shellcheck disable=SC2317  # called by the EXIT trap
stop_demo() {
    if [ -n "$demo_pid" ]; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
}
trap stop_demo EXIT
trap 'exit 130' INT TERM

ready="$(mktemp)"
"$demo" --ready-file "$ready" &
demo_pid=$!
for _ in $(seq 100); do
    [ -s "$ready" ] && grep -q '^stats=' "$ready" && break
    if ! kill -0 "$demo_pid" 2>/dev/null; then
        echo "run-wine.sh: the demo platform exited at start (are its ports taken?)" >&2
        exit 1
    fi
    sleep 0.1
done
rm -f "$ready"

status=0
scripts/wine/run-gui.sh "$prefix" "$client" "$@" || status=$?
exit "$status"
