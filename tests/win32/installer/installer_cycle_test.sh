#!/usr/bin/env bash
# The installer's whole cycle under wine64, in a fresh prefix of its own, against the
# native demo platform on free loopback ports:
#   1. setup A /S: the files, the two .lnk shortcuts, the Apps & features entry, the
#      browser-emulation value and the installer's settings are there; the install report
#      arrives (and is the only one of the whole run);
#   2. three refusals, each of a client started from the Start-menu shortcut that is
#      offered B and asks: B signed by another publisher, B unsigned, and A's own signed
#      setup announced as B's version. Each is downloaded and refused: the login screen
#      comes back, nothing is recorded, the installed client stays A;
#   3. the upgrade: the client asks, downloads B's setup, verifies it, starts it with the
#      upgrade switches, records LastUpgrade.ini and exits; the setup program replaces the
#      client and starts it; the new client's active report carries B's version, the files
#      are B's, the entry names B's version and the settings are kept;
#   4. uninstall.exe /S (the entry's QuietUninstallString), with the new client running and a
#      start-with-Windows value set: the running client is asked to end, the uninstall report
#      arrives once, the files, shortcuts, entry, browser-emulation value and Run value are
#      gone, the data folder stays.
# Usage (under tests/e2e/lib/with_xvfb.sh):
#   installer_cycle_test.sh DEMO_PLATFORM PREFIX SETUP_A SETUP_B SETUP_B_OTHER
#                           SETUP_B_UNSIGNED CLIENT_A CLIENT_B POST_EXIT VERSION_A VERSION_B
#                           REFER
# Exits 77 (skipped) when the demo platform, a program of the native build, is not built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
demo="$1" prefix="$2" setup_a="$3" setup_b="$4" setup_b_other="$5" setup_b_unsigned="$6"
prefix=$(realpath -m "$prefix")
client_a="$7" client_b="$8" post_exit="$9" version_a="${10}" version_b="${11}" refer="${12}"
if [[ ! -x "$demo" ]]; then
    echo "skipped: the demo platform $demo is not built (build the dev preset first)"
    exit 77
fi
# The Windows end-to-end helpers (prefix, demo platform, cleanup), beside this folder.
# shellcheck source=tests/win32/e2e/wine_e2e_lib.sh
source "$here/../e2e/wine_e2e_lib.sh"
# A fresh prefix: nothing of an earlier run's installation is left in it.
"$wine_e2e_scripts/prefix.sh" stop "$prefix" || true
rm -rf "$prefix"
wine_e2e_start "$prefix"

