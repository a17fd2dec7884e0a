#!/usr/bin/env bash
# Runs a Windows program that opens windows under wine64, on the X display of the caller
# (with_xvfb.sh), in a private prefix of its own: run-gui.sh PREFIX PROGRAM.exe [ARGS...]
# Wine's desktop process (explorer.exe) opens the display it finds when the prefix's
# server starts, so the server is started here, on this display, and stopped afterwards:
# the prefix is not shared with programs that run on another display at the same time
# (ctest runs these tests one at a time on one prefix). The exit code is the program's.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
prefix="${1:?usage: run-gui.sh PREFIX PROGRAM [ARGS...]}"
shift
[[ -n "${DISPLAY:-}" ]] || { echo "run-gui.sh: no X display" >&2; exit 2; }
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
# The lock's descriptor is not handed on: the server and wine's services outlive their
# starter and would hold the lock.
"$here/prefix.sh" stop "$prefix" 9>&-
"$here/prefix.sh" start "$prefix" 9>&-
# shellcheck source=scripts/wine/env.sh
source "$here/env.sh" "$prefix"
set +e
"$WINELOADER" "$@" 9>&-
status=$?
set -e
"$here/prefix.sh" stop "$prefix" 9>&-
exit "$status"
