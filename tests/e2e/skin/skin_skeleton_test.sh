#!/usr/bin/env bash
# The login screen's skeleton, composited: the backdrop's soft edges blend with what lies
# beneath, key-coloured areas of the form show the backdrop, a button hovers and clicks,
# dragging the backdrop moves the form with it, minimising takes both off the screen.
# Usage (under with_xvfb.sh --compositor): skin_skeleton_test.sh <skin_skeleton>
# With E2E_WM=openbox it runs under that window manager (exit 77, skipped, without it).
set -euo pipefail
program="$1"
source "$(dirname "$0")/e2e_helpers.sh"

log="$E2E_SCRATCH/skeleton.log"
wm_pid=
if [[ -n ${E2E_WM:-} ]]; then
  # The same under a reparenting window manager: it places, frames and drags windows.
  command -v "$E2E_WM" >/dev/null || { echo "no $E2E_WM installed: skipped"; exit 77; }
  "$E2E_WM" --sm-disable >"$E2E_SCRATCH/wm.log" 2>&1 &
  wm_pid=$!
  # Until the window manager announces itself on the root window (a loaded machine can
  # take seconds); the client's windows would otherwise map before it manages them.
  for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi
"$program" >"$log" 2>"$E2E_SCRATCH/skeleton.err" &
program_pid=$!
trap 'kill $program_pid $wm_pid 2>/dev/null || true; wait $program_pid $wm_pid 2>/dev/null || true' EXIT

wait_for ready 15 || { cat "$E2E_SCRATCH/skeleton.err"; exit 1; }
# Mapping (through the window manager, if one runs) and compositing take their time.
# Until each sample point has shown its colour; the checks read the last shot.
while read -r _ _ x0 y0 r0 g0 b0; do
  settle_on first "$x0" "$y0" "$r0 $g0 $b0" 20
done < <(grep '^expect' "$log")
# For the documentation: the composited skeleton as it first appears.
[[ -n ${SKELETON_SCREENSHOT:-} ]] && cp "$(shot_path first)" "$SKELETON_SCREENSHOT"

crop_difference() {  # SHOT_A "WxH+X+Y" SHOT_B "WxH+X+Y": pixels that differ
  /usr/bin/convert-im6.q16 "$(shot_path "$1")" -crop "$2" +repage "$E2E_SCRATCH/a.png"
  /usr/bin/convert-im6.q16 "$(shot_path "$3")" -crop "$4" +repage "$E2E_SCRATCH/b.png"
  /usr/bin/compare-im6.q16 -metric AE "$E2E_SCRATCH/a.png" "$E2E_SCRATCH/b.png" null: 2>&1 || true
}

# --- composition ----------------------------------------------------------------------
check "backdrop centred on the work area, the form exactly over it" \
  'grep -q "^placed backdrop 40 112 login 40 112" "$log"'
samples=$(grep -c '^expect' "$log" || true)
check "sample points chosen ($samples)" '[[ $samples -ge 6 ]]'
while read -r _ what x y r g b; do
  case $what in
    soft) desc="soft edge at ($x,$y) blends with what lies beneath" ;;
    opaque) desc="key colour at ($x,$y) shows the backdrop's artwork" ;;
    *) desc="the form's $what at ($x,$y)" ;;
  esac
  check_pixel "$desc" first "$x" "$y" "$r $g $b" 3
done < <(grep '^expect' "$log")
pink=$(/usr/bin/convert-im6.q16 "$(shot_path first)" -fill black +opaque '#FF80FF' -fill white \
  -opaque '#FF80FF' -format '%[fx:int(mean*w*h+0.5)]' info:)
check "no key-coloured pixel reaches the screen (got $pink)" '[[ $pink == 0 ]]'

# --- hover and click --------------------------------------------------------------------
home="139x55+431+294"  # the home-page button: client (391, 182, 530, 237) at (40, 112)
mark
xdotool mousemove 500 322
settle_until hover 8 'changed=$(crop_difference first "$home" hover "$home"); [[ $changed -gt 500 ]]'
check "the hovered button changes its look ($changed pixels)" '[[ $changed -gt 500 ]]'
xdotool click 1
wait_for_new '^click ' 3
check "a click on the button reaches the form's handler" 'new_lines | grep -q "^click home"'
target() { grep "^target $1 " "$log" | head -1 | cut -d' ' -f3-; }
read -r sx sy <<<"$(target status)"
mark
xdotool mousemove "$sx" "$sy" click 1
wait_for_new '^click ' 3
status="320x26+607+555"
settle_until status 8 'changed=$(crop_difference first "$status" status "$status"); [[ $changed -gt 100 ]]'
check "clicking the status line changes its text ($changed pixels)" \
  'new_lines | grep -q "^click status" && [[ $changed -gt 100 ]]'

# --- dragging the backdrop moves the pair ------------------------------------------
mark
xdotool mousemove 240 612 mousedown 1
sleep 0.3
for step in 1 2 3 4; do xdotool mousemove $((240 + 15 * step)) $((612 + 10 * step)); sleep 0.1; done
sleep 0.3
xdotool mouseup 1
sleep 0.6
read -r bx by <<<"$(new_lines | grep '^move backdrop' | tail -1 | cut -d' ' -f3-)"
read -r lx ly <<<"$(new_lines | grep '^move login' | tail -1 | cut -d' ' -f3-)"
dx=$(( ${bx:-40} - 40 )) dy=$(( ${by:-112} - 112 ))
if [[ -n ${E2E_WM:-} ]]; then
  # The window manager runs the drag; it starts once the pointer passes its threshold.
  check "the backdrop follows the pointer (by $dx, $dy)" '[[ $dx -gt 20 && $dy -gt 10 ]]'
else
  check "the backdrop follows the pointer (by $dx, $dy)" '[[ $dx == 60 && $dy == 40 ]]'
fi
check "the form moves with it (to $lx, $ly)" '[[ $lx == "$bx" && $ly == "$by" ]]'
check "the press on the artwork is not a click of the form" '! new_lines | grep -q "^click "'
shot dragged
moved=$(crop_difference first "$home" dragged "139x55+$((431 + dx))+$((294 + dy))")
check "the button is drawn at its new place ($moved pixels differ)" '[[ $moved -lt 50 ]]'
while read -r _ what x y r g b; do
  [[ $what == soft ]] || continue
  check_pixel "soft edge moved along, ($((x + dx)),$((y + dy)))" dragged $((x + dx)) $((y + dy)) "$r $g $b" 3
  break
done < <(grep '^expect' "$log")

# --- minimise: both leave the screen -------------------------------------------------
read -r mx my <<<"$(target minimise)"
mark
xdotool mousemove $((mx + dx)) $((my + dy)) click 1  # where the drag has put it
wait_for_new '^click ' 3
settle_on minimised 700 500 "58 90 64"
check "the minimise button was clicked" 'new_lines | grep -q "^click minimise"'
check_pixel "the minimised pair is off the screen" minimised 700 500 "58 90 64" 0

exit $fail
