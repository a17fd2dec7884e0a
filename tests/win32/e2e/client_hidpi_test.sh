#!/usr/bin/env bash
# QuenTessal.exe at 200 % (192 DPI, per-monitor aware) under wine, against the native demo
# platform: the backdrop and the login window come on screen at 2400 x 1600 physical pixels,
# centred on the 1300 x 900 logical screen; the close button shows the 2x picture (not the
# 1x one stretched); a click at twice its logical position asks the exit question.
# Usage (under tests/e2e/lib/with_xvfb.sh --compositor --size 2600x1800):
#   client_hidpi_test.sh DEMO_PLATFORM PREFIX QUENTESSAL_EXE RESOURCES
# The prefix is this test's own: its DPI setting is not the other runs'.
# Exits 77 (skipped) when the native demo platform is not built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
demo="$1" prefix="$2" client="$3" resources="$4"
if [[ ! -x "$demo" ]]; then
    echo "skipped: $demo is not built (build the dev preset first)"
    exit 77
fi
source "$here/wine_e2e_lib.sh"
wine_e2e_start "$prefix"
"$WINELOADER" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f \
    >/dev/null 2>&1
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/check.sh"
im() { "/usr/bin/$1-im6.q16" "${@:2}"; }
# viewable_at X Y: how many windows titled Velmora are viewable at (X, Y), 2400 x 1600.
viewable_at() {
    local id info n=0
    for id in $(xdotool search --name '^Velmora$' 2>/dev/null || true); do
        info=$(xwininfo -id "$id" 2>/dev/null || true)
        [[ $info == *"Absolute upper-left X:  $1"$'\n'* && $info == *"Absolute upper-left Y:  $2"$'\n'* &&
            $info == *"Width: 2400"* && $info == *"Height: 1600"* && $info == *IsViewable* ]] &&
            n=$((n + 1))
    done
    echo "$n"
}

demo_start "$demo"
"$WINELOADER" "$client" >"$e2e_dir/client.out" 2>&1 &
client_pid=$!
pair=0
for _ in $(seq 1 300); do
    pair=$(viewable_at 100 100)
    [[ $pair == 2 ]] && break
    sleep 0.1
done
check "both windows at 2400 x 1600, centred at (100, 100) ($pair)" '[[ $pair == 2 ]]'

# The close button, logical 45 x 41 at (1024, 135) of the login window. The key colour
# and the compositor may move a colour value by one level: equal within 1 %.
shot="$e2e_dir/screen.png"
differ() { im compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1 || true; }
to_2x=""
for _ in $(seq 1 40); do
    im import -window root "$shot"
    im convert "$shot" -crop "90x82+$((100 + 2048))+$((100 + 270))" +repage -alpha off "$e2e_dir/close.png"
    im convert "$resources/png/2x/188.png" -alpha off "$e2e_dir/close-2x.png"
    to_2x=$(differ "$e2e_dir/close.png" "$e2e_dir/close-2x.png")
    [[ $to_2x == 0 ]] && break
    sleep 0.25
done
[[ -n "${QUENTESSAL_SCREENSHOT_OUT:-}" ]] && cp "$shot" "$QUENTESSAL_SCREENSHOT_OUT"
im convert "$resources/png/188.png" -filter point -resize 200% -alpha off "$e2e_dir/close-stretched.png"
to_stretched=$(differ "$e2e_dir/close.png" "$e2e_dir/close-stretched.png")
check "the close button is the 2x picture ($to_2x pixels differ)" '[[ $to_2x == 0 ]]'
check "not the 1x picture stretched ($to_stretched pixels differ)" \
    '[[ $to_stretched =~ ^[0-9]+$ ]] && (( to_stretched > 1000 ))'

# A click at twice the close button's logical centre (1046, 155): the exit question.
xdotool mousemove $((100 + 2 * 1046)) $((100 + 2 * 155))
sleep 0.2
xdotool click 1
question=""
for _ in $(seq 1 200); do
    question=$(xdotool search --onlyvisible --name '^提示$' 2>/dev/null | head -n1 || true)
    [[ -n "$question" ]] && break
    sleep 0.1
done
check "the close button at its scaled position asks to exit" '[[ -n "$question" ]]'
kill "$client_pid" 2>/dev/null || true
wait "$client_pid" 2>/dev/null || true
exit $fail
