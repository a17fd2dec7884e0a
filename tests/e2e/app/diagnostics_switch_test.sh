#!/usr/bin/env bash
# "quentessal --diagnostics" prints the diagnostics log's folder, has the desktop open that
# folder with its file manager (here a stand-in registered for folders in this run's XDG
# folders, which records what it was asked to open), exits 0 by itself (20 s is a hang
# guard) and starts nothing else: no window, no settings file, no log of its own.
# Usage (under with_xvfb.sh): diagnostics_switch_test.sh <quentessal> <x_root_probe>
set -euo pipefail
client="$1"
probe="$2"
log="$E2E_SCRATCH/probe.log"
opened="$E2E_SCRATCH/file-manager.log"
folder="$XDG_CACHE_HOME/KestoMarwen游戏/vlmr/Diagnostics/"

# The stand-in file manager: the default application for folders.
mkdir -p "$XDG_DATA_HOME/applications" "$E2E_SCRATCH/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$E2E_SCRATCH/bin/file-manager"
chmod +x "$E2E_SCRATCH/bin/file-manager"
cat >"$XDG_DATA_HOME/applications/test-file-manager.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Test file manager
Exec=$E2E_SCRATCH/bin/file-manager %U
MimeType=inode/directory;
DESKTOP
printf '[Default Applications]\ninode/directory=test-file-manager.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"

"$probe" 20 >"$log" 2>&1 &
probe_pid=$!
trap 'kill $probe_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do grep -q '^ready' "$log" && break; sleep 0.05; done

set +e
printed=$(NO_AT_BRIDGE=1 timeout 20 dbus-run-session -- "$client" --diagnostics 2>"$E2E_SCRATCH/client.err")
status=$?
set -e
for _ in $(seq 1 100); do [[ -s $opened ]] && break; sleep 0.05; done
kill $probe_pid 2>/dev/null || true
wait $probe_pid 2>/dev/null || true

fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
maps=$(grep -c '^map' "$log" || true)
check "exits 0 by itself (got $status)" '[[ $status == 0 ]]'
check "prints the log's folder (got \"$printed\")" '[[ $printed == "$folder" ]]'
check "the folder exists" '[[ -d $folder ]]'
asked=$(cat "$opened" 2>/dev/null || true)
check "the file manager is asked once for the folder (got \"$asked\")" \
    '[[ $asked == "${folder%/}" || $asked == "$folder" ]]'
check "no window shown (got $maps)" '[[ $maps == 0 ]]'
check "no settings file: the run is not counted" '[[ ! -e "$XDG_DATA_HOME/KestoMarwen游戏/vlmr/Tessal.ini" ]]'
check "this start writes no log lines" '[[ -z $(ls -A "$folder") ]]'
exit $fail
