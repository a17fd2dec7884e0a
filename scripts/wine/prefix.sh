#!/usr/bin/env bash
# Prepares or stops the private wine prefix the Windows unit tests run in.
#   prefix.sh start PREFIX   create the prefix if needed, set it up, start its server
#   prefix.sh stop PREFIX    stop its server and every wine process of the prefix
# ctest runs "start" once before the Windows tests and "stop" once after them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
action="${1:?usage: prefix.sh start|stop PREFIX}"
prefix="${2:?usage: prefix.sh start|stop PREFIX}"
# shellcheck source=scripts/wine/env.sh
source "$here/env.sh" "$prefix"

quiet() { "$@" </dev/null >/dev/null 2>&1; }

case "$action" in
start)
    mkdir -p "$prefix"
    # A persistent server started with its output detached: wine's background services
    # (started by wineboot below) then hold no pipe of ctest's, which would make ctest
    # wait for each test or hang. It is a no-op when the server already runs.
    quiet "$WINESERVER" -p
    # Creates the prefix on the first run (about 5 s) and starts the services.
    quiet "$WINELOADER" wineboot
    if [ ! -f "$prefix/.quentessal-ready" ]; then
        # A crash must fail the test: the default debugger can end a crashed program with
        # exit code 0. A debugger that does not exist makes the fault end the program.
        quiet "$WINELOADER" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
            /v Debugger /t REG_SZ /d 'C:\windows\quentessal-no-debugger.exe' /f
        # Without a window manager DestroyWindow waits about 2 s per top-level window.
        quiet "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
        touch "$prefix/.quentessal-ready"
    fi
    if [ ! -f "$prefix/.quentessal-cjk-faces" ]; then
        # The skin's Chinese faces are not in a prefix: without a replacement, wine draws
        # their text with a font that has no CJK glyphs (boxes). The system's CJK font
        # stands in for them, as SimSun and Microsoft YaHei do on Windows.
        reg_file="$prefix/quentessal-cjk-faces.reg"
        {
            printf 'Windows Registry Editor Version 5.00\r\n\r\n'
            printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
            for face in 宋体 新宋体 SimSun NSimSun 微软雅黑 "Microsoft YaHei"; do
                printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
            done
        } | iconv -f UTF-8 -t UTF-16 >"$reg_file"
        quiet "$WINELOADER" regedit /S "$reg_file"
        rm -f "$reg_file"
        touch "$prefix/.quentessal-cjk-faces"
    fi
    ;;
stop)
    if [ -d "$prefix" ]; then
        quiet "$WINESERVER" -k || true
        quiet "$WINESERVER" -w || true
    fi
    ;;
*)
    echo "usage: prefix.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
