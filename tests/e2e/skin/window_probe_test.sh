#!/usr/bin/env bash
# Drives window_probe under Xvfb with a compositor (see with_xvfb.sh --compositor): per-pixel
# alpha and colour keys as composited, clicks through transparent pixels, the Win32 mouse
# and keyboard messages, hover and leave, the web-view input hook, menus, message boxes
# from a worker, minimising with the owner, and the system move.
# Usage (under with_xvfb.sh --compositor): window_probe_test.sh <window_probe>
set -euo pipefail
probe="$1"
source "$(dirname "$0")/e2e_helpers.sh"

log="$E2E_SCRATCH/probe.log"
"$probe" >"$log" 2>"$E2E_SCRATCH/probe.err" &
probe_pid=$!
trap 'kill $probe_pid 2>/dev/null || true; wait $probe_pid 2>/dev/null || true' EXIT

wait_for ready 10 || { cat "$E2E_SCRATCH/probe.err"; exit 1; }
wait_for painted 10
# Mapped, painted and composited: the keyed window, its key colour and the topmost one.
settle_on first 400 200 "32 64 192"
settle_on first 450 350 "0 200 0"
settle_on first 1220 960 "224 16 16"

# --- presentation -----------------------------------------------------------------------
while read -r _ _ x y r g b; do
  check_pixel "ramp at ($x,$y) blends with the window beneath" first "$x" "$y" "$r $g $b" 3
done < <(grep '^expect ramp' "$log")
check_pixel "solid block of the keyed window" first 400 200 "32 64 192" 1
check_pixel "key colour shows the layered window beneath" first 450 350 "0 200 0" 1
check_pixel "outside the pair: the window beneath" first 800 600 "0 96 160" 1
check_pixel "the topmost window" first 1220 960 "224 16 16" 1
check_pixel "web view stand-in drawn over key colour" first 150 135 "255 255 255" 20
colours=$(/usr/bin/convert-im6.q16 "$(shot_path first)" -crop 340x28+120+342 +repage -format %k info:)
check "text line is drawn (got $colours colours)" '[[ $colours -gt 20 ]]'

# --- hover, keys ---------------------------------------------------------------------
mark
xdotool mousemove 400 200; sleep 0.05; xdotool mousemove 401 201
wait_for_new 'keyed MOUSEHOVER' 3
check "hover after resting on the window" 'new_lines | grep -q "keyed MOUSEHOVER keys=0 x=301 y=101"'
check "no leave while inside" '! new_lines | grep -q "keyed MOUSELEAVE"'
mark
xdotool key Tab a F5
wait_for_new 'keyed KEYUP 0x74' 3
keys=$(new_lines | grep -E '^keyed (KEYDOWN|CHAR)' | tr '\n' ' ')
check "keys as Win32 virtual keys with WM_CHAR (got: $keys)" \
  '[[ $keys == "keyed KEYDOWN 0x9 keyed CHAR 0x9 keyed KEYDOWN 0x41 keyed CHAR 0x61 keyed KEYDOWN 0x74 " ]]'
check "keys pass the filter first" 'new_lines | grep -q "^filter keyed KEYDOWN held=0"'

# --- double click, wheel --------------------------------------------------------------
mark
xdotool click --repeat 2 --delay 80 1
wait_for_new 'keyed LBUTTONDBLCLK' 3; sleep 0.2
seq=$(new_lines | grep -oE '^keyed L[A-Z]+' | tr '\n' ' ')
check "double click is down, up, double-click, up (got: $seq)" \
  '[[ $seq == "keyed LBUTTONDOWN keyed LBUTTONUP keyed LBUTTONDBLCLK keyed LBUTTONUP " ]]'
check "button flags: MK_LBUTTON while down" 'new_lines | grep -q "keyed LBUTTONDOWN keys=1 x=301 y=101"'
mark
xdotool click 4 click 5
wait_for_new 'delta=-120' 3
check "wheel up: +120 at screen coordinates" 'new_lines | grep -q "keyed MOUSEWHEEL delta=120 keys=0 x=401 y=201"'
check "wheel down: -120" 'new_lines | grep -q "keyed MOUSEWHEEL delta=-120"'

# --- leave and click-through ------------------------------------------------------------
mark
xdotool mousemove 105 350
wait_for_new 'keyed MOUSELEAVE' 3
check "leave when the pointer goes over key colour" 'new_lines | grep -q "keyed MOUSELEAVE"'
mark
xdotool click 1
wait_for_new 'LBUTTONUP' 3
check "click on alpha 0 reaches the window beneath" 'new_lines | grep -q "^under LBUTTONDOWN keys=1 x=105 y=350"'
check "  and not the layered window" '! new_lines | grep -q "^layered LBUTTON"'
mark
xdotool mousemove 450 350 click 1
wait_for_new 'LBUTTONDOWN' 3; sleep 0.2
check "click on key colour reaches the layered window" 'new_lines | grep -q "^layered LBUTTONDOWN keys=1 x=350 y=250"'
check "  and not the keyed window" '! new_lines | grep -q "^keyed LBUTTON"'

