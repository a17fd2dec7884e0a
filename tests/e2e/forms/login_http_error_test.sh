#!/usr/bin/env bash
# A start page that answers with an HTTP error status is a load error of the login page:
# the login screen comes up with the retry line instead of the server's error page, the
# failed address is kept as Error/ErrorUrl, and neither the update check nor the activity
# report runs. Usage (under with_xvfb.sh --compositor):
#   login_http_error_test.sh <quentessal> <probe_web_host> <demo-platform> <status>
set -euo pipefail
source "$(dirname "$0")/client_helpers.sh"
client="$1"
status="$4"
ini="$XDG_DATA_HOME/KestoMarwen游戏/vlmr/Tessal.ini"
start_hosts "$2" "$3" --start-status "$status"
"$client" >"$E2E_SCRATCH/client.out" 2>&1 &
pids+=($!)

find_login_window
check "login screen on screen" '[[ -n "$login_id" ]]'
for _ in $(seq 1 100); do grep -q '^ErrorUrl=' "$ini" 2>/dev/null && break; sleep 0.1; done
error_url=$(sed -n 's/^ErrorUrl=//p' "$ini" 2>/dev/null || true)
check "the start page's address is kept as ErrorUrl ($error_url)" \
  '[[ $error_url == http://$QUENTESSAL_WEB_HOST/vlmr/wd/index.html\?referer=* ]]'

# The retry line: yellow (0x00FFFF) text in the status line at (567, 443, 887, 469), where
# the page would otherwise be.
wait_for_retry_line "$login_x" "$login_y" "$E2E_SCRATCH/error.png" || true
check "the retry line shows ($yellow yellow pixels of text)" '(( yellow > 200 && yellow < 4000 ))'
check "the start page was asked for" 'grep -q "^GET /vlmr/wd/index.html?" "$E2E_SCRATCH/web.log"'
# The screen came up through the error, after which neither request may follow.
check "no update check" '! grep -q "\"host\":\"download\"" "$E2E_SCRATCH/demo.jsonl"'
check "no activity report" '! grep -q "\"host\":\"stats\"" "$E2E_SCRATCH/demo.jsonl"'
check "no activity recorded" '! grep -q "^ActiveCount=" "$ini"'
# The diagnostics log names the failed page by its address without the query, with the
# status, and the retry line.
diag="$XDG_CACHE_HOME/KestoMarwen游戏/vlmr/Diagnostics/quentessal.log"
failed="navigate error HTTP $status at http://$QUENTESSAL_WEB_HOST/vlmr/wd/index.html"
for _ in $(seq 1 100); do grep -qF "$failed" "$diag" 2>/dev/null && break; sleep 0.1; done
check "the log holds the navigation error ($failed)" 'grep -qxE ".{24} $failed" "$diag"'
check "the log holds the retry line" 'grep -q " start the login page failed" "$diag"'
exit $fail
