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

source scripts/lib/demo_platform.sh
web_host="$(sed -n "s/^QUENTESSAL_WEB_HOST:[A-Z]*=//p" "$build/CMakeCache.txt")"
web_name="${web_host%%:*}"

case "$web_name" in
localhost | 127.0.0.1 | ::1) on_this_machine=1 ;;
*) on_this_machine=0 ;;
esac
if [ -n "${QUENTESSAL_WEB_HOST:-}" ]; then
    echo "run.sh: QUENTESSAL_WEB_HOST is set ($QUENTESSAL_WEB_HOST): the client goes to the" \
        "hosts of the environment, and no demo platform is started." >&2
elif [ "$on_this_machine" = 1 ] && [ -x "$demo" ]; then
    start_demo_for_build "$build/CMakeCache.txt" "$demo" run.sh || exit 1
elif [ "$on_this_machine" = 1 ]; then
    echo "run.sh: $demo is not built yet; the client starts without the demo platform." >&2
fi

status=0
GDK_BACKEND=x11 "$client" || status=$?
exit "$status"
