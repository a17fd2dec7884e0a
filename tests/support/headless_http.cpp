/*
 * Plays scripted replies to HTTP attempts and records what each attempt did. Connect picks the
 * reply for the URL path and adds a record to the transport's list; the later calls update that
 * record and let Step decide whether they succeed, fail or block. Connect therefore has to come
 * before the calls that record something. Records, replies and counters are shared between threads
 * under m_lock, and m_changed wakes the tests waiting for held or ended attempts.
 */
#include "support/headless_http.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/url_split.h"

namespace headless {

ScriptedReply ScriptedReply::Ok(std::string body) {
    ScriptedReply reply;
    // The size is taken before the move below empties body.
    reply.contentLength = static_cast<std::uint32_t>(body.size());
    reply.body = std::move(body);
    return reply;
}

ScriptedReply ScriptedReply::Status(std::uint32_t status) {
    ScriptedReply reply;
    reply.status = status;
    return reply;
}

// One attempt, tied to its record by index. It keeps a reference to the transport, which must
// outlive it because even the destructor locks it.
class ScriptedAttempt final : public platform::HttpAttempt {
  public:
    explicit ScriptedAttempt(ScriptedHttpTransport& transport) : m_transport(transport) {}
    ~ScriptedAttempt() override {
        std::lock_guard<std::mutex> lock(m_transport.m_lock);
        // Without a Connect the index is still the largest size_t value, so there is no record to
        // mark.
        if (m_index < m_transport.m_requests.size())
            Record().ended = true;
        m_transport.m_changed.notify_all();
    }
    ScriptedAttempt(const ScriptedAttempt&) = delete;
    ScriptedAttempt& operator=(const ScriptedAttempt&) = delete;

    bool Connect(const platform::UrlParts& url, const std::wstring& agent) override {
        // NextReply takes m_lock itself, so it has to run before the lock below; the mutex is not
        // recursive. A connect scripted to fail still uses up its reply and leaves a record.
        m_reply = m_transport.NextReply(url.path);
        std::lock_guard<std::mutex> lock(m_transport.m_lock);
        m_index = m_transport.m_requests.size();
        ScriptedRequest request;
        request.url = url;
        request.agent = agent;
        m_transport.m_requests.push_back(request);
        return !m_aborted && m_reply.failAt != HttpStep::Connect;
    }

    bool OpenRequest(const std::wstring& verb, const std::wstring& path) override {
        {
            // The inner block releases the lock before Step, which locks again when the call is
            // held. The values are recorded even if the step then fails.
            std::lock_guard<std::mutex> lock(m_transport.m_lock);
            Record().verb = verb;
            Record().path = path;
        }
        return Step(HttpStep::OpenRequest);
    }

    bool AddHeader(const std::wstring& line) override {
        {
            std::lock_guard<std::mutex> lock(m_transport.m_lock);
            Record().headers.push_back(line);
        }
        return Step(HttpStep::AddHeader);
    }

    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        {
            std::lock_guard<std::mutex> lock(m_transport.m_lock);
            if (body != nullptr)
                Record().body.assign(reinterpret_cast<const char*>(body), length);
            Record().sent = true;
        }
        return Step(HttpStep::Send);
    }

    bool QueryStatus(std::uint32_t& status) override {
        status = m_reply.status;
        return Step(HttpStep::QueryStatus);
    }

    // A missing length is scripted through hasContentLength, not through a step.
    bool QueryContentLength(std::uint32_t& length) override {
        length = m_reply.contentLength;
        return !m_aborted && m_reply.hasContentLength;
    }

    bool ReadBody(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& read) override {
        read = 0;
        if (m_aborted)
            return false;
        // A 10-byte body read with a 4-byte buffer gives 4, 4 and 2 bytes, then 0 with success as
        // the end. A scripted failure or hold waits for that last read, so a test can break a
        // transfer after part of the body.
        const std::size_t left = m_reply.body.size() - m_offset;
        if (left == 0)
            return Step(HttpStep::ReadBody);
        read = static_cast<std::uint32_t>(std::min<std::size_t>(size, left));
        std::memcpy(buffer, m_reply.body.data() + m_offset, read);
        m_offset += read;
        std::lock_guard<std::mutex> lock(m_transport.m_lock);
        Record().bytesRead += read;
        return true;
    }

