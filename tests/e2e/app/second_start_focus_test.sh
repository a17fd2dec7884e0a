#!/usr/bin/env bash
# A second start under GNOME's window manager (mutter, which prevents focus stealing):
# after the player used the client and then clicked into another program, a second
# normal start brings the running
# client's login window forward with the focus, not just marked as wanting attention. The
# second start passes its launch on (its startup-notification id, or the X server time
# when it ran); the running client presents its window with it.
# Usage (under with_xvfb.sh): second_start_focus_test.sh <quentessal> <quentessal-demo-platform>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z ${FOCUS_PRIVATE_BUS:-} ]]; then
    FOCUS_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
client="$1"
demo="$2"
log="$E2E_SCRATCH/requests.jsonl"
source "$here/../skin/e2e_helpers.sh"
source "$here/../lib/demo_platform.sh"
source "$here/../lib/end_client.sh"
source "$here/../lib/login_pair.sh"
export NO_AT_BRIDGE=1
command -v mutter >/dev/null || { echo "no mutter installed: skipped"; exit 77; }
pids=()
client_pid=""
stop_all() {
    end_client
    stop_demo_platform
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop_all EXIT
active() { local hex; hex=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'); echo $((${hex:-0})); }
wait_active() {
    for _ in $(seq 1 100); do
        [[ " $* " == *" $(active) "* ]] && return 0
        sleep 0.1
    done
    return 1
}

mutter --x11 --replace --sm-disable >"$E2E_SCRATCH/wm.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
check "mutter manages the screen" 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

start_demo_platform "$demo" "$log"
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!
shown=$(wait_for_pair 2)
check "the client shows its pair (windows: $shown)" '[[ $shown == 2 ]]'
pair_ids=$(pair_on_screen | awk '{print $1}' | tr '\n' ' ')
# The player uses the client first: its windows' user time is that click's.
read -r _ pair_x pair_y <<<"$(pair_on_screen | head -n1)"
xdotool mousemove $((pair_x + 390 + 20)) $((pair_y + 237 + 420)) click 1
wait_active $pair_ids || true
check "the client has the focus after the click" '[[ " $pair_ids " == *" $(active) "* ]]'

# Another program takes the focus with a click of the player: a GTK window, which tells
# the window manager the time of each of the player's inputs (_NET_WM_USER_TIME).
/usr/bin/python3 - >"$E2E_SCRATCH/holder.out" 2>&1 <<'PY' &
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="focus-holder")
window.set_default_size(300, 80)
window.move(950, 935)
window.add(Gtk.Entry())
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
PY
pids+=($!)
holder=""
for _ in $(seq 1 100); do
    holder=$(xdotool search --name '^focus-holder$' 2>/dev/null | head -n1 || true)
    [[ -n $holder ]] && break
    sleep 0.1
done
check "the other program's window shows ($holder)" '[[ -n $holder ]]'
for _ in $(seq 1 100); do
    xwininfo -id "$holder" 2>/dev/null | grep -q 'Map State: IsViewable' && break
    sleep 0.1
done
xdotool mousemove 1100 975 click 1
wait_active "$holder" || true
check "the other program has the focus" '[[ $(active) == "$holder" ]]'

# The second start, as from a terminal: no startup id, the X server time of its run.
set +e
timeout 30 "$client" >"$E2E_SCRATCH/second.out" 2>&1
status=$?
set -e
check "the second start exits 0 (got $status)" '[[ $status == 0 ]]'
wait_active $pair_ids || true
check "the client's window has the focus now (active $(active); pair $pair_ids)" \
    '[[ " $pair_ids " == *" $(active) "* ]]'

# Again with a launcher's startup id whose time is the other program's latest click.
xdotool mousemove 1100 975 click 1
wait_active "$holder" || true
check "the other program has the focus again" '[[ $(active) == "$holder" ]]'
time_now=$(/usr/bin/python3 - <<'PY'
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11
attributes = Gdk.WindowAttr()
attributes.window_type = Gdk.WindowType.TOPLEVEL
attributes.wclass = Gdk.WindowWindowClass.INPUT_ONLY
attributes.width = attributes.height = 1
attributes.event_mask = Gdk.EventMask.PROPERTY_CHANGE_MASK
window = Gdk.Window.new(None, attributes, 0)
print(GdkX11.x11_get_server_time(window))
PY
)
check "the X server's time is read ($time_now)" '[[ $time_now =~ ^[0-9]+$ ]]'
set +e
DESKTOP_STARTUP_ID="launcher-$$-test_TIME$time_now" timeout 30 "$client" >"$E2E_SCRATCH/third.out" 2>&1
status=$?
set -e
check "the start with a startup id exits 0 (got $status)" '[[ $status == 0 ]]'
wait_active $pair_ids || true
check "the client's window has the focus again (active $(active))" \
    '[[ " $pair_ids " == *" $(active) "* ]]'
check "the client still runs" 'kill -0 "$client_pid" 2>/dev/null'
exit $fail
