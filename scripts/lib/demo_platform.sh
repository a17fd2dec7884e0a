# shellcheck shell=bash
# Sourced by scripts/run.sh and scripts/run-wine.sh: the demo platform for a developer's
# run of the client, stopped when the script exits.
#   start_demo_for_build CACHE DEMO NAME
#     starts DEMO on the ports of the build whose CMakeCache.txt is CACHE; when another
#     program holds one of them, on free ports instead, with the client pointed at them
#     (QUENTESSAL_<HOST>_HOST, which wine hands on to a Windows program too). NAME is the
#     calling script's name, for its messages. Fails when the demo platform cannot start.

demo_pid=""
demo_ready="$(mktemp -u "${TMPDIR:-/tmp}/quentessal-demo-ready.XXXXXX")"
# shellcheck disable=SC2317  # called by the EXIT trap
stop_demo() {
    if [ -n "$demo_pid" ]; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
        demo_pid=""
    fi
}
trap 'stop_demo; rm -f "$demo_ready"' EXIT
trap 'exit 130' INT TERM

# start_demo DEMO [--<host>-port N]...: starts the demo platform and waits until every host
# listens (at most 10 s); fails when it exits first, e.g. because a port is taken.
start_demo() {
    local demo="$1"
    shift
    rm -f "$demo_ready"
    "$demo" --ready-file "$demo_ready" "$@" &
    demo_pid=$!
    for _ in $(seq 100); do
        [ -s "$demo_ready" ] && grep -q '^stats=' "$demo_ready" && return 0
        if ! kill -0 "$demo_pid" 2>/dev/null; then
            wait "$demo_pid" 2>/dev/null || true
            demo_pid=""
            return 1
        fi
        sleep 0.1
    done
    stop_demo
    return 1
}

start_demo_for_build() {
    local cache="$1" demo="$2" name="$3" pair host port
    local build_ports=()
    for pair in web:WEB account:ACCOUNT qq:QQ_GATEWAY download:DOWNLOAD stats:STATS; do
        host="$(sed -n "s/^QUENTESSAL_${pair#*:}_HOST:[A-Z]*=//p" "$cache")"
        [ "$host" != "${host%:*}" ] && build_ports+=("--${pair%%:*}-port" "${host##*:}")
    done
    start_demo "$demo" "${build_ports[@]}" && return 0
    echo "$name: the demo platform's default ports are taken; using free ports." >&2
    start_demo "$demo" --web-port 0 --account-port 0 --qq-port 0 --download-port 0 \
        --stats-port 0 || {
        echo "$name: the demo platform did not start" >&2
        return 1
    }
    while IFS='=' read -r host port; do
        case "$host" in
        web) export QUENTESSAL_WEB_HOST="localhost:$port" ;;
        account) export QUENTESSAL_ACCOUNT_HOST="localhost:$port" ;;
        qq) export QUENTESSAL_QQ_GATEWAY_HOST="localhost:$port" ;;
        download) export QUENTESSAL_DOWNLOAD_HOST="localhost:$port" ;;
        stats) export QUENTESSAL_STATS_HOST="localhost:$port" ;;
        esac
    done <"$demo_ready"
}
