# Sourced by the end-to-end scripts that start the client as $client_pid.
#
#   end_client
#     ends the client and waits for its web processes too, which write into this run's
#     folders until they are gone; clears client_pid.
end_client() {
    [[ -n "${client_pid:-}" ]] || return 0
    local children child
    children=$(pgrep -P "$client_pid" 2>/dev/null || true)
    kill "$client_pid" 2>/dev/null || true
    wait "$client_pid" 2>/dev/null || true
    for child in $children; do
        for _ in $(seq 1 100); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
    done
    client_pid=""
}
