#!/usr/bin/env bash
# The Debian package of a release build: builds it, lints it (lintian: no error, no
# warning), reads its control fields and file list, installs it into a throwaway root
# (dpkg --root), checks the installed binary's hardening (hardening-check), validates the
# installed menu entry and metainfo, and starts the installed client from its menu entry on
# a private X server with the tray library it only recommends hidden: its login pair comes
# on screen (its hosts on a port nothing listens on, so with the retry line), and a second
# start hands over to it and exits 0; still without it, the client enters the game against
# the demo platform and its to-tray button minimises the game window instead.
# Usage: tests/package/deb_package_test.sh [BUILD FOLDER]   (default: build/release)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build="${1:-build/release}"
fail=0
source tests/e2e/lib/check.sh
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

root=$(mktemp -d "${TMPDIR:-/tmp}/quentessal-package.XXXXXX")
trap 'rm -rf "$root"' EXIT
if ! cmake --build "$build" --target package >"$root/package.out" 2>&1; then
    cat "$root/package.out"
    exit 1
fi
version=$(cached CMAKE_PROJECT_VERSION)
app_id=$(cached QUENTESSAL_APP_ID)
deb="$build/quentessal_${version}_$(dpkg --print-architecture).deb"
check "the package is $deb" '[[ -f $deb ]]'
check "it is built for a package-managed install (QUENTESSAL_PACKAGE_MANAGED)" \
    '[[ $(cached QUENTESSAL_PACKAGE_MANAGED) == ON ]]'

# lintian as Debian's archive runs it; every tag it gives is shown.
linted=0
lintian --fail-on error,warning "$deb" >"$root/lintian.out" 2>&1 || linted=$?
grep -v '^running with root privileges' "$root/lintian.out" || true
tags=$(grep -c '^[EW]: ' "$root/lintian.out" || true)
check "lintian finds no error and no warning ($tags)" '[[ $linted == 0 && $tags == 0 ]]'

field() { dpkg-deb -f "$deb" "$1"; }
check "its name, version and section ($(field Package) $(field Version) $(field Section))" \
    '[[ $(field Package) == quentessal && $(field Version) == "$version" && $(field Section) == games ]]'
