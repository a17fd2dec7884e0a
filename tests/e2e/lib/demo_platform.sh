# Sourced by the end-to-end scripts: the demo platform on ports of this run's own, and the
# client pointed at them.
#
#   start_demo_platform DEMO LOG [demo options...]
#     starts DEMO (quentessal-demo-platform) with every host on a free port, logging to LOG,
#     waits until every host listens, and exports QUENTESSAL_<HOST>_HOST=localhost:<port>
#     for the client (the run-time host settings); demo_pid and demo_ports[<host>] are set.
#   stop_demo_platform
#     ends it (SIGTERM) and waits for it; its log is complete by then.
#
# Expects $E2E_SCRATCH (with_xvfb.sh or the caller).

declare -A demo_ports=()
demo_pid=""

start_demo_platform() {
    local demo="$1" log="$2"
    shift 2
    local ready="$E2E_SCRATCH/demo-ready.$$.$RANDOM"
    rm -f "$ready"
    "$demo" --web-port 0 --account-port 0 --qq-port 0 --download-port 0 --stats-port 0 \
        --log "$log" --ready-file "$ready" "$@" >>"$E2E_SCRATCH/demo.out" 2>&1 &
    demo_pid=$!
    for _ in $(seq 1 200); do
        [[ -s "$ready" ]] && break
        kill -0 "$demo_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [[ ! -s "$ready" ]]; then
        echo "FAIL: the demo platform did not start:" >&2
        cat "$E2E_SCRATCH/demo.out" >&2
        return 1
    fi
    demo_ports=()
    local name port
    while IFS='=' read -r name port; do
        demo_ports[$name]=$port
    done <"$ready"
    export QUENTESSAL_WEB_HOST="localhost:${demo_ports[web]}"
    export QUENTESSAL_ACCOUNT_HOST="localhost:${demo_ports[account]}"
    export QUENTESSAL_QQ_GATEWAY_HOST="localhost:${demo_ports[qq]}"
    export QUENTESSAL_DOWNLOAD_HOST="localhost:${demo_ports[download]}"
    export QUENTESSAL_STATS_HOST="localhost:${demo_ports[stats]}"
}

stop_demo_platform() {
    if [[ -n "$demo_pid" ]]; then
        kill -TERM "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
        demo_pid=""
    fi
}
