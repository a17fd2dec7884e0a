#!/usr/bin/env bash
# The login screen on a screen of scale 2 (GDK_SCALE=2): the pair comes on screen at twice
# its size in device pixels (2400 x 1600), centred; the login page renders in its frame;
# the skin is drawn from the 2x pictures (the close button's pixels are those of the 2x
# picture, not a stretched 1x one), and a click on the close button at twice its logical
# position reaches it (the exit question appears).
# Usage (under with_xvfb.sh --compositor --size 2600x1800, with GDK_SCALE=2):
#   hidpi_login_test.sh <quentessal> <demo-platform> <resources folder>
set -euo pipefail
client="$1"
demo="$2"
resources="$3"
shot="$E2E_SCRATCH/hidpi-login.png"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../lib/demo_platform.sh"
source "$here/../lib/client_windows.sh"
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
im() { "/usr/bin/$1-im6.q16" "${@:2}"; }

client_pid=""
stop_all() {
    [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
    stop_demo_platform
    wait 2>/dev/null || true
}
trap stop_all EXIT
[[ ${GDK_SCALE:-} == 2 ]] || { echo "FAIL: run with GDK_SCALE=2"; exit 1; }
start_demo_platform "$demo" "$E2E_SCRATCH/requests.jsonl"

"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!

# Both windows of the pair, 2400 x 1600 device pixels, centred on the 1300 x 900 logical
# screen: at logical (50, 50), device (100, 100).
wait_viewable 2400 1600 30 || true
check "the login pair shows at 2400 x 1600 ($(count_viewable 2400 1600) windows)" \
    '[[ $(count_viewable 2400 1600) == 2 ]]'
check "centred at device (100, 100) (got ${win_x:-?}, ${win_y:-?})" \
    '[[ ${win_x:-} == 100 && ${win_y:-} == 100 ]]'
x=${win_x:-0} y=${win_y:-0}

# WebKit paints the page at the device scale a moment after the view moved into the frame:
# the page's gold enter-game button at logical (580, 537) of the login window.
bx=$((x + 2 * 580)) by=$((y + 2 * 537))
red=0 blue=255
for _ in $(seq 1 60); do
    im import -window root "$shot"
    pixel=$(im convert "$shot" -format "%[fx:int(255*p{$bx,$by}.r)] %[fx:int(255*p{$bx,$by}.b)]" info: 2>/dev/null || true)
    read -r red blue <<<"${pixel:-0 255}"
    (( red > 180 && blue < 140 )) && break
    sleep 0.25
done
check "the login page shows in the frame (button pixel r $red b $blue)" '(( red > 180 && blue < 140 ))'
if [[ -n "${QUENTESSAL_SCREENSHOT_OUT:-}" ]]; then cp "$shot" "$QUENTESSAL_SCREENSHOT_OUT"; fi

# The close button (logical 45 x 41 at (1024, 135)): its 90 x 82 device pixels on screen
# are the 2x picture's, and far from the 1x picture stretched to that size.
im convert "$shot" -crop "90x82+$((x + 2048))+$((y + 270))" +repage -alpha off "$E2E_SCRATCH/close-shown.png"
im convert "$resources/png/2x/188.png" -alpha off "$E2E_SCRATCH/close-2x.png"
im convert "$resources/png/188.png" -filter point -resize 200% -alpha off "$E2E_SCRATCH/close-stretched.png"
# The compositor's path to the screen moves some red and blue values by one level, at
# every scale: pixels count as equal within 1 %.
differ() { im compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1 || true; }
to_2x=$(differ "$E2E_SCRATCH/close-shown.png" "$E2E_SCRATCH/close-2x.png")
to_stretched=$(differ "$E2E_SCRATCH/close-shown.png" "$E2E_SCRATCH/close-stretched.png")
check "the close button is the 2x picture ($to_2x pixels differ)" '[[ $to_2x == 0 ]]'
check "and not the 1x picture stretched ($to_stretched of 7380 pixels differ)" \
    '[[ $to_stretched =~ ^[0-9]+$ ]] && (( to_stretched > 1000 ))'
# A click at twice the close button's logical centre (1046, 155) reaches it: the client
# asks whether to exit.
xdotool mousemove $((x + 2 * 1046)) $((y + 2 * 155)) click 1
wait_box 10 || true
check "the close button at its scaled position asks to exit" '[[ -n ${box_id:-} ]]'

kill -TERM "$client_pid" 2>/dev/null || true
wait "$client_pid" 2>/dev/null || true
client_pid=""
exit $fail