# The package names of a relation field, one a line.
names() { field "$1" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//'; }
depends=$(names Depends)
recommends=$(names Recommends)
for lib in libc6 libstdc++6 libgtk-3-0 libwebkit2gtk-4.1-0; do
    check "it depends on $lib, a library it links" 'grep -qxF "$lib" <<<"$depends"'
done
# Opened when first needed, so dpkg-shlibdeps cannot see it: the package names it.
check "it depends on libcurl4, which it opens and needs for every request" \
    'grep -qxF libcurl4 <<<"$depends"'
# The tray library is opened for the first tray icon only, and the client does without it.
check "it recommends libayatana-appindicator3-1 and does not depend on it" \
    'grep -qxF libayatana-appindicator3-1 <<<"$recommends" && ! grep -qxF libayatana-appindicator3-1 <<<"$depends"'

# Exactly these files, all under /usr.
sizes="16 24 32 48 64 128 256 512"
expected="./usr/games/quentessal ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml"
expected+=" ./usr/share/man/man6/quentessal.6.gz ./usr/share/doc/quentessal/copyright ./usr/share/doc/quentessal/changelog.gz"
for size in $sizes; do expected+=" ./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
check "it holds the client, its manual page, copyright, changelog, menu entry, metainfo and icons, and nothing else" \
    '[[ "$files" == "$(tr " " "\n" <<<"$expected" | sort)" ]]'

mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
# The throwaway root has none of the dependencies: this host has them.
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --force-script-chrootless \
    -i "$deb" >"$root/dpkg.out" 2>&1 || cat "$root/dpkg.out"
check "dpkg installs it into a throwaway root" \
    'dpkg --root="$root" -s quentessal 2>/dev/null | grep -q "^Status: install ok installed"'
client="$root/usr/games/quentessal"
# The distribution's hardening flags, as dpkg-buildflags gives them (stack protector,
# _FORTIFY_SOURCE, full RELRO with BIND_NOW; PIE is GCC's default). Control-flow
# protection is not among Debian 12's flags, so it is not asked for.
hardened=0
hardening=$(hardening-check --nocfprotection "$client" 2>&1) || hardened=$?
check "the installed binary is hardened: $(tr -s ' \n' ' ' <<<"$hardening")" '[[ $hardened == 0 ]]'
check "the binary does not link the tray library" \
    '! readelf -d "$client" | grep -q "NEEDED.*libayatana-appindicator"'
check "its manual page reads without a warning" \
    '[[ -z $(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man6/quentessal.6.gz" 2>&1 >/dev/null) ]]'

desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
valid=0
validated=$(desktop-file-validate "$desktop" 2>&1) || valid=$?
check "desktop-file-validate passes without a remark${validated:+ ($validated)}" \
    '[[ $valid == 0 && -z $validated ]]'
check "appstreamcli validate passes" 'appstreamcli validate --no-net "$metainfo" >/dev/null'
check "the menu entry is a game that runs quentessal with its icon" \
    'grep -qx "Categories=Game;.*" "$desktop" && grep -qx "Exec=quentessal" "$desktop" && grep -qx "Icon=$app_id" "$desktop"'
check "the menu entry has a Chinese name and keywords beside the English ones" \
    'grep -q "^Name\[zh_CN\]=." "$desktop" && grep -q "^Keywords\[zh_CN\]=.*游戏" "$desktop" && grep -q "^Keywords=.*game" "$desktop"'
check "one window at a time, as Debian 12's validator knows it" \
    'grep -qx "X-GNOME-SingleWindow=true" "$desktop" && ! grep -q "^SingleMainWindow" "$desktop"'
check "the metainfo names the menu entry and a screenshot" \
    'grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" && grep -q "<image type=\"source\"[^>]*>https://" "$metainfo"'
check "its content rating declares the in-game purchases" \
    'grep -q "<content_attribute id=\"money-purchasing\">intense</content_attribute>" "$metainfo"'
for size in $sizes; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    got=$(/usr/bin/identify-im6.q16 -format "%w %h %m" "$icon" 2>/dev/null || true)
    check "the ${size} px icon is a PNG of that size ($got)" '[[ $got == "$size $size PNG" ]]'
done
check "the 128 px icon is the window icon" \
    'cmp -s "$root/usr/share/icons/hicolor/128x128/apps/$app_id.png" resources/icon/151.png'

# Started from the menu entry, as a desktop's menu starts it: the installed binary, found on
# PATH, with the installed entry on XDG_DATA_DIRS; and without the tray library, which the
# package only recommends: a private mount namespace lays /dev/null over it, so neither the
# loader nor dlopen can open it, as on a system without libayatana-appindicator3-1.
cat >"$root/menu_start.sh" <<'SCRIPT'
set -uo pipefail
source tests/e2e/lib/login_pair.sh
source tests/e2e/lib/closed_port.sh
root="$1"; desktop="$2"
export PATH="$root/usr/games:$PATH" XDG_DATA_DIRS="$root/usr/share:/usr/share"
# Every host on a loopback port the script holds closed: whatever holds the build's ports
# (a player's demo platform, say) never sees this client's requests.
hosts_on_closed_port
tray=reachable
python3 -c 'import ctypes; ctypes.CDLL("libayatana-appindicator3.so.1")' 2>/dev/null || tray=hidden
gio launch "$desktop" >"$E2E_SCRATCH/gio.out" 2>&1
shown=$(wait_for_pair 2)
read -r id _ <<<"$(pair_on_screen | head -n1)"
pid=$(xdotool getwindowpid "${id:-0}" 2>/dev/null || true)
exe=$(readlink "/proc/${pid:-0}/exe" 2>/dev/null || true)
timeout 30 "$root/usr/games/quentessal" >/dev/null 2>&1
second=$?
[[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null
kill "$closed_port_pid" 2>/dev/null
wait "$closed_port_pid" 2>/dev/null
echo "$tray|$shown|$exe|$second"
SCRIPT
# (awk reads all of ldconfig's list: leaving early would end ldconfig by SIGPIPE)
tray_lib=$(ldconfig -p | awk '/libayatana-appindicator3\.so\.1 / && !found {print $NF; found = 1}')
tray_lib=$(readlink -f "${tray_lib:-/nonexistent}")
# As root a mount namespace of its own; otherwise one inside a user namespace.
hide=()
for way in "" --map-root-user; do
    if unshare $way --mount --propagation private mount --bind /dev/null "$tray_lib" 2>/dev/null; then
        hide=(unshare $way --mount --propagation private)
        break
    fi
done
check "the tray library ($tray_lib) can be hidden from the client" '[[ ${#hide[@]} -gt 0 ]]'
result=$("${hide[@]}" sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' hide "$tray_lib" \
    tests/e2e/lib/with_xvfb.sh -- bash "$root/menu_start.sh" "$root" "$desktop" | tail -n1)
IFS='|' read -r tray shown exe second <<<"$result"
check "the client's run has no tray library (it is $tray)" '[[ $tray == hidden ]]'
check "started from the menu, the installed client shows its login pair (windows: $shown)" \
    '[[ $shown == 2 && $exe == "$client" ]]'
check "a second start hands over to it and exits 0 (got $second)" '[[ $second == 0 ]]'

# Without the tray library where it would be used: under openbox, with a StatusNotifier
# watcher on a private session bus, against the demo platform of this build, the
# installed client enters the game, and its to-tray button, which finds no tray library
# (and no X tray), minimises the game window instead (the window manager iconifies it);
# no icon registers, and the client runs on.
cat >"$root/tray_run.sh" <<'SCRIPT'
set -uo pipefail
source tests/e2e/lib/demo_platform.sh
source tests/e2e/lib/client_windows.sh
root="$1"; demo="$2"
export NO_AT_BRIDGE=1
pids=()
client_pid=""
stop_all() {
    [[ -n $client_pid ]] && kill -TERM "$client_pid" 2>/dev/null
    stop_demo_platform
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
}
trap stop_all EXIT
openbox --sm-disable >"$E2E_SCRATCH/wm.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
state="$E2E_SCRATCH/tray.state"
/usr/bin/python3 tests/e2e/lib/tray_host.py serve "$state" >"$E2E_SCRATCH/tray.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do grep -q '^ready' "$state" 2>/dev/null && break; sleep 0.05; done
watcher=absent
grep -q '^ready' "$state" 2>/dev/null && watcher=ready
log="$E2E_SCRATCH/requests.jsonl"
start_demo_platform "$demo" "$log" >/dev/null || exit 1
"$root/usr/games/quentessal" >"$E2E_SCRATCH/client.out" 2>&1 &
client_pid=$!
wait_viewable 1200 800 30
login_x=${win_x:-0} login_y=${win_y:-0}
# The login page's enter-game button (page frame at (390, 237) of the login window), clicked
# until the game page is asked for: the page may still be on its way at the first click.
entered=no
for _ in $(seq 1 60); do
    xdotool mousemove $((login_x + 390 + 337)) $((login_y + 237 + 315)) click 1
    for _ in $(seq 1 5); do
        grep -q '"path":"/vlmr/wd/game.html"' "$log" 2>/dev/null && entered=yes && break
        sleep 0.1
    done
    [[ $entered == yes ]] && break
done
game=""
wait_viewable 1280 1024 20 && game=$win_id
iconic=no
if [[ -n $game ]]; then
    xdotool mousemove $((1280 - 95)) 14 click 1
    for _ in $(seq 1 100); do
        xprop -id "$game" WM_STATE 2>/dev/null | grep -q 'window state: Iconic' && iconic=yes && break
        sleep 0.1
    done
fi
items=$(grep -c '^item ' "$state" 2>/dev/null)
alive=no
kill -0 "$client_pid" 2>/dev/null && alive=yes
echo "$watcher|$entered|${game:-none}|$iconic|${items:-0}|$alive"
SCRIPT
demo="$build/tools/demo-platform/quentessal-demo-platform"
result=$("${hide[@]}" sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' hide "$tray_lib" \
    tests/e2e/lib/with_xvfb.sh -- dbus-run-session -- bash "$root/tray_run.sh" "$root" "$demo" \
    2>"$root/tray_run.err" | tail -n1)
IFS='|' read -r watcher entered game iconic items alive <<<"$result"
check "a tray host runs ($watcher) and the client enters the game (game page asked: $entered, window $game)" \
    '[[ $watcher == ready && $entered == yes && $game != none ]]'
check "without the tray library, to-tray minimises the game window (iconified: $iconic) and adds no icon ($items)" \
    '[[ $iconic == yes && $items == 0 ]]'
check "the client runs on ($alive)" '[[ $alive == yes ]]'
exit $fail
