#!/usr/bin/env bash
# Builds the client and runs it against the demo platform on this machine.
# Usage: scripts/run.sh [release|dev]   (default: release)
# Installs the run packages when missing, configures and builds the preset, starts the
# demo platform server in the background (when it is built and the build's web host is
# on this machine), runs the client on X11, and stops the server when the client exits.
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
    echo "run.sh: $client was not built: the Linux backend (src/platform/gtk) does not" \
        "build the client yet." >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: no X display (DISPLAY is empty). The client runs on X11 (XWayland in a" \
        "Wayland session); for a virtual one: Xvfb :99 & DISPLAY=:99 $0 $*" >&2
    exit 1
fi

# The web host this build was configured with ("host" or "host:port").
web_host="$(sed -n 's/^QUENTESSAL_WEB_HOST:[A-Z]*=//p' "$build/CMakeCache.txt")"
web_name="${web_host%%:*}"
web_port=80
[ "$web_host" != "$web_name" ] && web_port="${web_host##*:}"

demo_pid=""
# shellcheck disable=SC2317  # called by the EXIT trap
stop_demo() {
    if [ -n "$demo_pid" ]; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
        demo_pid=""
    fi
}
trap stop_demo EXIT
trap 'exit 130' INT TERM

case "$web_name" in
localhost | 127.0.0.1 | ::1) on_this_machine=1 ;;
*) on_this_machine=0 ;;
esac
if [ "$on_this_machine" = 1 ] && [ -x "$demo" ]; then
    "$demo" &
    demo_pid=$!
    # Wait until the server listens on the web host's port (at most 10 s).
    for _ in $(seq 100); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$web_port") 2>/dev/null; then break; fi
        if ! kill -0 "$demo_pid" 2>/dev/null; then
            echo "run.sh: the demo platform server exited at start" >&2
            exit 1
        fi
        sleep 0.1
    done
elif [ "$on_this_machine" = 1 ]; then
    echo "run.sh: $demo is not built yet; the client starts without the demo platform." >&2
fi

status=0
GDK_BACKEND=x11 "$client" || status=$?
exit "$status"
