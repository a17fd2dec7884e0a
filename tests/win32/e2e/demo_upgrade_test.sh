#!/usr/bin/env bash
# One case of the Windows update flow (demo_upgrade_test.exe) against the native demo
# platform on free loopback ports, in the end-to-end wine prefix.
# Usage: demo_upgrade_test.sh DEMO_PLATFORM PREFIX TEST_EXE CASE VERSION INSTALLER
# Exits 77 (skipped) when the demo platform, a program of the native build, is not built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
demo="$1" prefix="$2" test_exe="$3" case_name="$4" version="$5" installer="$6"
if [[ ! -x "$demo" ]]; then
    echo "skipped: the demo platform $demo is not built (build the dev preset first)"
    exit 77
fi
source "$here/wine_e2e_lib.sh"
wine_e2e_start "$prefix"
demo_start "$demo" --version "$version" --installer "$installer"
export QUENTESSAL_DEMO_DOWNLOAD_HOST="http://localhost:${demo_ports[download]}"
export QUENTESSAL_DEMO_REQUEST_LOG="Z:${demo_log//\//\\}"
"$WINELOADER" "$test_exe" --gtest_filter="*.$case_name"
