#include "win32/winsock_server.h"

#include <ws2tcpip.h>

#include <cstdlib>
#include <stdexcept>

namespace wintest {
namespace {

void StartWinsockOnce() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        throw std::runtime_error("WSAStartup failed");
}

std::size_t ContentLength(const std::string& head) {
    const std::string name = "content-length:";
    std::string lower = head;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const std::size_t at = lower.find(name);
    if (at == std::string::npos)
        return 0;
    return static_cast<std::size_t>(std::strtoul(head.c_str() + at + name.size(), nullptr, 10));
}

}  // namespace

WinsockServer::WinsockServer(Handler handler) : m_handler(std::move(handler)) {
    Listen();
}

WinsockServer::WinsockServer(std::string response)
    : m_response(std::move(response)), m_answers(true) {
    Listen();
}

void WinsockServer::Listen() {
    StartWinsockOnce();
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int size = sizeof(address);
    if (m_listener == INVALID_SOCKET ||
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

WinsockServer::~WinsockServer() {
    m_stopping = true;
    closesocket(m_listener);  // ends the accept
    m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    for (SOCKET connection : m_connections)
        closesocket(connection);
}

std::wstring WinsockServer::Url(const std::wstring& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + path;
}

std::vector<std::string> WinsockServer::Requests() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

void WinsockServer::Run() {
    while (!m_stopping) {
        SOCKET connection = accept(m_listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET)
            return;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_connections.push_back(connection);
        }
        ++m_accepted;
        if (m_answers)
            Answer(connection);
        else if (m_handler)
            m_handler(connection);
    }
}

std::string WinsockServer::ReadRequest(SOCKET connection) {
    std::string request;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    while (true) {
        if (headEnd == std::string::npos) {
            headEnd = request.find("\r\n\r\n");
        }
        if (headEnd != std::string::npos &&
            request.size() >= headEnd + 4 + ContentLength(request.substr(0, headEnd)))
            return request;
        const int got = recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return request;
        request.append(buffer, static_cast<std::size_t>(got));
    }
}

void WinsockServer::SendAll(SOCKET connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const int n =
            send(connection, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

void WinsockServer::Answer(SOCKET connection) {
    const std::string request = ReadRequest(connection);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(request);
    }
    SendAll(connection, m_response);
    shutdown(connection, SD_SEND);
}

}  // namespace wintest
