#!/usr/bin/env bash
# QuenTessal.exe's windows under wine, against the native demo platform:
#   1. /ShowDeskTop exits 0 and maps no window (and does not count the run);
#   2. the normal start: the start page is asked for over the web control; wine has no HTML
#      engine, so the navigation fails: ErrorUrl is written and the backdrop and the
#      colour-keyed login window come on screen centred, the artwork as on Linux
#      (docs/login-screen.png, pixel by pixel outside the page frame), the login window
#      above the backdrop that owns it, its retry line, its key colour showing the backdrop;
#   3. pressing on a key-coloured pixel of the login window drags the backdrop, the login
#      window moves with it and stays above it;
#   4. the close button asks the exit question: Return keeps the default No, Yes ends the
#      client with exit code 0.
# Usage (under tests/e2e/lib/with_xvfb.sh --compositor):
#   client_screen_test.sh DEMO_PLATFORM X_ROOT_PROBE PREFIX QUENTESSAL_EXE LINUX_SHOT
# Exits 77 (skipped) when the native demo platform or probe is not built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
demo="$1" probe="$2" prefix="$3" client="$4" linux_shot="$5"
for tool in "$demo" "$probe"; do
    if [[ ! -x "$tool" ]]; then
        echo "skipped: $tool is not built (build the dev preset first)"
        exit 77
    fi
done
source "$here/wine_e2e_lib.sh"
wine_e2e_start "$prefix"
ini="$wine_user_dir/AppData/Roaming/KestoMarwen游戏/vlmr/Tessal.ini"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/check.sh"
# pixel FILE X Y: "r g b".
pixel() {
    /usr/bin/convert-im6.q16 "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -nE '2s/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'
}
near() {  # near "r g b" "r g b" TOLERANCE
    local r g b er eg eb
    read -r r g b <<<"$1"
    read -r er eg eb <<<"$2"
    (( ${r:-999} >= er - $3 && r <= er + $3 && g >= eg - $3 && g <= eg + $3 && b >= eb - $3 && b <= eb + $3 ))
}
# The client's windows titled Velmora: "id x y viewable" per line.
windows() {
    local id info
    for id in $(xdotool search --name '^Velmora$' 2>/dev/null || true); do
        info=$(xwininfo -id "$id" 2>/dev/null || true)
        echo "$id $(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")" \
            "$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")" \
            "$(sed -n 's/.*Map State: *\([A-Za-z]*\).*/\1/p' <<<"$info")"
    done
}
# wait_pair X Y: until both windows are viewable at (X, Y).
wait_pair() {
    local _
    for _ in $(seq 1 300); do
        [[ $(windows | grep -c " $1 $2 IsViewable$") == 2 ]] && return 0
        sleep 0.1
    done
    return 1
}

# 1. /ShowDeskTop, its hosts on a port the test holds closed (it asks none of them).
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/closed_port.sh"
hosts_on_closed_port
"$probe" 60 >"$e2e_dir/probe.log" 2>&1 &
probe_pid=$!
for _ in $(seq 1 100); do grep -q '^ready' "$e2e_dir/probe.log" && break; sleep 0.05; done
status=0
timeout 60 "$WINELOADER" "$client" /ShowDeskTop || status=$?
check "/ShowDeskTop exits 0 (got $status)" '[[ $status == 0 ]]'
check "no window shown" '! grep -q "^map" "$e2e_dir/probe.log"'
toggles=$(grep -c '^showing-desktop' "$e2e_dir/probe.log" || true)
echo "note: desktop toggle requests seen by the window manager: $toggles (wine's shell has no ToggleDesktop)"
check "run not counted" '! grep -q "^RunCount=" "$ini" 2>/dev/null'
kill "$probe_pid" "$closed_port_pid" 2>/dev/null || true
wait "$probe_pid" "$closed_port_pid" 2>/dev/null || true

# 2. The normal start.
demo_start "$demo"
"$WINELOADER" "$client" >"$e2e_dir/client.out" 2>&1 &
client_pid=$!
check "both windows on screen, centred at (40, 112)" 'wait_pair 40 112'
for _ in $(seq 1 100); do grep -q '^ErrorUrl=' "$ini" 2>/dev/null && break; sleep 0.1; done
start_line=$(grep '"path":"/vlmr/wd/index.html"' "$demo_log" | head -n1 || true)
check "the start page was asked for at the web host" '[[ $start_line == *\"host\":\"web\"* && $start_line == *runcount=1* ]]'
check "ErrorUrl is the start page" 'grep -q "^ErrorUrl=http://localhost:.*/vlmr/wd/index.html?referer=" "$ini"'
check "the run is counted" 'grep -q "^RunCount=1" "$ini"'

shot="$e2e_dir/screen.png"
# Until a composition after the windows came on screen shows the artwork (the first point
# checked below); the checks below wait no further.
for _ in $(seq 1 40); do
    /usr/bin/import-im6.q16 -window root "$shot"
    near "$(pixel "$shot" 290 250)" "$(pixel "$linux_shot" 290 250)" 8 && break
    sleep 0.25
