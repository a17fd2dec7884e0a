#!/usr/bin/env bash
# The pages' web processes killed in the real client (kill -9, as a crash or the memory
# limit ends them): the login screen shows its retry line, whose click loads the start
# page again; the game window loads its page again, as F5 does.
# Usage (under with_xvfb.sh --compositor): web_process_kill_test.sh <quentessal> <demo-platform>
set -euo pipefail
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"
shot="$E2E_SCRATCH/screen.png"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/demo_platform.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/retry_line.sh"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
value_of() { sed -n "s/.*$1: *\(-\?[0-9A-Za-z]*\).*/\1/p" <<<"$2"; }
requests() { grep -c "\"path\":\"$1\"" "$log" || true; }
# Waits until the path has been asked for more than $2 times.
wait_requests() {
    for _ in $(seq 1 200); do
        (( $(requests "$1") > $2 )) && return 0
        sleep 0.1
    done
    return 1
}
# The client's web processes (the kernel keeps 15 characters of their name).
web_processes() { pgrep -P "$client_pid" -x WebKitWebProces || true; }

client_pid=""
stop_all() {
    [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
    stop_demo_platform
    wait 2>/dev/null || true
}
trap stop_all EXIT
start_demo_platform "$demo" "$log"
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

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
# The login page's gold enter-game button at (190, 300) of its frame at (390, 237).
bx=$((sx + 390 + 190)); by=$((sy + 237 + 300))
button_shown() {
    local red=0 blue=0
    for _ in $(seq 1 80); do
        /usr/bin/import-im6.q16 -window root "$shot"
        read -r red blue <<<"$(/usr/bin/convert-im6.q16 "$shot" -format "%[fx:int(255*p{$bx,$by}.r)] %[fx:int(255*p{$bx,$by}.b)]" info: 2>/dev/null || echo 0 0)"
        (( red > 180 && blue < 140 )) && return 0
        sleep 0.25
    done
    return 1
}
check "the login page shows" 'button_shown'

# The login view's web process dies: the retry line, yellow text at (567, 443, 887, 469).
for pid in $(web_processes); do kill -9 "$pid"; done
wait_for_retry_line "$sx" "$sy" "$shot" || true
check "the retry line shows ($yellow yellow pixels of text)" '(( yellow > 200 && yellow < 4000 ))'
starts=$(requests /vlmr/wd/index.html)
# On a pixel of the text: between its glyphs the key colour lets the click through.
at=$(/usr/bin/convert-im6.q16 "$shot" -crop "320x26+$((sx + 567))+$((sy + 443))" +repage \
    -fuzz 20% -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\):.*#FFFFFF.*/\1 \2/p' | sed -n '20p')
read -r tx ty <<<"${at:-30 13}"
xdotool mousemove $((sx + 567 + tx)) $((sy + 443 + ty)) click 1
check "a click on it loads the start page again" 'wait_requests /vlmr/wd/index.html "$starts"'
check "  and the page shows again" 'button_shown'

# The game window's web process dies: the page loads again.
games=$(requests /vlmr/wd/game.html)
before=$(web_processes)
xdotool mousemove "$bx" "$by" click 1
check "the enter-game button opens the game page" 'wait_requests /vlmr/wd/game.html "$games"'
game_process=""
for _ in $(seq 1 100); do
    game_process=$(comm -13 <(sort <<<"$before") <(web_processes | sort) | head -n1)
    [[ -n "$game_process" ]] && break
    sleep 0.1
done
check "the game page has a web process of its own ($game_process)" '[[ -n "$game_process" ]]'
games=$(requests /vlmr/wd/game.html)
[[ -n "$game_process" ]] && kill -9 "$game_process"
check "the game page loads again" 'wait_requests /vlmr/wd/game.html "$games"'
check "the client still runs" 'kill -0 "$client_pid" 2>/dev/null'
# The diagnostics log has both ends, each with its page's address and no query.
diag="$XDG_CACHE_HOME/KestoMarwen游戏/vlmr/Diagnostics/quentessal.log"
ended="web the web process ended unexpectedly under http://$QUENTESSAL_WEB_HOST/vlmr/wd/"
for _ in $(seq 1 100); do
    (( $(grep -cF "$ended" "$diag" 2>/dev/null || true) >= 2 )) && break
    sleep 0.1
done
check "the log holds the login page's web process end" 'grep -qxE ".{24} ${ended}index\.html" "$diag"'
check "the log holds the game page's web process end" 'grep -qxE ".{24} ${ended}game\.html" "$diag"'
check "the log holds no query" '! grep -qF "?" "$diag"'

helpers=$(pgrep -P "$client_pid" || true)
kill -TERM "$client_pid" 2>/dev/null || true
wait "$client_pid" 2>/dev/null || true
client_pid=""
for pid in $helpers; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
done
exit $fail
