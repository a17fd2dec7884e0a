#!/usr/bin/env bash
# The installer's and the uninstaller's start paths against the demo platform: each sends
# its one statistics report to the statistics host, takes the answer into the client's
# private temporary folder, removes it when done and exits 0; what another user planted
# under the answers' names in the shared temporary folder (a pipe that would hold the open,
# a link to a file of the player's) neither holds nor redirects a report; the install report leaves the run uncounted, the uninstall report
# counts it. Reports of one installation carry the same machine id (e4) and install time
# (e9). A settings file that cannot be read does not stop a report. Usage (under with_xvfb.sh): report_paths_test.sh <quentessal> <demo-platform>
set -euo pipefail
client="$1"
demo="$2"
export TMPDIR="$E2E_SCRATCH/tmp"
mkdir -p "$TMPDIR"
private="$XDG_RUNTIME_DIR/quentessal"
# The fixed names of the shared temporary folder, taken beforehand.
mkfifo "$TMPDIR/InstallStat.tmp"
echo precious >"$E2E_SCRATCH/precious"
ln -s "$E2E_SCRATCH/precious" "$TMPDIR/UninstallStat.tmp"
ini="$XDG_DATA_HOME/KestoMarwen游戏/vlmr/Tessal.ini"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/demo_platform.sh"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

# run_client LOG SWITCH: one client run against a fresh demo platform, on ports of this
# run's own, logging to LOG. The platform is stopped as soon as the client has ended: its
# log has the line of every request answered.
run_client() {
    local log="$1" switch="$2"
    start_demo_platform "$demo" "$log" || return 1
    local start status=0
    start=$(date +%s%N)
    timeout 20 "$client" "$switch" || status=$?
    elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    stop_demo_platform
    return $status
}
field() { sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p" "$2"; }
param() { tr '&' '\n' <<<"$2" | sed -n "s/^$1=//p"; }

# 1. The install report of a fresh installation.
status=0; run_client "$E2E_SCRATCH/install.log" /setupsucc || status=$?
check "/setupsucc exits 0 (got $status, ${elapsed_ms} ms)" '[[ $status == 0 ]]'
check "one request" '[[ $(wc -l <"$E2E_SCRATCH/install.log") == 1 ]]'
install_query=$(field query "$E2E_SCRATCH/install.log")
check "GET /ps.gif" '[[ $(field method "$E2E_SCRATCH/install.log") == GET && $(field path "$E2E_SCRATCH/install.log") == /ps.gif ]]'
check "install query id=2&gid=1091&e1=wd&e2=... ($install_query)" '[[ $install_query == id=2\&gid=1091\&e1=wd\&e2=* ]]'
check "at=2 for an ordinary installation" '[[ $(param at "$install_query") == 2 ]]'
check "agent HTTPDownloader" '[[ $(field User-Agent "$E2E_SCRATCH/install.log") == HTTPDownloader ]]'
check "the answer went to the private folder and left it" '[[ -d "$private" && $(stat -c %a "$private") == 700 && -z $(ls -A "$private") ]]'
check "the pipe in the shared folder is left alone" '[[ -p "$TMPDIR/InstallStat.tmp" ]]'
check "run not counted" '! grep -q "^RunCount=" "$ini"'
e4=$(param e4 "$install_query")
check "e4 is 32 upper-case hex digits ($e4)" '[[ $e4 =~ ^[0-9A-F]{32}$ ]]'

# 2. An installation of type 1 reports at=3.
sed -i 's/^\[Install\]\r$/&\nInstallType=1\r/' "$ini"
status=0; run_client "$E2E_SCRATCH/install1.log" /setupsucc || status=$?
check "at=3 when InstallType is 1" '[[ $(param at "$(field query "$E2E_SCRATCH/install1.log")") == 3 ]]'
sed -i '/^InstallType=/d' "$ini"

# 3. The uninstall report on the install day.
status=0; run_client "$E2E_SCRATCH/uninstall.log" /uninstallsucc || status=$?
uninstall_query=$(field query "$E2E_SCRATCH/uninstall.log")
check "/uninstallsucc exits 0 (got $status, ${elapsed_ms} ms)" '[[ $status == 0 ]]'
check "one request" '[[ $(wc -l <"$E2E_SCRATCH/uninstall.log") == 1 ]]'
check "e7=1 on the install day" '[[ $(param e7 "$uninstall_query") == 1 ]]'
check "at=6" '[[ $(param at "$uninstall_query") == 6 ]]'
check "no answer stays in the private folder" '[[ -z $(ls -A "$private") ]]'
check "the link in the shared folder redirected nothing" '[[ $(cat "$E2E_SCRATCH/precious") == precious && -L "$TMPDIR/UninstallStat.tmp" ]]'
check "the uninstall run is counted" 'grep -q "^RunCount=1" "$ini"'
check "same e4 in both reports" '[[ $(param e4 "$uninstall_query") == "$e4" ]]'
check "same e9 in both reports" '[[ -n $(param e9 "$install_query") && $(param e9 "$uninstall_query") == $(param e9 "$install_query") ]]'
check "e9's blank is sent as %20" '[[ $(param e9 "$install_query") == *%20* ]]'

# 4. A settings "file" that is a folder reads as absent: the install report still goes out,
# the client exits 0 and the folder stays as it was.
rm -f "$ini"; mkdir -p "$ini/keep"
status=0; run_client "$E2E_SCRATCH/folder.log" /setupsucc || status=$?
check "/setupsucc with a folder for Tessal.ini exits 0 (got $status)" '[[ $status == 0 ]]'
check "its report arrives" '[[ $(field path "$E2E_SCRATCH/folder.log") == /ps.gif ]]'
check "the folder is left alone" '[[ -d "$ini/keep" && -z $(ls -A "$ini/keep") ]]'
# 5. Without a runtime folder (an su or ssh shell), the answers go to this user's own folder
# in the temporary folder, and a pipe there (a crashed run's, or planted) holds nothing.
fallback="$TMPDIR/quentessal-$(id -u)"
mkdir -p -m 700 "$fallback"
mkfifo "$fallback/InstallStat.tmp"
status=0; XDG_RUNTIME_DIR= run_client "$E2E_SCRATCH/fallback.log" /setupsucc || status=$?
check "/setupsucc without a runtime folder exits 0 (got $status)" '[[ $status == 0 ]]'
check "its report arrives" '[[ $(field path "$E2E_SCRATCH/fallback.log") == /ps.gif ]]'
check "nothing stays in the fallback folder" '[[ $(stat -c %a "$fallback") == 700 && -z $(ls -A "$fallback") ]]'
exit $fail
