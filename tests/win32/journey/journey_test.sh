#!/usr/bin/env bash
# Runs the Windows journey (win32_journey_test.exe) under wine in its own prefix, against
# the native demo platform on free ports, on the caller's X server (with_xvfb.sh).
# Usage: journey_test.sh DEMO_PLATFORM PREFIX JOURNEY_EXE
# Exits 77 (skipped) when the native demo platform is not built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
demo="$1" prefix="$2" journey="$3"
if [[ ! -x "$demo" ]]; then
    echo "skipped: $demo is not built (build the dev preset first)"
    exit 77
fi
source "$here/../e2e/wine_e2e_lib.sh"
wine_e2e_start "$prefix"
demo_start "$demo"
# The log as the Windows program opens it (wine's drive Z: is the root folder).
export QUENTESSAL_JOURNEY_DEMO_LOG="Z:$demo_log"
status=0
"$WINELOADER" "$journey" || status=$?
if [[ $status != 0 ]]; then
    echo "the platform's requests:"
    sed -E 's/,"headers":\{[^}]*\}//' "$demo_log"
fi
exit $status
