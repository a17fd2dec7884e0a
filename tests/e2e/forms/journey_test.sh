#!/usr/bin/env bash
# A player's whole journey through the real client against the demo platform: the login
# page, typing a name and entering the game, the scan-to-pay pop-up (twice), to the tray
# and back, the settings menu (clear the cache, start with the OS on and off), the game
# page's return link, the QQ sign-in, and the close button. Each step waits for its
# positive signal (the request that must reach the demo platform, the window that must
# show) and then checks the windows' states, and pixels where they matter.
# The tray host is the test's own StatusNotifierWatcher on a private session bus, and the
# outside browser a stand-in "iexplore" that records what it was asked to open.
# Screenshots are kept in $E2E_SCRATCH (and copied to $QUENTESSAL_SCREENSHOT_OUT, a folder,
# when set): game-window.png, scan-popup.png, qq-popup.png.
# Usage (under with_xvfb.sh --compositor; E2E_WM=openbox for the window-manager run):
#   journey_test.sh <quentessal> <quentessal-demo-platform>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# A private session bus for the tray host and the client, ended with the test.
if [[ -z ${JOURNEY_PRIVATE_BUS:-} ]]; then
    JOURNEY_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"  # the demo platform's request log: e2e_helpers.sh waits on it
source "$here/../skin/e2e_helpers.sh"
source "$here/../lib/demo_platform.sh"
source "$here/../lib/client_windows.sh"
export NO_AT_BRIDGE=1  # no accessibility bus to start and leave behind
tray="$here/../lib/tray_host.py"
tray_state="$E2E_SCRATCH/tray.state"
outside="$E2E_SCRATCH/outside.log"
autostart="$XDG_CONFIG_HOME/autostart"
screen_w=1280 screen_h=1024

