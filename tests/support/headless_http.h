// A scripted HTTP transport for unit tests: replies by URL path, failures and stalls at a
// chosen call, and a record of every attempt (agent, verb, path, headers, body, bytes
// read, abort). Threads: attempts may run on several threads at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http_transport.h"

namespace headless {

enum class HttpStep { None, Connect, OpenRequest, AddHeader, Send, QueryStatus, ReadBody };

struct ScriptedReply {
    std::uint32_t status = 200;
    bool hasContentLength = true;
    std::uint32_t contentLength = 0;
    // The body bytes the reads hand out. When they run out before contentLength, the next
    // read ends the body (0 bytes), unless failAt or holdAt is ReadBody.
    std::string body;
    HttpStep failAt = HttpStep::None;  // that call fails
    // That call blocks until the attempt is aborted or its give-up check answers true,
    // then fails. For ReadBody: once the body bytes are handed out.
    HttpStep holdAt = HttpStep::None;

    // Status 200 with Content-Length equal to the body's size.
    static ScriptedReply Ok(std::string body);
    static ScriptedReply Status(std::uint32_t status);
};

struct ScriptedRequest {
    platform::UrlParts url;
    std::wstring agent;
    std::wstring verb;
    std::wstring path;
    std::vector<std::wstring> headers;
    std::string body;
    bool sent = false;
    std::uint32_t bytesRead = 0;
    bool aborted = false;
    bool gaveUp = false;  // a held call ended by the attempt's give-up check
    bool ended = false;   // the attempt is over (its object destroyed)
};

class ScriptedHttpTransport final : public platform::HttpTransport {
  public:
    // Replies for a URL path (query included), one per attempt in order; the last one
    // repeats. A path without replies answers 404.
    void Reply(const std::wstring& path, ScriptedReply reply);
    std::vector<ScriptedRequest> Requests();
    std::size_t SplitCalls();
    // Waits until count attempts are blocked in a held call.
    bool WaitForHeld(std::size_t count, std::chrono::milliseconds timeout);
    // Waits until count attempts have ended.
    bool WaitForEnded(std::size_t count, std::chrono::milliseconds timeout);

    bool SplitUrl(const std::wstring& url, platform::UrlParts& parts) override;
    std::unique_ptr<platform::HttpAttempt> NewAttempt() override;

  private:
    friend class ScriptedAttempt;
    ScriptedReply NextReply(const std::wstring& path);

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<std::wstring, std::deque<ScriptedReply>> m_replies;
    std::vector<ScriptedRequest> m_requests;
    std::size_t m_splitCalls = 0;
    std::size_t m_held = 0;
};

}  // namespace headless