fail=0
source "$here/../../e2e/lib/check.sh"
# wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_for() {
    local steps=$(($1 * 10)) _
    shift
    for _ in $(seq 1 "$steps"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

drive_c="$prefix/drive_c"
install_dir="$drive_c/Program Files/Velmora"
start_menu_link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velmora.lnk"
desktop_link="$drive_c/users/Public/Desktop/Velmora.lnk"
data_dir="$wine_user_dir/AppData/Roaming/KestoMarwen游戏/vlmr"
ini="$data_dir/Tessal.ini"
last_upgrade="$data_dir/Upgrade/LastUpgrade.ini"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
emulation_key='HKLM\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
all_requests="$e2e_dir/all-requests.jsonl"
: >"$all_requests"

# reg_value KEY NAME: the value's data as reg query prints it (empty when absent).
reg_value() {
    "$WINELOADER" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
ini_value() { tr -d '\r' <"$1" 2>/dev/null | sed -n "/^\[$2\]/,/^\[/s/^$3=//p"; }
field() { sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p"; }
param() { tr '&' '\n' | sed -n "s/^$1=//p"; }
# reports FILE AT: the queries of the statistics reports of that kind ("at") in FILE.
reports() {
    grep '"host":"stats"' "$1" | field query | while IFS= read -r query; do
        [[ $(param at <<<"$query") == "$2" ]] && echo "$query"
    done
}
count_reports() { reports "$1" "$2" | grep -c . || true; }
# The client's windows titled Velmora that are on screen.
viewable_windows() {
    local id
    for id in $(xdotool search --name '^Velmora$' 2>/dev/null || true); do
        [[ $(xwininfo -id "$id" 2>/dev/null) == *'Map State: IsViewable'* ]] && echo "$id"
    done
}
login_pair_shown() { [[ $(viewable_windows | grep -c .) -ge 2 ]]; }
# answer_upgrade_question: waits for the client's upgrade message box, focuses it and
# presses Return (its only button, OK) through the X server; sets client_pid to the
# process that shows it (the client's wine process, from the window's _NET_WM_PID).
answer_upgrade_question() {
    local box="" _
    client_pid=""
    for _ in $(seq 1 300); do
        box=$(xdotool search --onlyvisible --name '^升级提醒$' 2>/dev/null | head -1 || true)
        [[ -n "$box" ]] && break
        sleep 0.1
    done
    [[ -n "$box" ]] || return 1
    client_pid=$(xdotool getwindowpid "$box" 2>/dev/null || true)
    [[ -n "$client_pid" ]] || return 1
    for _ in $(seq 1 50); do
        xdotool windowfocus "$box" 2>/dev/null || true
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$box" ]] && break
        sleep 0.1
    done
    xdotool key Return
}
# demo_stop: stops the demo platform; what it answered is kept in $all_requests.
demo_stop() {
    if [[ -n "$demo_pid" ]]; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
        demo_pid=""
        cat "$demo_log" >>"$all_requests"
    fi
}
# demo_phase ARGS...: a new demo platform for the next step.
demo_phase() {
    demo_stop
    demo_start "$demo" "$@"
}
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
# answered PATH: the demo platform has answered PATH with 200.
answered() { [[ $(grep -F "\"path\":\"$1\"" "$demo_log") == *'"status":200'* ]]; }
# ended PID: the process has ended (a zombie counts).
ended() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
    [[ $state == Z* ]]
}
wait_gone() { [[ -n "$2" ]] && wait_for "$1" ended "$2"; }
# link_names_client LINK: the shortcut's target is the installed client.
link_names_client() {
    local text
    text=$({ strings -a "$1"; strings -a -el "$1"; } 2>/dev/null)
    [[ $text == *'C:\Program Files\Velmora\QuenTessal.exe'* ]]
}
# start_client_from_menu: the installed client through its Start-menu shortcut (wine's
# start.exe opens it as the shell does and returns).
start_client_from_menu() {
    "$WINELOADER" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Velmora.lnk'
}

# ---- 1. Install A silently ----------------------------------------------------------------
demo_phase
status=0
timeout 120 "$WINELOADER" "$setup_a" /S || status=$?
check "setup A /S exits 0 (got $status)" '[[ $status == 0 ]]'
wait_for 60 bash -c "grep -q '\"host\":\"stats\"' '$demo_log'" || true
install_query=$(reports "$demo_log" 2 | head -1)
check "the install report arrives (at=2, install type 0)" '[[ -n $install_query ]]'
check "the install report names A's version $version_a" \
    '[[ $(param e8 <<<"$install_query") == ${version_a//./} ]]'
check "the install report names the channel $refer" '[[ $(param e2 <<<"$install_query") == "$refer" ]]'
check "QuenTessal.exe is A's" 'cmp -s "$install_dir/QuenTessal.exe" "$client_a"'
# (osslsigncode names the signer even though it does not trust the demo root.)
check "uninstall.exe is installed, signed by the demo publisher" \
    '[[ $(osslsigncode verify -in "$install_dir/uninstall.exe" 2>&1) == *"Subject: /CN=QuenTessal Demo Publisher"* ]]'
check "the Start-menu shortcut names the client" 'link_names_client "$start_menu_link"'
check "the desktop shortcut names the client" 'link_names_client "$desktop_link"'
check "entry DisplayName Velmora" '[[ $(reg_value "$uninstall_key" DisplayName) == Velmora ]]'
check "entry DisplayVersion $version_a" '[[ $(reg_value "$uninstall_key" DisplayVersion) == "$version_a" ]]'
check "entry DisplayIcon is the client" \
    '[[ $(reg_value "$uninstall_key" DisplayIcon) == "\"C:\\Program Files\\Velmora\\QuenTessal.exe\",0" ]]'
check "entry Publisher QuenTessal Demo Publisher" \
    '[[ $(reg_value "$uninstall_key" Publisher) == "QuenTessal Demo Publisher" ]]'
check "entry QuietUninstallString" \
    '[[ $(reg_value "$uninstall_key" QuietUninstallString) == "\"C:\\Program Files\\Velmora\\uninstall.exe\" /S" ]]'
check "entry UninstallString" \
    '[[ $(reg_value "$uninstall_key" UninstallString) == "\"C:\\Program Files\\Velmora\\uninstall.exe\"" ]]'
size_kb=$(reg_value "$uninstall_key" EstimatedSize)
check "entry EstimatedSize is the files' size in KiB ($size_kb)" \
    '(( size_kb * 1024 >= $(size_of "$install_dir/QuenTessal.exe") ))'
emulation=$(reg_value "$emulation_key" QuenTessal.exe)
echo "FEATURE_BROWSER_EMULATION QuenTessal.exe = $emulation"
check "browser emulation 11001 for QuenTessal.exe" '[[ $emulation == 0x2af9 ]]'
check "settings: Install/InstallType=0" '[[ $(ini_value "$ini" Install InstallType) == 0 ]]'
check "settings: Common/Refer=$refer" '[[ $(ini_value "$ini" Common Refer) == "$refer" ]]'
guid=$(ini_value "$ini" Install GUID)
install_time=$(ini_value "$ini" Install InstallTime)

# ---- 2. Refusals: nothing starts, the login screen comes back -----------------------------
# refuse NAME INSTALLER: one client run offered B with INSTALLER behind it.
refuse() {
    local name="$1" installer="$2"
    demo_phase --version "$version_b" --installer "$installer"
    start_client_from_menu
    check "$name: the client asks" 'answer_upgrade_question'
    # The client removes a refused download at once: what shows it was fetched is the
    # demo platform's answer.
    check "$name: the installer is downloaded" 'wait_for 60 answered /marwen/vlmr/official/dedezezera.exe'
    check "$name: the login screen comes back" 'wait_for 60 login_pair_shown'
    check "$name: nothing recorded" '[[ ! -e "$last_upgrade" ]]'
    check "$name: the installed client is still A" 'cmp -s "$install_dir/QuenTessal.exe" "$client_a"'
    check "$name: the entry still names $version_a" \
        '[[ $(reg_value "$uninstall_key" DisplayVersion) == "$version_a" ]]'
    # The client ends the way the setup program ends it.
    "$WINELOADER" "$post_exit" || true
    check "$name: the client ends when asked" 'wait_gone 60 $client_pid'
}
refuse "another publisher" "$setup_b_other"
refuse "unsigned" "$setup_b_unsigned"
# A's own signed setup, whose version resource names A, served as B.
refuse "another version" "$setup_a"

# ---- 3. The upgrade to B ----------------------------------------------------------------
run_count=$(ini_value "$ini" Common RunCount)
demo_phase --version "$version_b" --installer "$setup_b"
start_client_from_menu
check "upgrade: the client asks" 'answer_upgrade_question'
check "upgrade: the old client exits by itself" 'wait_gone 120 $client_pid'
check "upgrade: LastUpgrade.ini records $version_b" \
    '[[ $(ini_value "$last_upgrade" version lastUpgradeVer) == "$version_b" ]]'
b_active() { [[ -n $(reports "$demo_log" 5 | while IFS= read -r q; do
    [[ $(param e8 <<<"$q") == "${version_b//./}" ]] && echo "$q"; done) ]]; }
check "upgrade: the new client starts by itself and reports version ${version_b//./}" \
    'wait_for 120 b_active'
check "upgrade: QuenTessal.exe is B's" 'cmp -s "$install_dir/QuenTessal.exe" "$client_b"'
check "upgrade: the entry names $version_b" \
    '[[ $(reg_value "$uninstall_key" DisplayVersion) == "$version_b" ]]'
check "upgrade: the settings are kept (GUID, InstallTime, Refer)" \
    '[[ -n $guid && $(ini_value "$ini" Install GUID) == "$guid" && $(ini_value "$ini" Install InstallTime) == "$install_time" && $(ini_value "$ini" Common Refer) == "$refer" ]]'
check "upgrade: the new client counted its run ($run_count before)" \
    '(( $(ini_value "$ini" Common RunCount) > run_count ))'
check "upgrade: the shortcuts are still there" '[[ -s "$start_menu_link" && -s "$desktop_link" ]]'

# ---- 4. Uninstall silently, with the new client running -----------------------------------
"$WINELOADER" reg add "$run_key" /v Velmora /t REG_SZ \
    /d '"C:\Program Files\Velmora\QuenTessal.exe" /autorun' /f >/dev/null 2>&1
check "the start-with-Windows value is set for the test" '[[ -n $(reg_value "$run_key" Velmora) ]]'
demo_phase
status=0
"$WINELOADER" 'C:\Program Files\Velmora\uninstall.exe' /S || status=$?
check "uninstall.exe /S starts (got $status)" '[[ $status == 0 ]]'
# The uninstaller runs from a copy of itself in the temporary folder; its work is done
# when the installation folder is gone.
check "uninstall: the files are gone" 'wait_for 120 bash -c "[[ ! -e \"$install_dir\" ]]"'
check "uninstall: the uninstall report arrives" 'wait_for 30 bash -c "grep -q at=6 \"$demo_log\""'
check "uninstall: the shortcuts are gone" '[[ ! -e "$start_menu_link" && ! -e "$desktop_link" ]]'
check "uninstall: the entry is gone" '! "$WINELOADER" reg query "$uninstall_key" >/dev/null 2>&1'
check "uninstall: the browser emulation value is gone" '[[ -z $(reg_value "$emulation_key" QuenTessal.exe) ]]'
check "uninstall: the start-with-Windows value is gone" '[[ -z $(reg_value "$run_key" Velmora) ]]'
check "uninstall: the running client was asked to end" \
    'wait_for 30 bash -c "[[ -z \$(xdotool search --name \"^Velmora\$\" 2>/dev/null) ]]"'
check "uninstall: the data folder stays" '[[ -s "$ini" && -s "$last_upgrade" ]]'
demo_stop

# ---- The whole run's reports ---------------------------------------------------------------
installs=$(count_reports "$all_requests" 2)
uninstalls=$(count_reports "$all_requests" 6)
echo "install reports: $installs, uninstall reports: $uninstalls"
echo "versions seen in the reports (e8, report kind at):"
grep '"host":"stats"' "$all_requests" | field query | while IFS= read -r q; do
    echo "  e8=$(param e8 <<<"$q") at=$(param at <<<"$q")"
done | sort | uniq -c
check "exactly one install report" '[[ $installs == 1 ]]'
check "exactly one uninstall report" '[[ $uninstalls == 1 ]]'
check "the uninstall report names B's version" \
    '[[ $(reports "$all_requests" 6 | param e8) == ${version_b//./} ]]'
exit $fail
