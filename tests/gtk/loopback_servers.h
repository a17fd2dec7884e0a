// Servers on 127.0.0.1 for the tests that use the real transport: cpp-httplib for
// well-behaved answers, and a raw socket server for the misbehaving ones (a body cut
// short, headers and then silence, a connection that is accepted and never answered).
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

class HttplibServer {
  public:
    HttplibServer();
    ~HttplibServer();
    httplib::Server& Routes() { return m_server; }
    void Start();  // after the routes are set
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;

  private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

class RawServer {
  public:
    // Called on the server's thread for each accepted connection. The connection stays
    // open after it returns, until the server is destroyed.
    using Handler = std::function<void(int socket)>;

    explicit RawServer(Handler handler);
    ~RawServer();
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    int Accepted() const { return m_accepted.load(); }

    // Reads the request up to the end of its headers; the request text.
    static std::string ReadRequestHead(int socket);
    static void SendAll(int socket, const std::string& bytes);

  private:
    void Run();

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_accepted{0};
    std::mutex m_lock;
    std::vector<int> m_connections;
    std::thread m_thread;
};

}  // namespace nettest
