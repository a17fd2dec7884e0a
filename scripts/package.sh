#!/usr/bin/env bash
# Builds the Debian package of the client (release preset), checks it with lintian (it
# stops on an error or a warning) and installs it with apt-get, which brings its
# dependencies: as root, or through sudo; otherwise it prints the line.
# Usage: scripts/package.sh [--no-install]
# The package's client talks to the hosts of the build settings (by default the demo
# platform on this machine): configure build/release with the real hosts for players.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh package
cmake --preset release
cmake --build --preset release --target package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
deb="$PWD/build/release/quentessal_${version}_$(dpkg --print-architecture).deb"
echo "package: $deb"
lintian --fail-on error,warning "$deb"
[ "${1:-}" = --no-install ] && exit 0
install=(apt-get install -y "$deb")
if [ "$(id -u)" -eq 0 ]; then
    "${install[@]}"
elif command -v sudo >/dev/null 2>&1; then
    sudo "${install[@]}"
else
    echo "Install it as root with: ${install[*]}" >&2
    exit 1
fi
echo "Installed: start Velmora from the games menu, or run quentessal (in /usr/games)."