    void Abort() override {
        std::lock_guard<std::mutex> lock(m_transport.m_lock);
        // Set under the lock so that a held call cannot miss the wake-up between testing the flag
        // and going to sleep.
        m_aborted = true;
        if (m_index < m_transport.m_requests.size())
            Record().aborted = true;
        m_transport.m_changed.notify_all();
    }

    void SetGiveUpCheck(std::function<bool()> giveUp) override { m_giveUp = std::move(giveUp); }

  private:
    // Call with m_lock held: another attempt's Connect may grow the vector and move the records.
    ScriptedRequest& Record() { return m_transport.m_requests[m_index]; }

    // The outcome of a call that may be scripted to fail or to block.
    bool Step(HttpStep step) {
        // A hold wins over a failure scripted for the same step.
        if (m_reply.holdAt == step) {
            std::unique_lock<std::mutex> lock(m_transport.m_lock);
            ++m_transport.m_held;
            m_transport.m_changed.notify_all();
            // As a real transport waits for the network: asking the give-up check often.
            while (!m_transport.m_changed.wait_for(lock, std::chrono::milliseconds(5),
                                                   [this] { return m_aborted.load(); })) {
                // The check is foreign code and may call back into the transport, so it runs
                // unlocked. That also lets Abort and the waiting tests take the lock.
                lock.unlock();
                const bool giveUp = m_giveUp && m_giveUp();
                lock.lock();
                if (giveUp) {
                    Record().gaveUp = true;
                    break;
                }
            }
            --m_transport.m_held;
            return false;
        }
        return !m_aborted && m_reply.failAt != step;
    }

    ScriptedHttpTransport& m_transport;
    ScriptedReply m_reply;
    std::size_t m_index = static_cast<std::size_t>(-1);
    std::size_t m_offset = 0;
    std::atomic<bool> m_aborted{false};
    std::function<bool()> m_giveUp;
};

void ScriptedHttpTransport::Reply(const std::wstring& path, ScriptedReply reply) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_replies[path].push_back(std::move(reply));
}

ScriptedReply ScriptedHttpTransport::NextReply(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_replies.find(path);
    if (it == m_replies.end() || it->second.empty())
        return ScriptedReply::Status(404);
    ScriptedReply reply = it->second.front();
    // The last reply stays in the queue: with A and B scripted, attempts get A, B, B and so on.
    if (it->second.size() > 1)
        it->second.pop_front();
    return reply;
}

std::vector<ScriptedRequest> ScriptedHttpTransport::Requests() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

std::size_t ScriptedHttpTransport::SplitCalls() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_splitCalls;
}

bool ScriptedHttpTransport::WaitForHeld(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_lock);
    // m_held falls again when a call is released, so this counts attempts blocked now, not all
    // that ever were.
    return m_changed.wait_for(lock, timeout, [&] { return m_held >= count; });
}

bool ScriptedHttpTransport::WaitForEnded(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] {
        // Ended records stay in the list, so this count covers the transport's whole life.
        return std::count_if(m_requests.begin(), m_requests.end(), [](const ScriptedRequest& r) {
                   return r.ended;
               }) >= static_cast<std::ptrdiff_t>(count);
    });
}

bool ScriptedHttpTransport::SplitUrl(const std::wstring& url, platform::UrlParts& parts) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_splitCalls;
    }
    return platform::SplitHttpUrl(url, parts);
}

std::unique_ptr<platform::HttpAttempt> ScriptedHttpTransport::NewAttempt() {
    return std::make_unique<ScriptedAttempt>(*this);
}

}  // namespace headless
