/*
 * Binds each server to a free loopback port before its thread starts, so Port and Url are usable
 * once Start or the RawServer constructor returns. RawServer accepts and handles one connection at
 * a time on one thread, so a handler that blocks holds back later connections and the destructor's
 * join. Handlers can use ReadRequestHead and SendAll for the exchange.
 */
#include "gtk/loopback_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace nettest {

HttplibServer::HttplibServer() = default;

HttplibServer::~HttplibServer() {
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

void HttplibServer::Start() {
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

std::string HttplibServer::Url(const std::string& path) const {
    return "http://localhost:" + std::to_string(m_port) + path;
}

RawServer::RawServer(Handler handler) : m_handler(std::move(handler)) {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_listener, 16);
    socklen_t length = sizeof(address);
    // sin_port was left zero, so the kernel picked the port; this reads it back.
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

RawServer::~RawServer() {
    // Run sees the flag within about 20 ms, once no handler is running. Sockets are closed only
    // after the join, when the thread can no longer use them.
    m_stopping = true;
    m_thread.join();
    close(m_listener);
    std::lock_guard<std::mutex> lock(m_lock);
    for (int connection : m_connections)
        close(connection);
}

std::string RawServer::Url(const std::string& path) const {
    return "http://localhost:" + std::to_string(m_port) + path;
}

void RawServer::Run() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0)
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_connections.push_back(connection);
        }
        ++m_accepted;
        if (m_handler)
            m_handler(connection);
    }
}

std::string RawServer::ReadRequestHead(int socket) {
    std::string head;
    char c = 0;
    // One byte at a time, so nothing of a body is consumed. A close or error returns what came so
    // far.
    while (head.find("\r\n\r\n") == std::string::npos && recv(socket, &c, 1, 0) == 1)
        head += c;
    return head;
}

void RawServer::SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL a client that hung up would end the process with SIGPIPE.
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace nettest
