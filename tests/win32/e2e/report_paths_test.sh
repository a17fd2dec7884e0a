#!/usr/bin/env bash
# The installer's and the uninstaller's start paths of QuenTessal.exe under wine, against
# the native demo platform on free loopback ports, over WinINet: each sends its one
# report with the same fields as the Linux client, takes the answer into the temporary folder,
# removes it when the report is done and exits 0. Usage (under tests/e2e/lib/with_xvfb.sh, for wine's windows):
#   report_paths_test.sh DEMO_PLATFORM PREFIX QUENTESSAL_EXE
# Exits 77 (skipped) when the demo platform, a program of the native build, is not built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
demo="$1" prefix="$2" client="$3"
if [[ ! -x "$demo" ]]; then
    echo "skipped: the demo platform $demo is not built (build the dev preset first)"
    exit 77
fi
source "$here/wine_e2e_lib.sh"
wine_e2e_start "$prefix"
ini="$wine_user_dir/AppData/Roaming/KestoMarwen游戏/vlmr/Tessal.ini"
temp="$wine_user_dir/Temp"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/check.sh"
field() { sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p" "$2"; }
param() { tr '&' '\n' <<<"$2" | sed -n "s/^$1=//p"; }

# run_client LOG SWITCH: one client run against a fresh demo platform logging to LOG.
run_client() {
    local log="$1" switch="$2" status=0
    demo_start "$demo"
    timeout 60 "$WINELOADER" "$client" "$switch" || status=$?
    kill "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
    demo_pid=""
    cp "$demo_log" "$log"
    return $status
}

# 1. The install report of a fresh installation.
status=0; run_client "$e2e_dir/install.log" /setupsucc || status=$?
check "/setupsucc exits 0 (got $status)" '[[ $status == 0 ]]'
check "one request" '[[ $(wc -l <"$e2e_dir/install.log") == 1 ]]'
install_query=$(field query "$e2e_dir/install.log")
check "GET /ps.gif on the statistics host" '[[ $(field host "$e2e_dir/install.log") == stats && $(field method "$e2e_dir/install.log") == GET && $(field path "$e2e_dir/install.log") == /ps.gif ]]'
check "install query id=2&gid=1091&e1=wd&e2=... ($install_query)" '[[ $install_query == id=2\&gid=1091\&e1=wd\&e2=* ]]'
check "at=2 for an ordinary installation" '[[ $(param at "$install_query") == 2 ]]'
check "e8 is the client version 3000" '[[ $(param e8 "$install_query") == 3000 ]]'
check "agent HTTPDownloader" '[[ $(field User-Agent "$e2e_dir/install.log") == HTTPDownloader ]]'
check "the answer leaves the temporary folder with the report" '[[ ! -e "$temp/InstallStat.tmp" ]]'
check "run not counted" '! grep -q "^RunCount=" "$ini"'
crlf_only() { [[ -s "$1" ]] && ! LC_ALL=C grep -q -v $'\r$' "$1"; }
check "the settings file has CRLF line breaks" 'crlf_only "$ini"'
e4=$(param e4 "$install_query")
e5=$(param e5 "$install_query")
check "e4 is 32 upper-case hex digits ($e4)" '[[ $e4 =~ ^[0-9A-F]{32}$ ]]'
check "e5, the machine id, is 32 lower-case hex digits ($e5)" '[[ $e5 =~ ^[0-9a-f]{32}$ ]]'

# 2. The uninstall report on the install day.
status=0; run_client "$e2e_dir/uninstall.log" /uninstallsucc || status=$?
uninstall_query=$(field query "$e2e_dir/uninstall.log")
check "/uninstallsucc exits 0 (got $status)" '[[ $status == 0 ]]'
check "one request" '[[ $(wc -l <"$e2e_dir/uninstall.log") == 1 ]]'
check "e7=1 on the install day" '[[ $(param e7 "$uninstall_query") == 1 ]]'
check "at=6" '[[ $(param at "$uninstall_query") == 6 ]]'
check "the answer leaves the temporary folder with the report" '[[ ! -e "$temp/UninstallStat.tmp" ]]'
check "the uninstall run is counted" 'grep -q "^RunCount=1" "$ini"'
check "same e4 in both reports" '[[ $(param e4 "$uninstall_query") == "$e4" ]]'
check "same e5 in both reports" '[[ $(param e5 "$uninstall_query") == "$e5" ]]'
check "same e9 in both reports" '[[ -n $(param e9 "$install_query") && $(param e9 "$uninstall_query") == $(param e9 "$install_query") ]]'
check "the blank of e9 is sent as %20" '[[ $(param e9 "$install_query") == *%20* ]]'
exit $fail
