#!/usr/bin/env bash
# A normal start against the demo platform: the client loads the start page with its start
# query, sends the activity report, and brings the login screen from (-2000, -2000) onto
# the screen; the page's enter-game link opens the game window, which loads it (the login
# view does not). A screenshot is kept as $E2E_SCRATCH/login-screen.png (and copied to
# $QUENTESSAL_SCREENSHOT_OUT when set).
# Then the client is asked to close and ended.
# Usage (under with_xvfb.sh --compositor): login_screen_test.sh <quentessal> <demo-platform>
set -euo pipefail
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"
shot="$E2E_SCRATCH/login-screen.png"
ini="$XDG_DATA_HOME/KestoMarwen游戏/vlmr/Tessal.ini"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/demo_platform.sh"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
field() { sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p" <<<"$2"; }
param() { tr '&' '\n' <<<"$2" | sed -n "s/^$1=//p"; }

client_pid=""
stop_all() {
    [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
    stop_demo_platform
    wait 2>/dev/null || true
}
trap stop_all EXIT
# The demo platform on ports of this run's own; the client is pointed at them.
start_demo_platform "$demo" "$log"

"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

# The login window: titled Velmora, 1200 x 800, no longer at the off-screen position.
on_screen=""
for _ in $(seq 1 300); do
    for id in $(xdotool search --name '^Velmora$' 2>/dev/null || true); do
        geometry=$(xwininfo -id "$id" 2>/dev/null || true)
        x=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
        y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
        w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$geometry")
        state=$(sed -n 's/.*Map State: *\([A-Za-z]*\).*/\1/p' <<<"$geometry")
        if [[ $state == IsViewable && $w == 1200 && -n $x && $x -gt -1000 && $y -gt -1000 ]]; then
            on_screen="$id $x $y"
        fi
    done
    [[ -n "$on_screen" ]] && break
    sleep 0.1
done
check "login screen on screen ($on_screen)" '[[ -n "$on_screen" ]]'
read -r _ sx sy <<<"${on_screen:-0 0 0}"
# Centred on the 1280 x 1024 screen (the work area without panels).
check "centred at (40, 112) (got $sx, $sy)" '[[ $sx == 40 && $sy == 112 ]]'

# WebKit paints the page a moment after the view moved into the frame: take pictures until
# the page's gold enter-game button shows at its place, (300, 310) of the 674 x 439 frame
# at (390, 237) of the login window.
bx=$((sx + 390 + 190)); by=$((sy + 237 + 300))
button=""
for _ in $(seq 1 40); do
    /usr/bin/import-im6.q16 -window root "$shot"
    button=$(/usr/bin/convert-im6.q16 "$shot" -format "%[fx:int(255*p{$bx,$by}.r)] %[fx:int(255*p{$bx,$by}.b)]" info: 2>/dev/null || true)
    read -r red blue <<<"${button:-0 0}"
    (( red > 180 && blue < 140 )) && break
    sleep 0.25
done
check "screenshot taken" '[[ -s "$shot" ]]'
check "the login page shows in the frame (button pixel r b: $button)" '(( red > 180 && blue < 140 ))'
if [[ -n "${QUENTESSAL_SCREENSHOT_OUT:-}" ]]; then cp "$shot" "$QUENTESSAL_SCREENSHOT_OUT"; fi

start_line=$(grep '"path":"/vlmr/wd/index.html"' "$log" | head -n1 || true)
query=$(field query "$start_line")
check "start page requested at the web host" '[[ -n "$start_line" && $(field host "$start_line") == web ]]'
check "start query ($query)" '[[ $query == referer=Zazodovir\&frm=vlmr\&version=3000\&installtime=*\&runcount=1\&curtime=*\&showlogintype=3\&regtimes=1 ]]'
for _ in $(seq 1 50); do grep -q '"host":"stats"' "$log" && break; sleep 0.1; done
report=$(grep '"host":"stats"' "$log" | head -n1 || true)
report_query=$(field query "$report")
check "activity report at the statistics host ($report_query)" '[[ $(field path "$report") == /ps.gif && $(param at "$report_query") == 5 ]]'
check "activity recorded in the settings" 'grep -q "^ActiveCount=1" "$ini"'
check "no load error recorded" '! grep -q "^ErrorUrl=" "$ini"'

# The page's enter-game button: the login view cancels that navigation and the game window
# loads it, so the demo platform sees the game page requested exactly once.
if (( red > 180 )); then
    xdotool mousemove "$bx" "$by" click 1
    for _ in $(seq 1 150); do grep -q '"path":"/vlmr/wd/game.html"' "$log" && break; sleep 0.1; done
fi
game_loads=$(grep -c '"path":"/vlmr/wd/game.html"' "$log" || true)
check "the game window loads the enter-game page, the login view does not ($game_loads)" '[[ $game_loads == 1 ]]'
game_window=""
for _ in $(seq 1 100); do
    for id in $(xdotool search --name '^Velmora$' 2>/dev/null || true); do
        geometry=$(xwininfo -id "$id" 2>/dev/null || true)
        w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$geometry")
        state=$(sed -n 's/.*Map State: *\([A-Za-z]*\).*/\1/p' <<<"$geometry")
        [[ $state == IsViewable && $w == 1280 ]] && game_window="$id"
    done
    [[ -n "$game_window" ]] && break
    sleep 0.1
done
check "the game window covers the work area's width ($game_window)" '[[ -n "$game_window" ]]'
check "the client still runs" 'kill -0 "$client_pid" 2>/dev/null'

# A close request from outside; the login window asks first, so the client is ended here.
if [[ -n "$on_screen" ]]; then
    xdotool windowclose "${on_screen%% *}" 2>/dev/null || true
fi
sleep 0.5
kill -TERM "$client_pid" 2>/dev/null || true
wait "$client_pid" 2>/dev/null || true
client_pid=""
exit $fail
