#!/usr/bin/env bash
# Typing in the login page of the real client: a click focuses the page's user field, the
# keyboard fills it (Backspace, Ctrl+A and Ctrl+C), Tab moves to the next field, Ctrl+V
# pastes there, Enter submits; the submission arrives at the web host with the typed text.
# The page is the probe web host's plain form, so the submission is an ordinary page the
# login view loads itself. With E2E_WM=openbox it runs under that window manager.
# Usage (under with_xvfb.sh --compositor):
#   login_typing_test.sh <quentessal> <probe_web_host> <demo-platform>
set -euo pipefail
source "$(dirname "$0")/client_helpers.sh"
client="$1"
start_hosts "$2" "$3"
start_window_manager
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
pids+=($!)

find_login_window
check "login screen on screen" '[[ -n "$login_id" ]]'
# The page's user field: (40, 40, 340, 74) of the 674 x 439 frame at (390, 237).
ux=$((login_x + 390 + 190)) uy=$((login_y + 237 + 57))
shot="$E2E_SCRATCH/page.png"
seen=""
for _ in $(seq 1 60); do
  /usr/bin/import-im6.q16 -window root "$shot"
  seen=$(rgb_at "$ux" "$uy" "$shot")
  [[ $seen == "255 255 255" ]] && break
  sleep 0.25
done
check "the probe page shows in the login frame (field pixel $seen)" '[[ $seen == "255 255 255" ]]'

xdotool mousemove "$ux" "$uy" click 1
sleep 0.3
xdotool type --delay 40 Velmorx
xdotool key --delay 40 BackSpace type --delay 40 a
xdotool key --delay 40 ctrl+a ctrl+c Tab
xdotool type --delay 40 pw
xdotool key --delay 40 ctrl+v
sleep 0.3
xdotool key Return

want="GET /probe/submitted?user=Velmora&pass=pwVelmora"
for _ in $(seq 1 100); do grep -qF "$want" "$E2E_SCRATCH/web.log" && break; sleep 0.1; done
check "the submission carries the typed text ($(grep /probe/ "$E2E_SCRATCH/web.log" || echo none))" \
  'grep -qxF "$want" "$E2E_SCRATCH/web.log"'
exit $fail
