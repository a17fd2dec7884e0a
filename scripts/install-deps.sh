#!/usr/bin/env bash
# Installs the Debian packages a profile needs, when any is missing.
#   install-deps.sh run       building and running the client against the demo platform
#   install-deps.sh package   building the Debian package, a superset of "run"
#   install-deps.sh test      everything the tests need (all presets), a superset of both
# Nothing missing: does nothing. Something missing and running as root: apt-get installs
# it. Otherwise: prints the exact apt-get line to run and exits 1.
set -euo pipefail

# ---- package lists: add a package to the profile that needs it --------------------------
RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config      # the build
    libgtk-3-dev libwebkit2gtk-4.1-dev    # the Linux backend: windows and the web view
    libgl1-mesa-dri                       # WebKit's GL; only a Recommends of its runtime
    libcurl4-openssl-dev                  # HTTP transport
    libssl-dev openssl                    # update signatures (Ed25519); the demo key
    libstb-dev                            # PNG decoding of the skin pictures
    libcpp-httplib-dev                    # the demo platform server
    fonts-wqy-microhei                    # a CJK font for the system's Chinese texts
    libayatana-appindicator3-dev          # the tray icon where a StatusNotifierWatcher runs
)
PACKAGE_PACKAGES=(
    "${RUN_PACKAGES[@]}"
    dpkg-dev                              # the Debian package: dpkg-shlibdeps finds its Depends,
                                          # dpkg-buildflags the release build's hardening flags
    lintian                               # the Debian package: checked as Debian checks it
)
TEST_PACKAGES=(
    "${RUN_PACKAGES[@]}"
    googletest libgtest-dev libgmock-dev  # unit tests; googletest: sources for mingw
    g++-mingw-w64-x86-64-posix wine64     # the Windows build and its test runs
    osslsigncode                          # the Windows build: signs its installers
    nsis                                  # the Windows build: makensis builds its installer
    clang libclang-rt-14-dev              # fuzz preset: libFuzzer (rt is only a Recommends)
    xvfb xauth x11-utils xdotool xcompmgr dbus-x11  # end-to-end tests: display and input
    openbox                               # end-to-end tests: the same under a window manager
    mutter                                # end-to-end tests: a second start under GNOME's
    at-spi2-core python3-pyatspi          # end-to-end tests: the accessibility bus and a reader
    imagemagick                           # end-to-end tests: screenshots and pixels
    xrestop                               # the soak benchmark: X resources of the client
    curl                                  # end-to-end tests: talking to the demo platform
    dpkg-dev                              # the package test: building the package
    lintian devscripts                    # the package test: lintian, hardening-check
    desktop-file-utils appstream          # the package test: menu entry and metainfo checks
    libglib2.0-bin                        # the package test: gio starts the menu entry
)
# -----------------------------------------------------------------------------------------

profile="${1:-}"
case "$profile" in
run) wanted=("${RUN_PACKAGES[@]}") ;;
package) wanted=("${PACKAGE_PACKAGES[@]}") ;;
test) wanted=("${TEST_PACKAGES[@]}") ;;
*)
    echo "usage: $0 run|package|test" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "install-deps: dpkg-query not found; these scripts expect Debian 12." >&2
    echo "Packages needed: ${wanted[*]}" >&2
    exit 1
fi

missing=()
for package in "${wanted[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
    [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    exit 0
fi

echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
echo "Install them with:" >&2
echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
exit 1
