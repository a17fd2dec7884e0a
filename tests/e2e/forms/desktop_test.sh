#!/usr/bin/env bash
# The client as a desktop expects it, on the real client against the demo platform:
# - the login pair stays together, where the player dragged it, through a QQ sign-in;
# - the QQ pop-up belongs to the login window and the scan pop-up to the game window
#   (transient for them, no taskbar entry), and Esc closes each;
# - under a window manager (E2E_WM=openbox, with a 40-pixel panel margin along the top):
#   the pair is centred on the work area and the game window fills it, below the panel; a
#   click on the game page leaves the scan pop-up above the game window; Alt+F4 on the
#   game and on the login window asks the close buttons' questions;
# - without one: after a fast drag of the restored game window's title bar (press, a jump
#   far away and back, release) its buttons answer the next click; its corner sizes it,
#   and the next game window opens restored at the same place and size.
# Usage (under with_xvfb.sh; E2E_WM=openbox for the window-manager run):
#   desktop_test.sh <quentessal> <quentessal-demo-platform>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z ${DESKTOP_PRIVATE_BUS:-} ]]; then
    DESKTOP_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"
source "$here/../skin/e2e_helpers.sh"
source "$here/../lib/demo_platform.sh"
source "$here/../lib/end_client.sh"
source "$here/../lib/client_windows.sh"
export NO_AT_BRIDGE=1
screen_w=1280 screen_h=1024
panel=0

