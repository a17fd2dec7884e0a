#!/usr/bin/env bash
# The upgrade progress window of the real client against the demo platform, which offers
# 3.0.0.1 and sends a 3 MB installer slowly (--throttle): after the player's OK on the
# upgrade question, the progress window comes on screen and its percentage (also in its
# title) moves on; its cancel button breaks the transfer off (the demo platform logs the
# aborted answer), the partial file goes, nothing is recorded and the login screen is back.
# A screenshot of the window is kept as $E2E_SCRATCH/upgrade-progress.png (and copied to
# $QUENTESSAL_SCREENSHOT_OUT when set).
# Usage (under with_xvfb.sh): upgrade_progress_test.sh <quentessal> <demo-platform>
set -euo pipefail
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"
shot="$E2E_SCRATCH/upgrade-progress.png"
upgrade="$XDG_CACHE_HOME/KestoMarwen游戏/vlmr/Upgrade"  # the download goes with the user's caches
source "$(dirname "${BASH_SOURCE[0]}")/../lib/demo_platform.sh"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
geometry_of() { xwininfo -id "$1" 2>/dev/null || true; }
value_of() { sed -n "s/.*$1: *\(-\?[0-9A-Za-z]*\).*/\1/p" <<<"$2"; }
percent_of() { sed -n 's/.* \([0-9]*\)%$/\1/p' <<<"$1"; }

client_pid=""
stop_all() {
    [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
    stop_demo_platform
    wait 2>/dev/null || true
}
trap stop_all EXIT

head -c $((3 * 1024 * 1024)) /dev/urandom >"$E2E_SCRATCH/big.exe"
start_demo_platform "$demo" "$log" --version 3.0.0.1 --installer "$E2E_SCRATCH/big.exe" \
    --throttle 100000
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

# The upgrade question, once the login page has loaded; OK is its only button.
box=""
for _ in $(seq 1 300); do
    box=$(xdotool search --onlyvisible --name '^升级提醒$' 2>/dev/null | head -1 || true)
    [[ -n "$box" ]] && break
    sleep 0.1
done
check "the upgrade question appears" '[[ -n "$box" ]]'
[[ -n "$box" ]] || exit 1
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.3
xdotool key Return

# The progress window: 400 x 160, viewable, titled with its percentage.
progress=""
for _ in $(seq 1 200); do
    for id in $(xdotool search --name '^Velmora 更新 ' 2>/dev/null || true); do
        g=$(geometry_of "$id")
        if [[ $(value_of "Map State" "$g") == IsViewable && $(value_of Width "$g") == 400 &&
              $(value_of Height "$g") == 160 ]]; then
            progress=$id
        fi
    done
    [[ -n "$progress" ]] && break
    sleep 0.1
done
check "the progress window is on screen ($progress)" '[[ -n "$progress" ]]'
[[ -n "$progress" ]] || exit 1
first=$(percent_of "$(xdotool getwindowname "$progress")")
later="$first"
for _ in $(seq 1 100); do
    later=$(percent_of "$(xdotool getwindowname "$progress" 2>/dev/null || true)")
    [[ -n "$later" && -n "$first" && $later -gt $first && $later -ge 3 ]] && break
    sleep 0.1
done
check "its percentage moves on ($first% -> $later%)" '[[ -n "$later" && $later -gt $first ]]'
check "the login screen is hidden meanwhile" \
    '! xdotool search --onlyvisible --name "^Velmora$" >/dev/null 2>&1'
check "the partial installer is being written" '[[ -s "$upgrade/QuenTessalUpgrade.exe" ]]'
/usr/bin/import-im6.q16 -window root "$shot" 2>/dev/null || true
if [[ -n "${QUENTESSAL_SCREENSHOT_OUT:-}" && -s "$shot" ]]; then cp "$shot" "$QUENTESSAL_SCREENSHOT_OUT"; fi

# Cancel, at (300, 120) - (380, 148) of the window.
g=$(geometry_of "$progress")
px=$(value_of "Absolute upper-left X" "$g")
py=$(value_of "Absolute upper-left Y" "$g")
xdotool mousemove $((px + 340)) $((py + 134))
sleep 0.2
xdotool click 1
for _ in $(seq 1 100); do grep -q '"event":"aborted"' "$log" && break; sleep 0.1; done
aborted=$(grep '"event":"aborted"' "$log" || true)
check "the demo platform sees the installer's answer broken off" \
    '[[ $aborted == *"\"path\":\"/marwen/vlmr/official/dedezezera.exe\""* ]]'
for _ in $(seq 1 50); do [[ -e "$upgrade/QuenTessalUpgrade.exe" ]] || break; sleep 0.1; done
check "the partial installer is gone" '[[ ! -e "$upgrade/QuenTessalUpgrade.exe" ]]'
check "nothing is recorded" '[[ ! -e "$upgrade/LastUpgrade.ini" ]]'
login=""
for _ in $(seq 1 50); do
    for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null || true); do
        [[ $(value_of Width "$(geometry_of "$id")") == 1200 ]] && login=$id
    done
    [[ -n "$login" ]] && break
    sleep 0.1
done
check "the login screen is back ($login)" '[[ -n "$login" ]]'
check "the progress window is gone" \
    '[[ $(value_of "Map State" "$(geometry_of "$progress")") != IsViewable ]]'
installer_requests=$(grep '"status"' "$log" | grep -c dedezezera.exe || true)
check "the installer was asked for once, no retry ($installer_requests)" '[[ $installer_requests == 1 ]]'
check "the client still runs" 'kill -0 "$client_pid" 2>/dev/null'

# The web engine's processes go with the client; wait for them too, so nothing still
# writes into the scratch folder when it is removed.
helpers=$(pgrep -P "$client_pid" || true)
kill -TERM "$client_pid" 2>/dev/null || true
wait "$client_pid" 2>/dev/null || true
client_pid=""
for pid in $helpers; do
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
done
exit $fail
