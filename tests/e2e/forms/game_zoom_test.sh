#!/usr/bin/env bash
# The game window's own keys in the real client: the login page's enter-game button opens
# the game window, whose page reports its viewport and the keys it receives to the demo
# platform (--page-reports). A game key reaches the page; Ctrl+plus and Ctrl+wheel zoom the
# page (its CSS viewport gets narrower) without reaching it, and the zoom is kept in the
# settings; F5 loads the page again; the next game window opens at the kept zoom.
# Usage (under with_xvfb.sh): game_zoom_test.sh <quentessal> <demo-platform>
set -euo pipefail
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"
shot="$E2E_SCRATCH/screen.png"
ini="$XDG_DATA_HOME/KestoMarwen游戏/vlmr/Tessal.ini"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/demo_platform.sh"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
field() { sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p" <<<"$2"; }
param() { tr '&' '\n' <<<"$2" | sed -n "s/^$1=//p"; }
value_of() { sed -n "s/.*$1: *\(-\?[0-9A-Za-z]*\).*/\1/p" <<<"$2"; }
reports() { grep '"path":"/vlmr/wd/report"' "$log" || true; }
seen=0  # reports before this many are old: mark_reports moves it on
mark_reports() { seen=$(reports | wc -l); }
# Waits until a new report whose query matches the pattern arrives; prints its query.
wait_report() {
    local line
    for _ in $(seq 1 200); do
        line=$(reports | tail -n +$((seen + 1)) | grep -E "\"query\":\"$1" | tail -n1 || true)
        [[ -n "$line" ]] && { field query "$line"; return 0; }
        sleep 0.1
    done
    return 1
}
# Whether the viewport width $1 is the full width $2 at zoom $3 %, give or take 2 pixels.
at_zoom() { (( $1 * $3 >= $2 * 100 - 2 * $3 && $1 * $3 <= $2 * 100 + 2 * $3 )); }

client_pid=""
stop_all() {
    [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
    stop_demo_platform
    wait 2>/dev/null || true
}
trap stop_all EXIT
start_demo_platform "$demo" "$log" --page-reports on
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

# The login screen on screen, then its page's gold enter-game button at (190, 300) of the
# 674 x 439 frame at (390, 237) of the login window, clicked.
enter_game() {
    login=""
    for _ in $(seq 1 300); do
        for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null || true); do
            g=$(xwininfo -id "$id" 2>/dev/null || true)
            x=$(value_of "Absolute upper-left X" "$g")
            if [[ $(value_of Width "$g") == 1200 && -n $x && $x -gt -1000 ]]; then
                login="$id $x $(value_of "Absolute upper-left Y" "$g")"
            fi
        done
        [[ -n "$login" ]] && break
        sleep 0.1
    done
    check "login screen on screen ($login)" '[[ -n "$login" ]]'
    [[ -n "$login" ]] || exit 1
    read -r _ sx sy <<<"$login"
    bx=$((sx + 390 + 190)); by=$((sy + 237 + 300))
    red=0
    for _ in $(seq 1 60); do
        /usr/bin/import-im6.q16 -window root "$shot"
        read -r red blue <<<"$(/usr/bin/convert-im6.q16 "$shot" -format "%[fx:int(255*p{$bx,$by}.r)] %[fx:int(255*p{$bx,$by}.b)]" info: 2>/dev/null || echo 0 0)"
        (( red > 180 && blue < 140 )) && break
        sleep 0.25
    done
    check "the login page shows its enter-game button" '(( red > 180 ))'
    mark_reports
    xdotool mousemove "$bx" "$by" click 1
}
enter_game

# The game page, maximised over the 1280-pixel screen, reports its first viewport.
first=$(wait_report 'w=' || true)
check "the game page reports its viewport ($first)" '[[ -n "$first" ]]'
[[ -n "$first" ]] || exit 1
w0=$(param w "$first")
check "at the normal zoom it is the window's width ($w0)" '(( w0 > 1200 && w0 <= 1280 ))'

# Keys go to the focused page: click an empty part of it first.
xdotool mousemove 640 700 click 1
sleep 0.3
xdotool key g
key_g=$(wait_report 'key=g' || true)
check "a game key reaches the page ($key_g)" '[[ -n "$key_g" ]]'

mark_reports
xdotool key ctrl+plus
zoomed=$(wait_report "w=" || true)
w1=$(param w "$zoomed")
check "Ctrl+plus zooms the page: its viewport narrows to 1/1.1 ($w0 -> ${w1:-none}, dpr $(param dpr "$zoomed"))" \
    '[[ -n "$w1" ]] && at_zoom "$w1" "$w0" 110'
xdotool key h
key_h=$(wait_report 'key=h' || true)
check "the next game key reaches the page too ($key_h)" '[[ -n "$key_h" ]]'
# Ctrl and Shift on their own are the page's keys; only their combination with plus is not.
between=$(reports | sed -n '/key=g/,/key=h/p' | grep -o '"query":"key=[^&]*' |
    grep -v -e 'key=Control$' -e 'key=Shift$' | sed 's/.*key=//' | tr '\n' ' ')
check "Ctrl+plus itself never reached the page (keys between: $between)" '[[ $between == "g h " ]]'
check "the zoom is stored in the settings" 'grep -A3 "^\[View\]" "$ini" | grep -q "^GameZoom=110"'

# The wheel away from the player with Ctrl held: the next step, 125 %.
mark_reports
xdotool keydown ctrl click 4 keyup ctrl
wheeled=$(wait_report "w=" || true)
w2=$(param w "$wheeled")
check "Ctrl+wheel zooms the page on: 1/1.25 ($w0 -> ${w2:-none})" '[[ -n "$w2" ]] && at_zoom "$w2" "$w0" 125'
check "  and is stored" 'grep -A3 "^\[View\]" "$ini" | grep -q "^GameZoom=125"'

loads=$(grep -c '"path":"/vlmr/wd/game.html"' "$log" || true)
xdotool key F5
for _ in $(seq 1 100); do
    (( $(grep -c '"path":"/vlmr/wd/game.html"' "$log" || true) > loads )) && break
    sleep 0.1
done
check "F5 loads the game page again" '(( $(grep -c "\"path\":\"/vlmr/wd/game.html\"" "$log" || true) == loads + 1 ))'

# The page's own return link (the first link, reached with Tab, whatever the zoom) closes
# the game window; the next one opens at the stored 125 %.
sleep 1
xdotool key Tab Return
enter_game
again=$(wait_report "w=" || true)
w3=$(param w "$again")
check "the next game window opens at the stored zoom ($w3)" '[[ -n "$w3" ]] && at_zoom "$w3" "$w0" 125'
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
