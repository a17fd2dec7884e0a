// quentessal-demo-platform: a local stand-in for the platform's hosts, one port per host,
// recording every request as a JSON line.
//
//   quentessal-demo-platform [--bind ADDRESS] [--<host>-port N] [--version TEXT]
//       [--range TEXT] [--installer FILE] [--throttle BYTES_PER_SECOND] [--log FILE]
//       [--ready-file FILE] [--page-reports on|off]
//
// --<host>-port for each host of demo_hosts.h (web 48101, account 48102, qq 48103,
// download 48104, stats 48105); 0 picks a free port, and a port that is taken stops the
// program with a message (it is never shared). --ready-file receives "<host>=<port>" lines
// once every host listens. SIGINT or SIGTERM ends the program.
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demo_hosts.h"
#include "request_log.h"

namespace {

void Usage() {
    std::fputs(
        "usage: quentessal-demo-platform [--bind ADDRESS] [--<host>-port N] [--version TEXT]\n"
        "       [--range TEXT] [--installer FILE] [--throttle BYTES_PER_SECOND] [--log FILE]\n"
        "       [--ready-file FILE] [--page-reports on|off]\n"
        "hosts:",
        stderr);
    for (const demo::HostSpec& host : demo::kHosts)
        std::fprintf(stderr, " %s (%d)", host.name, host.defaultPort);
    std::fputs("\n", stderr);
}

// cpp-httplib's default options add SO_REUSEPORT, with which a second server binds a port
// that is already taken, and the kernel then splits the connections between the two.
// SO_REUSEADDR alone still lets a restarted server bind while old connections linger in
// TIME_WAIT, and a taken port fails to bind.
void ExclusivePortOptions(socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

}  // namespace

int main(int argc, char** argv) {
    demo::Settings settings;
    settings.installerPath = QUENTESSAL_DEMO_INSTALLER;
    std::string bind = "127.0.0.1";
    std::string logPath;
    std::string readyFile;
    std::map<std::string, int> ports;
    for (const demo::HostSpec& host : demo::kHosts)
        ports[host.name] = host.defaultPort;

    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--bind") {
            bind = value;
        } else if (option == "--version") {
            settings.version = value;
        } else if (option == "--range") {
            settings.range = value;
        } else if (option == "--installer") {
            settings.installerPath = value;
        } else if (option == "--page-reports") {
            settings.pageReports = value == "1" || value == "on";
        } else if (option == "--throttle") {
            settings.throttle = std::strtoull(value.c_str(), nullptr, 10);
        } else if (option == "--log") {
            logPath = value;
        } else if (option == "--ready-file") {
            readyFile = value;
        } else if (option.size() > 7 && option.compare(0, 2, "--") == 0 &&
                   option.compare(option.size() - 5, 5, "-port") == 0 &&
                   ports.count(option.substr(2, option.size() - 7)) != 0) {
            ports[option.substr(2, option.size() - 7)] = std::atoi(value.c_str());
        } else {
            Usage();
            return 2;
        }
    }

    demo::RequestLog log;
    if (!log.Open(logPath)) {
        std::fprintf(stderr, "cannot open the request log %s\n", logPath.c_str());
        return 1;
    }
    settings.log = &log;

    // The servers' threads inherit a blocked SIGINT and SIGTERM; this thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::vector<std::unique_ptr<httplib::Server>> servers;
    std::string ready;
    for (const demo::HostSpec& host : demo::kHosts) {
        auto server = std::make_unique<httplib::Server>();
        host.addRoutes(*server, settings);
        const std::string name = host.name;
        // Recorded before the answer's first byte is sent (cpp-httplib's logger runs after
        // the answer): whoever has the answer finds its line in the log.
        server->set_post_routing_handler(
            [&log, name](const httplib::Request& request, httplib::Response& response) {
                log.Record(name, request, response);
            });
        server->set_socket_options(ExclusivePortOptions);
        int port = ports[name];
        errno = 0;
        if (port == 0) {
            port = server->bind_to_any_port(bind);
        } else if (!server->bind_to_port(bind, port)) {
            port = -1;
        }
        if (port <= 0) {
            const int error = errno;
            std::fprintf(stderr,
                         "quentessal-demo-platform: cannot listen for the %s host on %s:%d: %s\n",
                         host.name, bind.c_str(), ports[name],
                         error != 0 ? std::strerror(error) : "bind failed");
            if (error == EADDRINUSE)
                std::fprintf(stderr,
                             "  another program holds that port, and the demo platform never "
                             "shares one: stop it, or choose another port (--%s-port N, 0 for a "
                             "free one)\n",
                             host.name);
            return 1;
        }
        settings.ports[name] = port;
        ready += name + "=" + std::to_string(port) + "\n";
        servers.push_back(std::move(server));
    }

    std::vector<std::thread> threads;
    for (const std::unique_ptr<httplib::Server>& server : servers)
        threads.emplace_back([&server] { server->listen_after_bind(); });
    if (!readyFile.empty()) {
        const std::string temporary = readyFile + ".part";
        std::ofstream(temporary) << ready;
        std::rename(temporary.c_str(), readyFile.c_str());
    }
    std::fputs(ready.c_str(), stderr);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    for (const std::unique_ptr<httplib::Server>& server : servers)
        server->stop();
    for (std::thread& thread : threads)
        thread.join();
    return 0;
}
