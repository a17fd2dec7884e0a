#!/usr/bin/env bash
# Runs a Windows program under wine64 in a private prefix: the CMAKE_CROSSCOMPILING_EMULATOR
# of the mingw build. Usage: run.sh PREFIX PROGRAM.exe [ARGS...]
# The exit code is the program's (wine reports its low 8 bits).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
prefix="${1:?usage: run.sh PREFIX PROGRAM [ARGS...]}"
shift
# Run outside ctest (no "start" fixture before it): set the prefix up first. The lock
# keeps two first runs from creating the prefix at the same time.
if [ ! -f "$prefix/.quentessal-ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        "$here/prefix.sh" start "$prefix"
    ) 9>"$prefix.lock"
fi
# shellcheck source=scripts/wine/env.sh
source "$here/env.sh" "$prefix"
exec "$WINELOADER" "$@"
