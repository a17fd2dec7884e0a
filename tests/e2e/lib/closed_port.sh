# Sourced by the end-to-end scripts that need a loopback port where connections are
# refused (a client whose hosts must fail, a proxy that refuses).
#
#   hold_closed_port
#     binds a loopback port (127.0.0.1 and, where it can, ::1) and never listens on it, for
#     as long as the calling script runs: connections to it are refused, and nothing else
#     (a player's demo platform, another test run) can take it meanwhile. Sets closed_port
#     and closed_port_pid. The caller ends the holder with the rest of its processes; it
#     also ends by itself once the caller is gone.
#   hosts_on_closed_port
#     holds such a port and points every host of the client at it (the run-time host
#     settings): its login page fails and the pair shows its retry line.

hold_closed_port() {
    local ready="$E2E_SCRATCH/closed-port.$$.$RANDOM"
    python3 -c '
import os, socket, sys, time
v4 = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
v4.bind(("127.0.0.1", 0))
port = v4.getsockname()[1]
try:
    v6 = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
    v6.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
    v6.bind(("::1", port))
except OSError:
    pass
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(port))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
parent = os.getppid()
while os.getppid() == parent:
    time.sleep(0.5)
' "$ready" &
    closed_port_pid=$!
    for _ in $(seq 1 200); do
        [[ -s "$ready" ]] && break
        sleep 0.05
    done
    if [[ ! -s "$ready" ]]; then
        echo "FAIL: no loopback port could be held closed" >&2
        return 1
    fi
    closed_port=$(<"$ready")
}

hosts_on_closed_port() {
    hold_closed_port || return 1
    local host
    for host in WEB ACCOUNT QQ_GATEWAY DOWNLOAD STATS; do
        export "QUENTESSAL_${host}_HOST=localhost:$closed_port"
    done
}
