# shellcheck shell=bash
# Sourced by the Windows end-to-end scripts: the end-to-end wine prefix (its own, so the
# client's data folder there is nobody else's) and the native demo platform, both stopped
# when the script ends.
#   wine_e2e_start PREFIX      prepare the prefix, start its server, clear the client's data
#                              and temporary files; sets wine_user_dir
#   demo_start DEMO ARGS...    start the demo platform logging to $demo_log; waits until it
#                              listens, fills demo_ports[<host>] and points the client
#                              at them (QUENTESSAL_<HOST>_HOST)
wine_e2e_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/wine" && pwd)"
e2e_dir=$(mktemp -d "${TMPDIR:-/tmp}/quentessal-wine-e2e.XXXXXX")
demo_pid=""
wine_prefix=""
declare -A demo_ports=()

wine_e2e_cleanup() {
    if [[ -n "$demo_pid" ]]; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
    if [[ -n "$wine_prefix" ]]; then
        "$wine_e2e_scripts/prefix.sh" stop "$wine_prefix" || true
    fi
    rm -rf "$e2e_dir"
}
trap wine_e2e_cleanup EXIT

wine_e2e_start() {
    wine_prefix="$1"
    # A server left by a run that was killed would make the start fail.
    "$wine_e2e_scripts/prefix.sh" stop "$wine_prefix" || true
    "$wine_e2e_scripts/prefix.sh" start "$wine_prefix"
    # shellcheck source=scripts/wine/env.sh
    source "$wine_e2e_scripts/env.sh" "$wine_prefix"
    local user
    for user in "$wine_prefix"/drive_c/users/*; do
        [[ "$(basename "$user")" == Public ]] && continue
        wine_user_dir="$user"
    done
    rm -rf "$wine_user_dir/AppData/Roaming/KestoMarwen游戏"
    rm -f "$wine_user_dir/AppData/Local/Temp/"*Stat.tmp "$wine_user_dir/Temp/"*Stat.tmp
}

demo_start() {
    local demo="$1"
    shift
    demo_log="$e2e_dir/requests.jsonl"
    : >"$demo_log"
    rm -f "$e2e_dir/ready"  # an earlier run's ports are not this one's
    # Every host on a free port unless the caller names one; the client is pointed at them
    # through the run-time host settings, which wine hands on to the Windows program.
    "$demo" --web-port 0 --account-port 0 --qq-port 0 --download-port 0 --stats-port 0 "$@" \
        --log "$demo_log" --ready-file "$e2e_dir/ready" >"$e2e_dir/demo.out" 2>&1 &
    demo_pid=$!
    local _
    for _ in $(seq 1 200); do
        [[ -s "$e2e_dir/ready" ]] && grep -q '^stats=' "$e2e_dir/ready" && break
        sleep 0.05
    done
    if ! grep -q '^stats=' "$e2e_dir/ready" 2>/dev/null; then
        echo "the demo platform did not start:" >&2
        cat "$e2e_dir/demo.out" >&2
        exit 1
    fi
    local line
    while IFS= read -r line; do
        demo_ports[${line%%=*}]=${line#*=}
    done <"$e2e_dir/ready"
    export QUENTESSAL_WEB_HOST="localhost:${demo_ports[web]}"
    export QUENTESSAL_ACCOUNT_HOST="localhost:${demo_ports[account]}"
    export QUENTESSAL_QQ_GATEWAY_HOST="localhost:${demo_ports[qq]}"
    export QUENTESSAL_DOWNLOAD_HOST="localhost:${demo_ports[download]}"
    export QUENTESSAL_STATS_HOST="localhost:${demo_ports[stats]}"
}
