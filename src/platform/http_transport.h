// One abortable HTTP attempt, in the shape of WinINet's session / connection / request.
// Threads: an attempt runs on the worker thread that created it; Abort may be called from
// any thread and makes the pending and every later call of that attempt fail at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// InternetCrackUrlW's parts. The path keeps the query.
struct UrlParts {
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 0;
    std::wstring user;
    std::wstring password;
    std::wstring path;
};

class HttpAttempt {
  public:
    virtual ~HttpAttempt() = default;
    // InternetOpenW(agent, preconfigured proxy) + InternetConnectW.
    virtual bool Connect(const UrlParts& url, const std::wstring& agent) = 0;
    // HttpOpenRequestW with verb "GET" or "POST" and the URL path.
    virtual bool OpenRequest(const std::wstring& verb, const std::wstring& path) = 0;
    // HttpAddRequestHeadersW(ADD | REPLACE) of one "Name: value\r\n" line.
    virtual bool AddHeader(const std::wstring& line) = 0;
    // HttpSendRequestW: sends the request and waits for the response headers.
    virtual bool Send(const std::uint8_t* body, std::uint32_t length) = 0;
    virtual bool QueryStatus(std::uint32_t& status) = 0;         // HTTP_QUERY_STATUS_CODE
    virtual bool QueryContentLength(std::uint32_t& length) = 0;  // HTTP_QUERY_CONTENT_LENGTH
    // InternetReadFile: up to size body bytes; read is 0 at the end of the body.
    virtual bool ReadBody(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& read) = 0;
    // Any thread: ends the transfer; the attempt's calls fail from now on.
    virtual void Abort() = 0;
    // A check that the attempt's own thread asks while a call waits for the network, at
    // least once a second: when it answers true the attempt ends as Abort ends it. Set
    // before Connect.
    virtual void SetGiveUpCheck(std::function<bool()> giveUp) = 0;
};

class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    virtual bool SplitUrl(const std::wstring& url, UrlParts& parts) = 0;  // InternetCrackUrlW
    virtual std::unique_ptr<HttpAttempt> NewAttempt() = 0;                // any thread
};

}  // namespace platform