pids=()
client_pid=""
stop_all() {
    end_client
    stop_demo_platform
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop_all EXIT
requests() { new_lines | grep -c -- "$1" || true; }
# transient_for ID: the window ID is transient for ("0x..." as xdotool prints it, decimal).
transient_for() {
    local hex
    hex=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [[ -n $hex ]] && echo $((hex))
}
skips_taskbar() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
# above A B: window A is stacked above window B among the managed windows.
above() {
    local list a b i=0 pos_a=-1 pos_b=-1
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    for w in $list; do
        (( $((w)) == $1 )) && pos_a=$i
        (( $((w)) == $2 )) && pos_b=$i
        i=$((i + 1))
    done
    (( pos_a > pos_b && pos_b >= 0 ))
}
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
# pair_rows: "id x y" of the viewable 1200 x 800 windows; login_row: that of the one that is
# transient for the other (the login window is owned by the backdrop).
pair_rows() { viewable 1200 800 | awk '{print $1, $2, $3}'; }
login_and_backdrop() {
    login_id="" back_id=""
    local id x y
    while read -r id x y; do
        if [[ -n $(transient_for "$id") ]]; then
            login_id=$id login_x=$x login_y=$y
        else
            back_id=$id back_x=$x back_y=$y
        fi
    done < <(pair_rows)
    [[ -n $login_id && -n $back_id ]]
}
gold() { (( ${red:-0} > 180 && ${blue:-255} < 170 && red - blue > 60 )); }
wait_login_page() {
    for _ in $(seq 1 120); do
        shot "$1"
        read -r red _ blue <<<"$(pixel "$1" $((login_x + 390 + 190)) $((login_y + 237 + 300)))"
        gold && return 0
        sleep 0.25
    done
    return 1
}
# close_by_desktop: Alt+F4, the window manager's close of the focused window.
close_by_desktop() { xdotool key alt+F4; }
wait_client_exit() {
    status=""
    for _ in $(seq 1 100); do
        if ! kill -0 "$client_pid" 2>/dev/null; then
            status=0
            wait "$client_pid" || status=$?
            client_pid=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The window manager, with a 40-pixel panel margin along the top of the screen.
if [[ -n ${E2E_WM:-} ]]; then
    command -v "$E2E_WM" >/dev/null || { echo "no $E2E_WM installed: skipped"; exit 77; }
    panel=40
    sed "/<margins>/,/<\/margins>/ s|<top>0</top>|<top>$panel</top>|" /etc/xdg/openbox/rc.xml \
        >"$E2E_SCRATCH/rc.xml"
    "$E2E_WM" --sm-disable --config-file "$E2E_SCRATCH/rc.xml" >"$E2E_SCRATCH/wm.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 200); do
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, $panel," && break
        sleep 0.05
    done
    check "the window manager leaves a panel of $panel pixels ($(xprop -root _NET_WORKAREA))" \
        'xprop -root _NET_WORKAREA | grep -q "= 0, $panel, $screen_w, $((screen_h - panel))"'
fi
work_h=$((screen_h - panel))

start_demo_platform "$demo" "$log"
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

# --- the login pair, centred on the work area, then dragged away ------------------------
wait_viewable 1200 800 30 || true
for _ in $(seq 1 100); do login_and_backdrop && break; sleep 0.1; done
check "the login pair shows (login $login_id, backdrop $back_id)" '[[ -n $login_id && -n $back_id ]]'
check "centred on the work area below the panel ($login_x, $login_y)" \
    '[[ $login_x == $(((screen_w - 1200) / 2)) && $login_y == $((panel + (work_h - 800) / 2)) ]]'
wait_login_page login || true
check "the login page shows (button $red $blue)" 'gold'
# A press on the artwork's see-through part of the login window, then steps away.
start_x=$((login_x + 200)) start_y=$((login_y + 500))
xdotool mousemove "$start_x" "$start_y" mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6; do xdotool mousemove $((start_x - 5 * step)) $((start_y + 12 * step)); sleep 0.1; done
sleep 0.3
xdotool mouseup 1
moved_x="" moved_y=""
for _ in $(seq 1 50); do
    login_and_backdrop || true
    if [[ $login_y -gt $((panel + (work_h - 800) / 2 + 20)) && $back_x == "$login_x" && $back_y == "$login_y" ]]; then
        moved_x=$login_x moved_y=$login_y
        break
    fi
    sleep 0.1
done
check "the drag moves the pair together (to $login_x, $login_y; backdrop $back_x, $back_y)" \
    '[[ -n $moved_x ]]'
moved_x=${moved_x:-$login_x} moved_y=${moved_y:-$login_y}

# --- the QQ pop-up: owned by the login window, closed by Esc -----------------------------
open_qq() {
    mark
    xdotool mousemove $((login_x + 390 + 408)) $((login_y + 237 + 363)) click 1
    wait_for_new '"path":"/qqconn/oauth/redirect_to_login.php"' 20
    wait_viewable 880 420 10 || true
    qq_id=$win_id qq_x=${win_x:-0} qq_y=${win_y:-0}
}
open_qq
check "the QQ pop-up opens ($qq_id at $qq_x, $qq_y)" '[[ -n $qq_id ]]'
check "centred on the work area" \
    '[[ $qq_x == $(((screen_w - 880) / 2)) && $qq_y == $((panel + (work_h - 420) / 2)) ]]'
check "it is transient for the login window" '[[ $(transient_for "$qq_id") == "$login_id" ]]'
check "it has no taskbar entry of its own" 'skips_taskbar "$qq_id"'
page_x=$((qq_x + 3)) page_y=$((qq_y + 27))
settle_on qq $((page_x + 330)) $((page_y + 209)) "29 138 224" 20 || true
# The keys go to the window under the pointer when no window manager gives the focus.
xdotool mousemove $((page_x + 100)) $((page_y + 300)) click 1
sleep 0.3
xdotool key Escape
wait_gone 880 420 10 || true
check "Esc closes the QQ pop-up" '[[ $(count_viewable 880 420) == 0 ]]'
check "the login screen stays" '[[ $(count_viewable 1200 800) == 2 ]]'

# --- a QQ sign-in leaves the pair where the player put it --------------------------------
open_qq
page_x=$((qq_x + 3)) page_y=$((qq_y + 27))
settle_on qq $((page_x + 330)) $((page_y + 209)) "29 138 224" 20 || true
mark
xdotool mousemove $((page_x + 437)) $((page_y + 147)) click 1
sleep 0.3
xdotool type --delay 60 "qqplayer"
xdotool mousemove $((page_x + 437)) $((page_y + 209)) click 1
wait_for_new 'wd_username=qqplayer' 20
check "the signed-in login page is asked" '[[ $(requests "wd_username=qqplayer") -ge 1 ]]'
wait_gone 880 420 10 || true
check "the QQ pop-up closed" '[[ $(count_viewable 880 420) == 0 ]]'
login_and_backdrop || true
wait_login_page signed-in || true
check "the signed-in page shows in the login window (button $red $blue)" 'gold'
login_and_backdrop || true
check "the login window stays where it was dragged ($login_x, $login_y; was $moved_x, $moved_y)" \
    '[[ $login_x == "$moved_x" && $login_y == "$moved_y" ]]'
check "the backdrop with it ($back_x, $back_y)" '[[ $back_x == "$login_x" && $back_y == "$login_y" ]]'

# --- under a window manager: Alt+F4 on the login window asks, No keeps the client --------
if [[ -n ${E2E_WM:-} ]]; then
    xdotool mousemove $((login_x + 390 + 20)) $((login_y + 237 + 420)) click 1
    for _ in $(seq 1 50); do [[ $(($(active_window))) == "$login_id" ]] && break; sleep 0.1; done
    close_by_desktop
    wait_box 10 || true
    check "Alt+F4 on the login window asks first" '[[ -n $box_id ]]'
    [[ -n $box_id ]] && xdotool key Escape
    wait_gone "$box_w" "$box_h" 10 提示 || true
    check "No keeps the client and its pair" \
        'kill -0 "$client_pid" 2>/dev/null && [[ $(count_viewable 1200 800) == 2 ]]'
fi

# --- the game window over the work area ---------------------------------------------------
mark
xdotool mousemove $((login_x + 390 + 337)) $((login_y + 237 + 181)) click 1
sleep 0.3
xdotool type --delay 60 "desktopper"
xdotool mousemove $((login_x + 390 + 337)) $((login_y + 237 + 315)) click 1
wait_for_new '"path":"/vlmr/wd/game.html"' 20
wait_viewable "$screen_w" "$work_h" 20 || true
game_id=$win_id
check "the game window fills the work area ($game_id at ${win_x:-?}, ${win_y:-?})" \
    '[[ -n $game_id && $win_x == 0 && $win_y == "$panel" ]]'
settle_on game 640 700 "35 81 60" 20 || true
check_pixel "the game page shows" game 640 700 "35 81 60" 30
title_y=$((panel + 14))

# --- the scan pop-up: owned by the game window, above it, closed by Esc -------------------
mark
xdotool mousemove $((screen_w - 330)) "$title_y" click 1
wait_for_new '"path":"/pay/wd-qrcode.html"' 20
wait_viewable 278 329 10 || true
scan_id=$win_id scan_x=${win_x:-0} scan_y=${win_y:-0}
check "the scan pop-up opens ($scan_id at $scan_x, $scan_y)" '[[ -n $scan_id ]]'
check "it is transient for the game window" '[[ $(transient_for "$scan_id") == "$game_id" ]]'
check "it has no taskbar entry of its own" 'skips_taskbar "$scan_id"'
if [[ -n ${E2E_WM:-} ]]; then
    xdotool mousemove 640 700 click 1
    for _ in $(seq 1 50); do [[ $(($(active_window))) == "$game_id" ]] && break; sleep 0.1; done
    check "a click on the game page activates the game window" \
        '[[ $(($(active_window))) == "$game_id" ]]'
    check "and leaves the scan pop-up above it" 'above "$scan_id" "$game_id"'
fi
xdotool mousemove $((scan_x + 100)) $((scan_y + 100)) click 1
sleep 0.3
xdotool key Escape
wait_gone 278 329 10 || true
check "Esc closes the scan pop-up" '[[ $(count_viewable 278 329) == 0 ]]'
check "the game window stays" '[[ $(count_viewable "$screen_w" "$work_h") == 1 ]]'

if [[ -n ${E2E_WM:-} ]]; then
    # --- Alt+F4 on the game window asks; Yes returns to the login ------------------------
    xdotool mousemove 640 700 click 1
    for _ in $(seq 1 50); do [[ $(($(active_window))) == "$game_id" ]] && break; sleep 0.1; done
    close_by_desktop
    wait_box 10 || true
    check "Alt+F4 on the game window asks first" '[[ -n $box_id ]]'
    [[ -n $box_id ]] && answer_box yes
    wait_gone "$screen_w" "$work_h" 10 || true
    check "Yes closes the game window" '[[ $(count_viewable "$screen_w" "$work_h") == 0 ]]'
    wait_viewable 1200 800 10 || true
    check "the login screen comes back" '[[ $(count_viewable 1200 800) == 2 ]]'
    login_and_backdrop || true
    wait_login_page back || true
    # --- Alt+F4 on the login window, Yes: the client ends with 0 -------------------------
    xdotool mousemove $((login_x + 390 + 20)) $((login_y + 237 + 420)) click 1
    for _ in $(seq 1 50); do [[ $(($(active_window))) == "$login_id" ]] && break; sleep 0.1; done
    close_by_desktop
    wait_box 10 || true
    check "Alt+F4 on the login window asks again" '[[ -n $box_id ]]'
    [[ -n $box_id ]] && answer_box yes
    wait_client_exit || true
    check "Yes ends the client with exit code 0 (got ${status:-still running})" '[[ $status == 0 ]]'
else
    # --- a fast drag of the restored window's title bar leaves its buttons alive ---------
    xdotool mousemove $((screen_w - 40)) 14 click 1  # maximise / restore
    wait_viewable 1250 700 10 || true
    game_x=${win_x:-0} game_y=${win_y:-0}
    check "the restore button restores the game window ($game_x, $game_y)" '[[ -n $win_id ]]'
    for variant in "1000 500 chained" "1000 500 paced"; do
        read -r far_x far_y how <<<"$variant"
        wait_viewable 1250 700 10 || true
        game_x=${win_x:-0} game_y=${win_y:-0}
        if [[ $how == chained ]]; then
            xdotool mousemove $((game_x + 600)) $((game_y + 14)) mousedown 1 \
                mousemove $((game_x + far_x)) $((game_y + far_y)) mousemove $((game_x + 600)) $((game_y + 14)) \
                mouseup 1
        else
            xdotool mousemove $((game_x + 600)) $((game_y + 14)) mousedown 1
            sleep 0.2
            xdotool mousemove $((game_x + far_x)) $((game_y + far_y))
            sleep 0.2
            xdotool mousemove $((game_x + 600)) $((game_y + 14))
            sleep 0.2
            xdotool mouseup 1
        fi
        sleep 0.5
        wait_viewable 1250 700 10 || true
        game_x=${win_x:-0} game_y=${win_y:-0}
        mark
        xdotool mousemove $((game_x + 1250 - 330)) $((game_y + 14)) click 1
        wait_for_new '"path":"/pay/wd-qrcode.html"' 5
        check "after the drag ($variant) the scan-to-pay button answers the first click" \
            '[[ $(requests "/pay/wd-qrcode.html") == 1 ]]'
        wait_viewable 278 329 5 || true
        [[ -n $win_id ]] && xdotool mousemove $((win_x + 260)) $((win_y + 15)) click 1
        wait_gone 278 329 5 || true
    done
    # --- the restored window sizes from its corner, and the next one opens the same -----
    wait_viewable 1250 700 10 || true
    game_x=${win_x:-0} game_y=${win_y:-0}
    corner_x=$((game_x + 1248)) corner_y=$((game_y + 698))  # over the page, at the edge
    xdotool mousemove "$corner_x" "$corner_y" mousedown 1
    for step in 1 2 3 4 5; do xdotool mousemove $((corner_x - 30 * step)) $((corner_y - 20 * step)); sleep 0.1; done
    xdotool mouseup 1
    wait_viewable 1100 600 10 || true
    check "dragging the corner sizes the window (to 1100 x 600 at ${win_x:-?}, ${win_y:-?})" \
        '[[ -n $win_id && $win_x == "$game_x" && $win_y == "$game_y" ]]'
    # The page's return link, then the game again: the window opens where it was left.
    mark
    xdotool mousemove $((game_x + 64)) $((game_y + 47)) click 1
    wait_for_new '"query":"referer=Zazodovir' 20
    wait_viewable 1200 800 10 || true
    login_and_backdrop || true
    wait_login_page again || true
    mark
    xdotool mousemove $((login_x + 390 + 337)) $((login_y + 237 + 181)) click 1
    sleep 0.3
    xdotool type --delay 60 "again"
    xdotool mousemove $((login_x + 390 + 337)) $((login_y + 237 + 315)) click 1
    wait_for_new '"path":"/vlmr/wd/game.html"' 20
    wait_viewable 1100 600 20 || true
    check "the next game window opens restored where it was left (${win_x:-?}, ${win_y:-?})" \
        '[[ -n $win_id && $win_x == "$game_x" && $win_y == "$game_y" ]]'
    check "the settings keep it" \
        'grep -q "^GameWidth=1100" "$XDG_DATA_HOME/KestoMarwen游戏/vlmr/Tessal.ini"'
fi
exit $fail
