#!/usr/bin/env bash
# The Debian package of a release build: builds it, reads its control fields and file
# list, installs it into a throwaway root (dpkg --root), validates the installed menu entry
# and metainfo, and starts the installed client from its menu entry on a private X server:
# its login pair comes on screen (its hosts on a port nothing listens on, so with the retry
# line), and a second start hands over to it and exits 0.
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
field() { dpkg-deb -f "$deb" "$1"; }
check "its name, version and section ($(field Package) $(field Version) $(field Section))" \
    '[[ $(field Package) == quentessal && $(field Version) == "$version" && $(field Section) == games ]]'
# The package names of the Depends field, one a line.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
for lib in libc6 libstdc++6 libgtk-3-0 libwebkit2gtk-4.1-0; do
    check "it depends on $lib, a library it links" 'grep -qxF "$lib" <<<"$depends"'
done
# Opened when first needed, so dpkg-shlibdeps cannot see them: the package names them.
for lib in libcurl4 libssl3 libayatana-appindicator3-1; do
    check "it depends on $lib, a library it opens" 'grep -qxF "$lib" <<<"$depends"'
done

# Exactly these files, all under /usr.
sizes="16 24 32 48 64 128 256 512"
expected="./usr/bin/quentessal ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml"
for size in $sizes; do expected+=" ./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
check "it holds the client, its menu entry, metainfo and icons, and nothing else" \
    '[[ "$files" == "$(tr " " "\n" <<<"$expected" | sort)" ]]'

mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
# The throwaway root has none of the dependencies: this host has them.
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --force-script-chrootless \
    -i "$deb" >"$root/dpkg.out" 2>&1 || cat "$root/dpkg.out"
check "dpkg installs it into a throwaway root" \
    'dpkg --root="$root" -s quentessal 2>/dev/null | grep -q "^Status: install ok installed"'
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
check "desktop-file-validate passes" 'desktop-file-validate "$desktop"'
check "appstreamcli validate passes" 'appstreamcli validate --no-net "$metainfo" >/dev/null'
check "the menu entry is a game that runs quentessal with its icon" \
    'grep -qx "Categories=Game;.*" "$desktop" && grep -qx "Exec=quentessal" "$desktop" && grep -qx "Icon=$app_id" "$desktop"'
check "the metainfo names the menu entry and a screenshot" \
    'grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" && grep -q "<image type=\"source\"[^>]*>https://" "$metainfo"'
for size in $sizes; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    got=$(/usr/bin/identify-im6.q16 -format "%w %h %m" "$icon" 2>/dev/null || true)
    check "the ${size} px icon is a PNG of that size ($got)" '[[ $got == "$size $size PNG" ]]'
done
check "the 128 px icon is the window icon" \
    'cmp -s "$root/usr/share/icons/hicolor/128x128/apps/$app_id.png" resources/icon/151.png'

# Started from the menu entry, as a desktop's menu starts it: the installed binary, found on
# PATH, with the installed entry on XDG_DATA_DIRS.
cat >"$root/menu_start.sh" <<'SCRIPT'
set -uo pipefail
source tests/e2e/lib/login_pair.sh
source tests/e2e/lib/closed_port.sh
root="$1"; desktop="$2"
export PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$root/usr/share:/usr/share"
# Every host on a loopback port the script holds closed: whatever holds the build's ports
# (a player's demo platform, say) never sees this client's requests.
hosts_on_closed_port
gio launch "$desktop" >"$E2E_SCRATCH/gio.out" 2>&1
shown=$(wait_for_pair 2)
read -r id _ <<<"$(pair_on_screen | head -n1)"
pid=$(xdotool getwindowpid "${id:-0}" 2>/dev/null || true)
exe=$(readlink "/proc/${pid:-0}/exe" 2>/dev/null || true)
timeout 30 "$root/usr/bin/quentessal" >/dev/null 2>&1
second=$?
[[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null
kill "$closed_port_pid" 2>/dev/null
wait "$closed_port_pid" 2>/dev/null
echo "$shown|$exe|$second"
SCRIPT
result=$(tests/e2e/lib/with_xvfb.sh -- bash "$root/menu_start.sh" "$root" "$desktop" | tail -n1)
IFS='|' read -r shown exe second <<<"$result"
check "started from the menu, the installed client shows its login pair (windows: $shown)" \
    '[[ $shown == 2 && $exe == "$root/usr/bin/quentessal" ]]'
check "a second start hands over to it and exits 0 (got $second)" '[[ $second == 0 ]]'
exit $fail
