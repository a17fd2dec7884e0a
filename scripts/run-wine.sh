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

source scripts/lib/demo_platform.sh

if [ -n "${QUENTESSAL_WEB_HOST:-}" ]; then
    echo "run-wine.sh: QUENTESSAL_WEB_HOST is set ($QUENTESSAL_WEB_HOST): the client goes to" \
        "the hosts of the environment, and no demo platform is started." >&2
else
    start_demo_for_build build/mingw/CMakeCache.txt "$demo" run-wine.sh || exit 1
fi

status=0
scripts/wine/run-gui.sh "$prefix" "$client" "$@" || status=$?
exit "$status"
