#include "net/http_client.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "common/guid_text.h"
#include "common/path_separator.h"
#include "platform/platform.h"

namespace {

constexpr const wchar_t* kAgent = L"HTTPDownloader";
constexpr const wchar_t* kFormContentType =
    L"Content-Type: application/x-www-form-urlencoded; charset=UTF-8;\r\n";

// The text after the last "/" of the URL, query included; empty without a "/".
std::wstring UrlTail(const std::wstring& url) {
    const std::size_t slash = url.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : url.substr(slash + 1);
}

void CompleteTarget(HttpJob& job) {
    if (job.targetCompleted)
        return;
    job.targetCompleted = true;
    if (job.nameFromUrl != 0) {
        job.target = common::AppendBackslash(job.target) + UrlTail(job.url);
    } else if (job.uniqueName != 0) {
        job.target =
            common::AppendBackslash(job.target) + common::NewGuidText() + L"_" + UrlTail(job.url);
    }
}

// Registers the attempt with its worker for as long as it runs, so StopWorkers can abort
// it; unregistered before the attempt is destroyed.
class RunningAttempt {
  public:
    RunningAttempt(RequestWorker& worker, platform::HttpAttempt& attempt) : m_worker(worker) {
        m_worker.SetCurrentAttempt(&attempt);
    }
    ~RunningAttempt() { m_worker.SetCurrentAttempt(nullptr); }
    RunningAttempt(const RunningAttempt&) = delete;
    RunningAttempt& operator=(const RunningAttempt&) = delete;

  private:
    RequestWorker& m_worker;
};

// The time an announced body adds to an attempt's deadline.
std::chrono::milliseconds BodyAllowance(std::uint32_t length) {
    return std::chrono::milliseconds(static_cast<std::uint64_t>(length) * 1000 /
                                     kSlowestBodyBytesPerSecond);
}

class Attempt {
  public:
    Attempt(RequestWorker& worker, HttpJob& job, platform::HttpAttempt& http, NetClock& clock)
        : m_worker(worker),
          m_job(job),
          m_http(http),
          m_clock(clock),
          m_deadline(clock.Now() + job.timeLimit) {}

    int Run(const platform::UrlParts& url) {
        // A server that answers, but too slowly, holds a call of the transport; the
        // transport asks this while it waits and ends the call.
        m_http.SetGiveUpCheck([this] { return PastDeadline() || Cancelled(); });
        if (Stopped())
            return HTTP_STOPPED;
        if (!m_http.Connect(url, kAgent))
            return Failed(HTTP_CONNECT_FAILED);
        if (Stopped())
            return HTTP_STOPPED;

        const std::uint32_t bodyLength =
            static_cast<std::uint32_t>(std::min<std::size_t>(m_job.bodyLength, m_job.body.size()));
        const bool post = bodyLength > 0;
        if (!m_http.OpenRequest(post ? L"POST" : L"GET", url.path))
            return Failed(HTTP_REQUEST_FAILED);
        if (post && !m_http.AddHeader(kFormContentType))
            return Failed(HTTP_REQUEST_FAILED);
        if (Stopped())
            return HTTP_STOPPED;
        if (!m_http.Send(post ? m_job.body.data() : nullptr, bodyLength))
            return Failed(HTTP_REQUEST_FAILED);
        if (Stopped())
            return HTTP_STOPPED;

        std::uint32_t status = 0;
        if (!m_http.QueryStatus(status) || status >= 400)
            return Failed(HTTP_BAD_RESPONSE);
        if (m_job.target.empty())
            return HTTP_OK;

        CompleteTarget(m_job);
        // The length is known before the file is created, so a failed status or a body
        // without Content-Length never creates or truncates the target.
        std::uint32_t length = 0;
        if (!m_http.QueryContentLength(length))
            return Failed(HTTP_BAD_RESPONSE);
        // A body beyond what the job takes is abandoned before a byte of it is kept.
        if (length > m_job.maxBodyBytes)
            return HTTP_STOPPED;
        m_deadline += BodyAllowance(length);
        if (m_job.control != nullptr)
            m_job.control->bytesTotal = length;
        if (Stopped())
            return HTTP_STOPPED;

        std::unique_ptr<platform::WritableFile> file =
            platform::Current().Files().CreateForWrite(m_job.target);
        if (file == nullptr)
            return HTTP_FILE_CREATE_FAILED;
        const int result = CopyBody(*file, length);
        // Bytes the file system still held must reach the disk for the copy to count.
        if (!file->Close() && result == HTTP_OK)
            return HTTP_WRITE_FAILED;
        return result;
    }

  private:
    bool PastDeadline() { return m_clock.Now() >= m_deadline; }
    bool Cancelled() { return m_job.control != nullptr && m_job.control->cancel.load(); }
    // The worker is told to stop, the attempt has had its time, or its poster cancelled it.
    bool Stopped() { return m_worker.IsStopping() || PastDeadline() || Cancelled(); }
    // A call that fails because a stop (or the deadline) ended the transfer counts as the
    // stop.
    int Failed(int code) { return Stopped() ? HTTP_STOPPED : code; }

    int CopyBody(platform::WritableFile& file, std::uint32_t length) {
        std::array<std::uint8_t, kHttpBlockSize> block;
        std::uint32_t remaining = length;
        while (remaining > 0) {
            if (Stopped())
                return HTTP_STOPPED;
            std::uint32_t read = 0;
            if (!m_http.ReadBody(block.data(), kHttpBlockSize, read))
                return Failed(HTTP_READ_FAILED);
            // The body ended before its announced length.
            if (read == 0)
                return Failed(HTTP_READ_FAILED);
            read = std::min(read, remaining);
            remaining -= read;
            // 64-bit, so a body above 42 MB does not overflow the percentage.
            const std::uint64_t done = length - remaining;
            const std::intptr_t percent =
                static_cast<std::intptr_t>(std::min<std::uint64_t>(done * 100 / length, 100));
            if (m_job.control != nullptr)
                m_job.control->bytesDone = done;
            if (m_job.callback != nullptr)
                m_job.callback(m_job.userData, m_job.jobType, JOB_PHASE_PROGRESS, 0, percent);
            if (!file.Write(block.data(), read))
                return HTTP_WRITE_FAILED;
        }
        return HTTP_OK;
    }

    RequestWorker& m_worker;
    HttpJob& m_job;
    platform::HttpAttempt& m_http;
    NetClock& m_clock;
    NetClock::TimePoint m_deadline;
};

}  // namespace

int PerformRequest(RequestWorker& worker, HttpJob& job) {
    platform::HttpTransport& transport = platform::Current().Http();
    platform::UrlParts url;
    // A URL that cannot be split makes no network call.
    if (!transport.SplitUrl(job.url, url))
        return HTTP_CONNECT_FAILED;
    std::unique_ptr<platform::HttpAttempt> http = transport.NewAttempt();
    if (http == nullptr)
        return HTTP_CONNECT_FAILED;
    RunningAttempt running(worker, *http);
    return Attempt(worker, job, *http, worker.Clock()).Run(url);
}