# --- the web view stand-in: input passes the filter, then GTK -------------------------
xdotool mousemove 400 200
sleep 0.3
mark
xdotool mousemove 150 135
wait_for_new 'keyed MOUSELEAVE' 3
check "moving onto the view is a leave, as onto a child window" 'new_lines | grep -q "keyed MOUSELEAVE"'
mark
xdotool click 1
wait_for_new 'entry press' 3
order=$(new_lines | grep -E '^(filter entry LBUTTONDOWN|entry press|keyed LBUTTONDOWN|entry LBUTTON)' | tr '\n' ' ')
check "view click: filter first (view's handle and coordinates), then the view (got: $order)" \
  '[[ $order == "filter entry LBUTTONDOWN held=1 x=30 y=15 entry press " ]]'
mark
xdotool type axb
wait_for_new 'entry text=ab' 3 || true
check "view keys pass the filter" 'new_lines | grep -q "^filter entry KEYDOWN held=1"'
check "a key the filter consumes never reaches the view" \
  'new_lines | grep -q "filter consumed X" && new_lines | grep -q "entry text=ab$" && ! new_lines | grep -q "entry text=ax"'

# --- menu -------------------------------------------------------------------------------
mark
xdotool mousemove 400 200 click 3
settle_off menu 430 215 "32 64 192"
xdotool key Down Down Return
wait_for_new '^menu ' 3
check "menu answers the chosen command" 'new_lines | grep -q "^menu 32778"'
check_pixel_not "menu shown at the point" menu 430 215 "32 64 192"

# --- minimise with the owner, restore from a worker -------------------------------------
mark
xdotool mousemove 400 200 click 1
wait_for_new 'keyed LBUTTONUP' 3
xdotool key m
wait_for_new '^minimized' 3
check "minimised, and the owned window hidden with it" 'new_lines | grep -q "minimized layered=1 keyed=0"'
settle_on minimized 400 200 "0 96 160"
check_pixel "minimised pair is off the screen" minimized 400 200 "0 96 160" 1
wait_for_new '^restored' 3
settle_on restored 400 200 "32 64 192"
check_pixel "restored from a worker thread, owned window back" restored 400 200 "32 64 192" 1

# --- z-order: topmost stays above ----------------------------------------------------
mark
xdotool mousemove 400 200 click 1
wait_for_new 'keyed LBUTTONUP' 3
xdotool key t
wait_for_new '^under top' 3
settle_on raised 400 200 "0 96 160"
check_pixel "a plain window raised covers the pair" raised 400 200 "0 96 160" 1
check_pixel "  but not the topmost window" raised 1220 960 "224 16 16" 1
xdotool key b
wait_for_new '^under bottom' 3
settle_on lowered 400 200 "32 64 192"

# --- the system move (our own drag: no window manager runs) ------------------------------
mark
xdotool mousemove 400 300 mousedown 1
sleep 0.2
xdotool mousemove 420 315; sleep 0.1; xdotool mousemove 440 330; sleep 0.2
xdotool mouseup 1
wait_for_new '^move keyed 140 130' 3
check "layered window moved with the pointer" 'new_lines | grep -q "^move layered 140 130"'
check "owned window followed through WM_MOVE" 'new_lines | grep -q "^move keyed 140 130"'
check "the drag eats the button release" '! new_lines | grep -q "^layered LBUTTONUP"'
settle_on dragged 480 270 "32 64 192"
check_pixel "block drawn at its new place" dragged 480 270 "32 64 192" 1

# --- the system size (SC_SIZE + WMSZ_BOTTOMRIGHT) -------------------------------------
mark
xdotool mousemove 480 270 keydown shift mousedown 1
sleep 0.2
xdotool mousemove 500 290; sleep 0.1; xdotool mousemove 510 300; sleep 0.2
xdotool mouseup 1 keyup shift
wait_for_new '^size keyed 430 330' 3
check "the window's corner followed the pointer" 'new_lines | grep -q "^size keyed 430 330"'
check "  and its place stayed" '! new_lines | grep -q "^move keyed"'

# --- message boxes from a worker thread ----------------------------------------------
mark
xdotool mousemove 530 300 click 3
box=$(xdotool search --sync --onlyvisible --name '^提示$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.5
shot box
xdotool key Return
wait_for_new '^box ' 5
check "Yes/No box with No as default answers No" 'new_lines | grep -q "^box 7"'
sleep 0.5
xdotool key Return
wait_for_new '^under visible' 5
check "OK box answers OK" 'new_lines | grep -q "^box 1"'
check "a window hidden from a worker" 'new_lines | grep -q "^under visible=0"'

echo "probe log: $(wc -l <"$log") lines; screenshots in $E2E_SCRATCH"
exit $fail