done
[[ -n "${QUENTESSAL_SCREENSHOT_OUT:-}" ]] && cp "$shot" "$QUENTESSAL_SCREENSHOT_OUT"
# The artwork outside the page frame, against the Linux client's screenshot: the moon, the
# castle's lights, the logo, the sky, the frame's title and buttons, the forest.
for point in "290 250" "200 420" "250 725" "700 150" "1100 300" "500 260" "1085 265" "600 840"; do
    read -r x y <<<"$point"
    got=$(pixel "$shot" "$x" "$y")
    want=$(pixel "$linux_shot" "$x" "$y")
    check "artwork at ($x, $y) as on Linux ($got vs $want)" 'near "$got" "$want" 8'
done

# The login window itself, on the screen as it is: above the backdrop that owns it (the X
# stacking order), the retry line in its colour (yellow), and where its key colour is, the
# backdrop's artwork as on Linux.
login_id=""
for id in $(xdotool search --name '^Velmora$'); do
    xprop -id "$id" WM_TRANSIENT_FOR | grep -q 'window id' && login_id=$id
done
backdrop_id=$(windows | awk -v l="$login_id" '$1 != l {print $1}' | head -n1)
# login_above: the login window comes before the backdrop in the root's children, topmost
# first.
login_above() {
    local order
    order=$(xwininfo -root -children | grep -oiE "^ *$(printf '0x%x' "$login_id") |^ *$(printf '0x%x' "$backdrop_id") " | tr -d ' ')
    [[ -n "$login_id" && -n "$backdrop_id" && $(head -n1 <<<"$order") == "$(printf '0x%x' "$login_id")" &&
        $(wc -l <<<"$order") == 2 ]]
}
check "the login window is above its backdrop" 'login_above'
yellow=$(/usr/bin/convert-im6.q16 "$shot" -crop 320x26+607+555 +repage -fuzz 20% -fill black +opaque '#ffff00' -format '%[fx:int(mean*w*h)]' info:)
check "the retry line is drawn in yellow ($yellow yellow pixels)" '(( yellow > 100 ))'
behind=$(pixel "$linux_shot" 300 500)
check "a key-coloured pixel shows the backdrop ($(pixel "$shot" 300 500) vs $behind)" 'near "$(pixel "$shot" 300 500)" "$behind" 8'
check "no key colour on the screen" '[[ $(pixel "$shot" 300 500) != "255 128 255" ]]'

# 3. A press on a key-coloured pixel drags the backdrop; the login window follows.
xdotool mousemove 340 612 mousedown 1
sleep 0.2
xdotool mousemove 360 622
sleep 0.2
xdotool mousemove 390 642
sleep 0.2
xdotool mouseup 1
check "the pair moved by the drag to (90, 142) ($(windows | tr '\n' ' '))" 'wait_pair 90 142'
check "the login window is still above its backdrop, which the press activated" 'login_above'

# 4. The close button (1024..1069, 135..176 of the login window) asks the exit question,
#    whose default button is No: Return keeps the client; Yes (its mnemonic Y) ends it.
# ask_exit KEYS...: clicks the close button, waits for the question (a visible window of
# that title owned by the login window), gives it the input focus and types KEYS on the
# keyboard; sets question to the question's window. The keys go through the X server
# (XTEST), not as events sent to the question's window: the question closes on the key's
# press, and a release sent after it to its destroyed window would fail, and wine, never
# seeing that release, would take Return for still held and answer the next question with
# a repeat of it.
ask_exit() {
    xdotool mousemove $((90 + 1040)) $((142 + 150))
    sleep 0.2
    xdotool mousemove $((90 + 1046)) $((142 + 155))
    sleep 0.2
    xdotool click 1
    question=""
    local id _
    for _ in $(seq 1 200); do
        for id in $(xdotool search --onlyvisible --name '^提示$' 2>/dev/null || true); do
            xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "# $(printf '0x%x' "$login_id")\$" &&
                question=$id
        done
        [[ -n "$question" ]] && break
        sleep 0.1
    done
    [[ -n "$question" ]] || return 1
    for _ in $(seq 1 50); do
        xdotool windowfocus "$question" 2>/dev/null || true
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$question" ]] && break
        sleep 0.1
    done
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$question" ]] || return 1
    xdotool key "$@"
}
check "the exit question appears" 'ask_exit Return'
gone=""
for _ in $(seq 1 100); do
    xdotool search --name '^提示$' >/dev/null 2>&1 || { gone=1; break; }
    sleep 0.1
done
check "Return answers No: the question is gone and the client runs on" '[[ -n $gone ]] && kill -0 $client_pid'
check "the exit question appears again" 'ask_exit y'
status=0
for _ in $(seq 1 100); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$client_pid" 2>/dev/null; then
    status=timeout
    kill "$client_pid" 2>/dev/null || true
fi
wait "$client_pid" 2>/dev/null || status=$?
check "Yes ends the client with exit code 0 (got $status)" '[[ $status == 0 ]]'
exit $fail