pids=()
client_pid=""
stop_all() {
    [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
    stop_demo_platform
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop_all EXIT

field() { sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p" <<<"$2"; }
param() { tr '&' '\n' <<<"$2" | sed -n "s/^$1=//p"; }
requests() { grep -c -- "$1" "$log" || true; }
new_requests() { new_lines | grep -c -- "$1" || true; }
# yellow_pixels SHOT X Y W H: how many pixels of the area are the title label's yellow.
yellow_pixels() {
    /usr/bin/convert-im6.q16 "$(shot_path "$1")" -crop "${4}x${5}+${2}+${3}" +repage \
        -fx '(r>0.7 && g>0.7 && b<0.45) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}
keep_shot() {
    if [[ -n ${QUENTESSAL_SCREENSHOT_OUT:-} ]]; then
        mkdir -p "$QUENTESSAL_SCREENSHOT_OUT"
        cp "$(shot_path "$1")" "$QUENTESSAL_SCREENSHOT_OUT/$1.png"
    fi
}
# crop_shot FROM TO X Y W H: the part of a screenshot that shows one window.
crop_shot() {
    /usr/bin/convert-im6.q16 "$(shot_path "$1")" -crop "${5}x${6}+${3}+${4}" +repage \
        "$(shot_path "$2")"
}
# wait_login_page SHOT: screenshots until the login page's gold enter-game button shows at
# (190, 300) of the page frame; sets red and blue. Gold in either of the button's states
# (its lit hover state reads about 249/149), never the page's dark ground.
gold() { (( ${red:-0} > 180 && ${blue:-255} < 170 && red - blue > 60 )); }
wait_login_page() {
    for _ in $(seq 1 120); do
        shot "$1"
        read -r red _ blue <<<"$(pixel "$1" $((frame_x + 190)) $((frame_y + 300)))"
        gold && return 0
        sleep 0.25
    done
    return 1
}
# pick_menu N: the Nth item of the pop-up menu that the last click opened.
pick_menu() {
    for _ in $(seq 1 "$1"); do xdotool key Down; done
    xdotool key Return
}

# The window manager, when this run has one.
if [[ -n ${E2E_WM:-} ]]; then
    command -v "$E2E_WM" >/dev/null || { echo "no $E2E_WM installed: skipped"; exit 77; }
    "$E2E_WM" --sm-disable >"$E2E_SCRATCH/wm.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi

# The tray host, the stand-in outside browser, the demo platform on ports of this run's own.
/usr/bin/python3 "$tray" serve "$tray_state" >"$E2E_SCRATCH/tray.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do grep -q '^ready' "$tray_state" 2>/dev/null && break; sleep 0.05; done
check "the tray host owns the watcher's name" 'grep -q "^ready" "$tray_state"'
mkdir -p "$E2E_SCRATCH/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$outside" >"$E2E_SCRATCH/bin/iexplore"
chmod +x "$E2E_SCRATCH/bin/iexplore"
export PATH="$E2E_SCRATCH/bin:$PATH"
start_demo_platform "$demo" "$log"

"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

# 1. The login page shows: the pair on the screen, the page's gold button in the frame.
wait_viewable 1200 800 30 || true
login_id=$win_id login_x=${win_x:-0} login_y=${win_y:-0}
check "login screen on the screen ($login_id at $login_x, $login_y)" '[[ -n $login_id ]]'
check "login and backdrop both shown" '[[ $(count_viewable 1200 800) == 2 ]]'
frame_x=$((login_x + 390)) frame_y=$((login_y + 237))
wait_login_page login || true
check "the login page shows in the frame (button $red $blue)" 'gold'
check "start page requested once" '[[ $(requests "\"path\":\"/vlmr/wd/index.html\"") == 1 ]]'

# 2. Type a name into the page's user field and enter the game.
mark
xdotool mousemove $((frame_x + 337)) $((frame_y + 181)) click 1
sleep 0.3
xdotool type --delay 60 "journeyer"
xdotool mousemove $((frame_x + 337)) $((frame_y + 315)) click 1
wait_for_new '"path":"/vlmr/wd/game.html"' 20
game_line=$(new_lines | grep '"path":"/vlmr/wd/game.html"' | head -n1 || true)
game_query=$(field query "$game_line")
check "the game page is requested with the typed name ($game_query)" \
    '[[ $(param wd_username "$game_query") == journeyer && $(param wd_entergame "$game_query") == 1 ]]'
check "once: by the game window, not by the login view" '[[ $(new_requests "/vlmr/wd/game.html") == 1 ]]'
wait_viewable "$screen_w" "$screen_h" 20 || true
game_id=$win_id
check "the game window covers the work area ($game_id at ${win_x:-?}, ${win_y:-?})" \
    '[[ -n $game_id && $win_x == 0 && $win_y == 0 ]]'
wait_gone 1200 800 10 || true
check "login and backdrop hidden" '[[ $(count_viewable 1200 800) == 0 ]]'
# The page below the 27-pixel title bar shows once painted; the title label, first
# "Velmora", then carries the page's longer title (yellow text reaching further right).
settle_on game 640 700 "35 81 60" 20 || true
check_pixel "the game page shows below the title bar" game 640 700 "35 81 60" 30
label_tail=0
for _ in $(seq 1 40); do
    shot game
    label_tail=$(yellow_pixels game 110 5 230 20)
    (( label_tail > 20 )) && break
    sleep 0.25
done
check "the title label shows the page's title ($label_tail pixels past \"Velmora\")" '(( label_tail > 20 ))'
keep_shot game
cp "$(shot_path game)" "$(shot_path game-window)" && keep_shot game-window

# The game page's links that leave the client: a new window and a ".exe" open outside.
xdotool mousemove 176 47 click 1
xdotool mousemove 288 47 click 1
for _ in $(seq 1 100); do [[ $(wc -l <"$outside" 2>/dev/null || echo 0) -ge 2 ]] && break; sleep 0.1; done
check "the new-window link opens outside" 'grep -q "/vlmr/wd/news.html" "$outside"'
check "the .exe link opens outside" 'grep -q "/download/VelmoraMicroClient.exe" "$outside"'
check "the game window stays" '[[ $(count_viewable "$screen_w" "$screen_h") == 1 ]]'

# 3. The scan-to-pay button: the pop-up opens 18 pixels below the pointer with the QR-code
#    page; a second request replaces it.
scan_bx=$((screen_w - 330)) scan_by=14
mark
xdotool mousemove "$scan_bx" "$scan_by" click 1
wait_for_new '"path":"/pay/wd-qrcode.html"' 20
scan_query=$(field query "$(new_lines | grep '"path":"/pay/wd-qrcode.html"' | tail -n1)")
check "QR-code page requested for gid=1091, the server and the player ($scan_query)" \
    '[[ $scan_query == "gid=1091&sid=1&uid=journeyer" ]]'
wait_viewable 278 329 10 || true
scan_id=$win_id scan_x=${win_x:-0} scan_y=${win_y:-0}
check "the scan pop-up beside the pointer ($scan_x, $scan_y for the pointer at $scan_bx, $scan_by)" \
    '[[ -n $scan_id && $scan_x == "$scan_bx" && $scan_y == $((scan_by + 18)) ]]'
# The code's top-left finder square: dark centre, light quiet zone (page (35, 40) + 7 px
# per module, the view at (2, 31) of the pop-up).
qr_x=$((scan_x + 2 + 35)) qr_y=$((scan_y + 31 + 40))
settle_on scan $((qr_x + 38)) $((qr_y + 38)) "0 0 0" 20 || true
check_pixel "the QR code's finder centre is dark" scan $((qr_x + 38)) $((qr_y + 38)) "0 0 0" 40
check_pixel "its quiet zone is light" scan $((qr_x + 7)) $((qr_y + 7)) "255 255 255" 40
crop_shot scan scan-popup $((scan_x - 40)) $((scan_y - 40)) 358 409
keep_shot scan-popup
mark
xdotool mousemove "$scan_bx" "$scan_by" click 1
wait_for_new '"path":"/pay/wd-qrcode.html"' 20
check "a second request loads the page again" '[[ $(new_requests "/pay/wd-qrcode.html") == 1 ]]'
wait_viewable 278 329 10 || true
for _ in $(seq 1 50); do [[ $(count_viewable 278 329) == 1 && $win_id != "$scan_id" ]] && break; sleep 0.1; wait_viewable 278 329 1 || true; done
check "one scan pop-up, a new one ($scan_id replaced by $win_id)" \
    '[[ $(count_viewable 278 329) == 1 && $win_id != "$scan_id" ]]'

# 4. To the tray: the game window hides behind an icon of the tray host (the scan pop-up
#    closes with it); the icon's "打开" brings it back.
items_before=$(grep -c '^item ' "$tray_state" || true)
xdotool mousemove $((screen_w - 95)) 14 click 1
for _ in $(seq 1 100); do [[ $(grep -c '^item ' "$tray_state" || true) -gt $items_before ]] && break; sleep 0.1; done
check "a tray icon is registered with the tray host" '[[ $(grep -c "^item " "$tray_state" || true) -gt $items_before ]]'
wait_gone "$screen_w" "$screen_h" 10 || true
check "the game window is hidden" '[[ $(count_viewable "$screen_w" "$screen_h") == 0 ]]'
wait_gone 278 329 10 || true
check "the scan pop-up closed with it" '[[ $(count_viewable 278 329) == 0 ]]'
/usr/bin/python3 "$tray" menu "$tray_state" 打开 || true
wait_viewable "$screen_w" "$screen_h" 10 || true
check "打开 in the tray menu shows the game window again" '[[ -n $win_id ]]'

# 5. The settings menu (刷新, 清理缓存, 开机启动 below the 设置 button).
settings_x=$((screen_w - 148)) settings_y=14
#  a. Clear the cache; the message box says it is done. The page's session cookie, set
#     when the game page first loaded, is still sent when the page is refreshed afterwards.
xdotool mousemove "$settings_x" "$settings_y" click 1
sleep 0.5
pick_menu 2
wait_box 30 || true
check "a message box reports the cleaned cache" '[[ -n $box_id ]]'
[[ -n $box_id ]] && answer_box ok
mark
xdotool mousemove "$settings_x" "$settings_y" click 1
sleep 0.5
pick_menu 1
wait_for_new '"path":"/vlmr/wd/game.html"' 20
refresh_line=$(new_lines | grep '"path":"/vlmr/wd/game.html"' | tail -n1 || true)
check "刷新 loads the game page again" '[[ -n $refresh_line ]]'
check "with the session cookie set before the cleaning" '[[ $(field Cookie "$refresh_line") == *vlmr_session=demo* ]]'
#  b. Start with the OS: on writes an XDG autostart entry that starts the client with
#     /autorun; off removes it.
xdotool mousemove "$settings_x" "$settings_y" click 1
sleep 0.5
pick_menu 3
entry=""
for _ in $(seq 1 100); do
    entry=$(grep -l -- '/autorun' "$autostart"/*.desktop 2>/dev/null | head -n1 || true)
    [[ -n $entry ]] && break
    sleep 0.1
done
check "开机启动 on: an autostart entry appears ($entry)" '[[ -n $entry ]]'
check "it starts this client with /autorun" \
    '[[ -n $entry ]] && grep -q "^Exec=.*$(basename "$client").* /autorun" "$entry"'
xdotool mousemove "$settings_x" "$settings_y" click 1
sleep 0.5
pick_menu 3
for _ in $(seq 1 100); do [[ -n $entry && ! -e $entry ]] && break; sleep 0.1; done
check "开机启动 off: the entry goes" '[[ -n $entry && ! -e $entry ]]'

# 6. The page's return link closes the game window; the login screen comes back and the
#    start page is requested again.
mark
xdotool mousemove 64 47 click 1
wait_for_new '"query":"referer=Zazodovir' 20
check "the start page is requested again" '[[ $(new_lines | grep "\"path\":\"/vlmr/wd/index.html\"" | grep -c "referer=Zazodovir") == 1 ]]'
wait_gone "$screen_w" "$screen_h" 10 || true
check "the game window is gone" '[[ $(count_viewable "$screen_w" "$screen_h") == 0 ]]'
wait_viewable 1200 800 10 || true
check "login and backdrop shown again" '[[ $(count_viewable 1200 800) == 2 ]]'
read -r login_id login_x login_y _ <<<"$(viewable 1200 800 | head -n1)"
frame_x=$((login_x + 390)) frame_y=$((login_y + 237))
wait_login_page back || true
check "the login page shows again (button $red $blue)" 'gold'

# 7. QQ sign-in: the page's QQ link opens the centred QQ pop-up with the gateway's sign-in
#    page; signing in hands the account host's login address to the login view, once, and
#    the pop-up closes; the login page then shows the player signed in.
mark
xdotool mousemove $((frame_x + 408)) $((frame_y + 363)) click 1
wait_for_new '"path":"/qqconn/oauth/redirect_to_login.php"' 20
check "the QQ-login gateway is asked" '[[ $(new_requests "/qqconn/oauth/redirect_to_login.php") == 1 ]]'
wait_viewable 880 420 10 || true
qq_id=$win_id qq_x=${win_x:-0} qq_y=${win_y:-0}
check "the QQ pop-up is centred ($qq_x, $qq_y)" \
    '[[ -n $qq_id && $qq_x == $(((screen_w - 880) / 2)) && $qq_y == $(((screen_h - 420) / 2)) ]]'
page_x=$((qq_x + 3)) page_y=$((qq_y + 27))
# The submit button's blue, left of its text.
settle_on qq $((page_x + 330)) $((page_y + 209)) "29 138 224" 20 || true
check_pixel "the sign-in page's button shows" qq $((page_x + 330)) $((page_y + 209)) "29 138 224" 30
crop_shot qq qq-popup "$qq_x" "$qq_y" 880 420
keep_shot qq-popup
check "the login view stays where it was" '[[ $(new_requests "\"path\":\"/login\"") == 0 ]]'
xdotool mousemove $((page_x + 437)) $((page_y + 147)) click 1
sleep 0.3
xdotool type --delay 60 "qqplayer"
xdotool mousemove $((page_x + 437)) $((page_y + 209)) click 1
wait_for_new 'wd_username=qqplayer' 20
check "the account host's login address is asked exactly once" \
    '[[ $(new_lines | grep "\"host\":\"account\"" | grep -c "\"query\":\"go=.*user=qqplayer") == 1 ]]'
check "then the login page with the player signed in" \
    '[[ $(new_lines | grep "\"path\":\"/vlmr/wd/index.html\"" | grep -c "wd_username=qqplayer") == 1 ]]'
wait_gone 880 420 10 || true
check "the QQ pop-up closed" '[[ $(count_viewable 880 420) == 0 ]]'
check "the login screen stays" '[[ $(count_viewable 1200 800) == 2 ]]'

# 8. The close button, then Yes: the client ends with exit code 0.
xdotool mousemove $((login_x + 1046)) $((login_y + 155)) click 1
wait_box 10 || true
check "the close button asks first" '[[ -n $box_id ]]'
[[ -n $box_id ]] && answer_box yes
status=""
for _ in $(seq 1 100); do
    if ! kill -0 "$client_pid" 2>/dev/null; then
        status=0
        wait "$client_pid" || status=$?
        client_pid=""
        break
    fi
    sleep 0.1
done
check "Yes ends the client with exit code 0 (got ${status:-still running})" '[[ $status == 0 ]]'

# 9. The diagnostics log holds the journey's start, the login page's host and the end, and
#    nothing that names the player or the machine: not the names typed, not the machine id
#    the reports carried (e5), not a query string of any page.
diag_text=$(cat "$XDG_CACHE_HOME/KestoMarwen游戏/vlmr/Diagnostics/"quentessal*.log 2>/dev/null || true)
machine_id=$(param e5 "$(field query "$(grep '"host":"stats"' "$log" | grep 'e5=' | head -n1)")")
check "the log holds the start" 'grep -q " start client .* start path login-screen" <<<"$diag_text"'
check "the log holds the login page's host" \
    'grep -qF "the login page came from http://$QUENTESSAL_WEB_HOST/vlmr/wd/index.html:" <<<"$diag_text"'
check "the log holds the activity report's result" 'grep -q " report activity report: done" <<<"$diag_text"'
check "the log holds the end" 'grep -q " end exit code 0" <<<"$diag_text"'
check "the reports carried a machine id (${machine_id:-none})" '[[ ${#machine_id} -ge 8 ]]'
for secret in journeyer qqplayer "$machine_id" wd_username wd_server "?"; do
    check "the log never holds \"$secret\"" '! grep -qF -- "$secret" <<<"$diag_text"'
done
exit $fail
