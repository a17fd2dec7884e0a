// A server on 127.0.0.1 for the Windows backend's tests, on Winsock in the test program
// itself: each accepted connection goes to a handler that answers with whatever bytes the
// test wants (or nothing), so well-behaved and misbehaving servers are one class.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wintest {

class WinsockServer {
  public:
    // Called on the server's thread for each accepted connection; the connection stays
    // open after it returns, until the server is destroyed. Null: accept and never answer.
    using Handler = std::function<void(SOCKET connection)>;

    explicit WinsockServer(Handler handler);
    // Answers every connection with response after reading its request, which it records.
    explicit WinsockServer(std::string response);
    ~WinsockServer();
    WinsockServer(const WinsockServer&) = delete;
    WinsockServer& operator=(const WinsockServer&) = delete;

    int Port() const { return m_port; }
    std::wstring Url(const std::wstring& path) const;  // http://127.0.0.1:<port><path>
    int Accepted() const { return m_accepted.load(); }
    // The request heads received so far, in order.
    std::vector<std::string> Requests();

    // Reads up to the end of the request's headers and, when it announces Content-Length,
    // its body too; the whole request text.
    static std::string ReadRequest(SOCKET connection);
    static void SendAll(SOCKET connection, const std::string& bytes);

  private:
    void Listen();
    void Run();
    void Answer(SOCKET connection);

    Handler m_handler;
    std::string m_response;
    bool m_answers = false;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_accepted{0};
    std::mutex m_lock;
    std::vector<SOCKET> m_connections;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

}  // namespace wintest
