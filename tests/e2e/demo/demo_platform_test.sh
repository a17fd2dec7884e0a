#!/usr/bin/env bash
# The demo platform on its own (no client, no display): every host on a port of its own,
# a taken port refused and never shared, the request log written before the answer, and
# the journey's pages linking to the hosts the client was pointed at.
# Usage: demo_platform_test.sh <quentessal-demo-platform>
set -euo pipefail
demo="$1"
E2E_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/quentessal-demo-test.XXXXXX")
export E2E_SCRATCH
source "$(dirname "${BASH_SOURCE[0]}")/../lib/demo_platform.sh"
trap 'stop_demo_platform; rm -rf "$E2E_SCRATCH"' EXIT
fail=0
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
log="$E2E_SCRATCH/requests.jsonl"
lines() { grep -c -- "$1" "$log" || true; }

# A big installer, so that an answer is still being sent while the test looks at the log.
head -c $((64 * 1024 * 1024)) /dev/zero >"$E2E_SCRATCH/big.exe"
start_demo_platform "$demo" "$log" --installer "$E2E_SCRATCH/big.exe"
web=${demo_ports[web]}
check "five hosts on five ports (${demo_ports[*]})" \
    '[[ ${#demo_ports[@]} == 5 && $(printf "%s\n" "${demo_ports[@]}" | sort -u | wc -l) == 5 ]]'

# 1. A second demo platform on a port that is taken stops with a message; the first one
#    keeps every connection.
status=0
timeout 20 "$demo" --web-port "$web" --account-port 0 --qq-port 0 --download-port 0 \
    --stats-port 0 --log "$E2E_SCRATCH/second.jsonl" 2>"$E2E_SCRATCH/second.err" || status=$?
check "a taken port stops the second platform (exit $status)" '[[ $status == 1 ]]'
check "with a message that names the port and says why" \
    'grep -q "web host on 127.0.0.1:$web: Address already in use" "$E2E_SCRATCH/second.err" &&
     grep -q "never shares" "$E2E_SCRATCH/second.err"'
for i in $(seq 1 20); do curl -s -o /dev/null "http://localhost:$web/vlmr/?probe=$i"; done
check "all 20 requests reached the first platform" '[[ $(lines "probe=") == 20 ]]'

# 2. The log line is written before the answer is sent: it is there as soon as the answer's
#    status line is, while 64 MB of its body have not been read.
exec 3<>"/dev/tcp/127.0.0.1/${demo_ports[download]}"
printf 'GET /marwen/vlmr/official/dedezezera.exe HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n' >&3
read -r status_line <&3
check "the installer's answer has begun (${status_line%$'\r'})" '[[ $status_line == "HTTP/1.1 200"* ]]'
check "its log line is already written" '[[ $(lines "dedezezera.exe") == 1 ]]'
exec 3<&-

# 3. The login page links to the QQ-login gateway under the name the client used.
page=$(curl -s "http://localhost:$web/vlmr/wd/index.html")
check "QQ link to localhost:${demo_ports[qq]}" \
    '[[ $page == *"href=\"http://localhost:${demo_ports[qq]}/qqconn/oauth/redirect_to_login.php?site=vlmr\""* ]]'
page=$(curl -s "http://127.0.0.1:$web/vlmr/wd/index.html")
check "QQ link to 127.0.0.1:${demo_ports[qq]} when asked as 127.0.0.1" \
    '[[ $page == *"href=\"http://127.0.0.1:${demo_ports[qq]}/qqconn"* ]]'

# 4. The QQ sign-in: the gateway's page, then a page that goes on to the account host's
#    login address, which sends the player back to the login page, signed in.
page=$(curl -s "http://localhost:${demo_ports[qq]}/qqconn/oauth/redirect_to_login.php?site=vlmr")
check "sign-in page with a user field and a submit button" \
    '[[ $page == *"name=\"user\""* && $page == *"type=\"submit\""* ]]'
page=$(curl -s "http://localhost:${demo_ports[qq]}/qqconn/oauth/authorize?user=qq%E7%8E%A9%E5%AE%B6")
next=$(sed -n "s/.*location.replace('\([^']*\)').*/\1/p" <<<"$page" | printf '%b' "$(cat)")
check "then the account host's login address ($next)" \
    '[[ $next == "http://localhost:${demo_ports[account]}/login?go=http%3A%2F%2Flocalhost%3A$web%2Fvlmr%2Fwd%2Findex.html&user=qq%E7%8E%A9%E5%AE%B6" ]]'
location=$(curl -s -o /dev/null -w '%{redirect_url}' "$next")
check "which leads back to the login page with the user ($location)" \
    '[[ $location == "http://localhost:$web/vlmr/wd/index.html?wd_username=qq%E7%8E%A9%E5%AE%B6" ]]'
page=$(curl -s "$location")
check "that shows the player signed in" '[[ $page == *"value=\"qq玩家\""* && $page == *"QQ 账号已登录"* ]]'
code=$(curl -s -o /dev/null -w '%{http_code}' \
    "http://localhost:${demo_ports[account]}/login?go=http%3A%2F%2Fexample.com%2F&user=x")
check "the account host sends nobody elsewhere (status $code)" '[[ $code == 400 ]]'

# 5. The game page: a new title, the links the game window handles, one session cookie.
headers=$(curl -s -D - -o "$E2E_SCRATCH/game.html" "http://localhost:$web/vlmr/wd/game.html?wd_username=%3Cme%3E&wd_server=1&wd_entergame=1")
game=$(cat "$E2E_SCRATCH/game.html")
check "a session cookie" '[[ $headers == *"Set-Cookie: vlmr_session="* ]]'
check "return, new-window and .exe links" \
    '[[ $game == *"wd_returnlogin=1"* && $game == *"target=\"_blank\""* && $game == *".exe\""* ]]'
check "the title changes by script, escaped" \
    '[[ $game == *"document.title="* && $game == *"\\x3cme\\x3e"* && $game != *"<me>"* ]]'
headers=$(curl -s -D - -o /dev/null -H 'Cookie: vlmr_session=demo1' "http://localhost:$web/vlmr/wd/game.html")
check "no new cookie when the request has one" '[[ $headers != *"Set-Cookie"* ]]'

# 6. The QR-code page draws its code itself.
page=$(curl -s "http://localhost:$web/pay/wd-qrcode.html?gid=1091&sid=1&uid=%3Cu%3E")
check "QR code as inline SVG, nothing fetched" \
    '[[ $page == *"<svg class=\"qr\""* && $page != *"src="* && $(grep -o "<rect" <<<"$page" | wc -l) -gt 100 ]]'
check "server and account shown, escaped" '[[ $page == *"区服 1 · 账号 &lt;u&gt;"* ]]'

stop_demo_platform
check "every request logged, the last one too" '[[ $(lines "\"path\":\"/pay/wd-qrcode.html\"") == 1 ]]'
exit $fail
