// A stand-in for the platform web host in the client's end-to-end tests: on the web host's
// port it serves a login page that is a plain form (user and password fields and a submit
// button at fixed places, sized for the login frame), whose submission the login view
// loads itself, so the request proves what the player typed. Every request is logged as
// one line "METHOD TARGET".
//
//   probe_web_host --port N --log FILE --ready-file FILE [--start-status N]
//
// --start-status answers the start page with that HTTP status and an error page instead.
// SIGINT or SIGTERM ends it. A port where a server listens already fails the start.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

namespace {

const char kProbePage[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Probe</title><style>
html,body{margin:0;width:674px;height:439px;background:#202830;overflow:hidden}
input{position:absolute;left:40px;width:300px;height:34px;font-size:16px}
button{position:absolute;left:40px;top:160px;width:120px;height:34px}
</style></head><body>
<form action="/probe/submitted" method="get">
<input id="user" name="user" style="top:40px"><input id="pass" name="pass" style="top:100px">
<button type="submit">go</button>
</form></body></html>)HTML";

httplib::Server* g_server = nullptr;

// Whether a server already listens on the loopback port (a connection is accepted).
bool SomeoneListens(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return accepted;
}

void Stop(int) {
    if (g_server != nullptr)
        g_server->stop();
}

}  // namespace

int main(int argc, char** argv) {
    int port = -1;
    int startStatus = 200;
    std::string logPath;
    std::string readyPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--port")
            port = std::stoi(value);
        else if (option == "--start-status")
            startStatus = std::stoi(value);
        else if (option == "--log")
            logPath = value;
        else if (option == "--ready-file")
            readyPath = value;
    }
    if (port < 0 || logPath.empty() || readyPath.empty()) {
        std::fputs(
            "usage: probe_web_host --port N --log FILE --ready-file FILE "
            "[--start-status N]\n",
            stderr);
        return 2;
    }
    std::mutex logMutex;
    std::ofstream log(logPath, std::ios::app);
    httplib::Server server;
    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response&) {
        std::lock_guard<std::mutex> lock(logMutex);
        log << req.method << ' ' << req.target << std::endl;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get("/vlmr/wd/index.html", [&](const httplib::Request&, httplib::Response& res) {
        res.status = startStatus;
        if (startStatus >= 400)
            res.set_content("<html><head><title>Error</title></head><body>error</body></html>",
                            "text/html");
        else
            res.set_content(kProbePage, "text/html; charset=utf-8");
    });
    server.Get("/probe/submitted", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><head><title>Sent</title></head><body>sent</body></html>",
                        "text/html; charset=utf-8");
    });
    // cpp-httplib's SO_REUSEPORT lets a bind pass the connections the previous server of a
    // port left in TIME_WAIT, and a live server too: that one is ruled out first.
    if (port == 0)
        port = server.bind_to_any_port("127.0.0.1");
    else if (SomeoneListens(port) || !server.bind_to_port("127.0.0.1", port))
        port = -1;
    if (port <= 0) {
        std::fputs("probe_web_host: cannot listen on its port\n", stderr);
        return 1;
    }
    g_server = &server;
    signal(SIGINT, Stop);
    signal(SIGTERM, Stop);
    std::ofstream(readyPath) << "web=" << port << "\n";
    server.listen_after_bind();
    return 0;
}
