// A web server on loopback for the browser tests: it serves the pages a test registers,
// answers a few fixed paths, and logs every request it receives, so that a test can prove
// which requests reached the network and which never did.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace e2e {

struct LoggedRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::string cookie;  // the Cookie header, if any
};

class LoopbackServer {
  public:
    // Listens on 127.0.0.1 at a free port and serves from a thread of its own.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // "http://localhost:<port>" + path.
    std::string Url(const std::string& path) const;
    std::wstring WideUrl(const std::string& path) const;

    // Serves html at path (the path without its query). Fixed paths besides:
    //   /slow         a page answered after 1.5 s
    //   /file.zip     an archive (a type no page can display)
    //   /attachment   a text file sent as an attachment
    //   /set-cookie   a page that sets the persistent cookie "session=kept"
    //   /auth         asks for HTTP authentication (401)
    //   /bad-gateway  answers 502 with an error page
    //   /cached.js    a script that may be cached for a day
    // Anything else answers 404 with an error page.
    void AddPage(const std::string& path, const std::string& html);

    std::vector<LoggedRequest> Log() const;
    // How many logged requests have a target that starts with prefix.
    int CountRequests(const std::string& prefix) const;
    void ClearLog();
    // How many answers to /slow the server has given (each is sent as its handler returns).
    int SlowAnswers() const { return slowAnswers_; }

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> slowAnswers_{0};
    mutable std::mutex mutex_;
    std::map<std::string, std::string> pages_;
    std::vector<LoggedRequest> log_;
};

}  // namespace e2e
