// The HTTP attempt of the core over the WinINet transport, against servers on loopback in
// the test program.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/http_client.h"
#include "net/request_queue.h"
#include "net/request_worker.h"
#include "platform/win32/win32_http_transport.h"
#include "support/headless_platform.h"
#include "support/wait_for.h"
#include "unit/net/net_test_support.h"
#include "win32/winsock_server.h"

namespace {

using nettest::CallbackRecorder;
using std::chrono::milliseconds;
using wintest::WinsockServer;

// Longer than any abort may take and shorter than WinINet's own receive time-out (30 s),
// so a worker that ends only because the time-out ran out fails the test.
constexpr auto kHangGuard = std::chrono::seconds(20);

// Set once on one thread, waited for on another.
class Signal {
  public:
    void Set() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_set = true;
        }
        m_changed.notify_all();
    }
    bool Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kHangGuard, [&] { return m_set; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

// The WinINet transport, telling when its attempts' body reads start: a test stops the
// worker once it is known to wait in a read, by the calls it has made rather than by time.
class WatchedTransport : public platform::HttpTransport {
  public:
    explicit WatchedTransport(platform::HttpTransport& real) : m_real(real) {}

    bool SplitUrl(const std::wstring& url, platform::UrlParts& parts) override {
        return m_real.SplitUrl(url, parts);
    }
    std::unique_ptr<platform::HttpAttempt> NewAttempt() override {
        return std::make_unique<Attempt>(*this, m_real.NewAttempt());
    }

    // Until a body read starts after at least `bytes` body bytes have been read.
    bool WaitForReadAfter(std::uint64_t bytes) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kHangGuard,
                                  [&] { return m_reading && m_bodyRead >= bytes; });
    }

  private:
    class Attempt : public platform::HttpAttempt {
      public:
        Attempt(WatchedTransport& owner, std::unique_ptr<platform::HttpAttempt> real)
            : m_owner(owner), m_real(std::move(real)) {}
        bool Connect(const platform::UrlParts& url, const std::wstring& agent) override {
            return m_real->Connect(url, agent);
        }
        bool OpenRequest(const std::wstring& verb, const std::wstring& path) override {
            return m_real->OpenRequest(verb, path);
        }
        bool AddHeader(const std::wstring& line) override { return m_real->AddHeader(line); }
        bool Send(const std::uint8_t* body, std::uint32_t length) override {
            return m_real->Send(body, length);
        }
        bool QueryStatus(std::uint32_t& status) override { return m_real->QueryStatus(status); }
        bool QueryContentLength(std::uint32_t& length) override {
            return m_real->QueryContentLength(length);
        }
        bool ReadBody(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& read) override {
            m_owner.Reading(true, 0);
            const bool ok = m_real->ReadBody(buffer, size, read);
            m_owner.Reading(false, ok ? read : 0);
            return ok;
        }
        void Abort() override { m_real->Abort(); }
        void SetGiveUpCheck(std::function<bool()> giveUp) override {
            m_real->SetGiveUpCheck(std::move(giveUp));
        }

      private:
        WatchedTransport& m_owner;
        std::unique_ptr<platform::HttpAttempt> m_real;
    };

    void Reading(bool reading, std::uint32_t read) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_reading = reading;
            m_bodyRead += read;
        }
        m_changed.notify_all();
    }

    platform::HttpTransport& m_real;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reading = false;
    std::uint64_t m_bodyRead = 0;
};

std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class WinInetTest : public ::testing::Test {
  protected:
    WinInetTest() : worker(queue) {
        os.httpOverride = &watched;
        worker.m_holder.ClearStop();
    }

    HttpJob Job(const std::wstring& url, const std::wstring& target) {
        HttpJob job;
        job.url = url;
        job.target = target;
        job.callback = &CallbackRecorder::Callback;
        job.userData = &recorder;
        job.jobType = 5;
        return job;
    }

    // Runs the job on another thread and returns once the server has its connection, so
    // the test can stop the worker while the attempt waits inside WinINet.
    std::future<int> StartStuck(WinsockServer& server, HttpJob& job) {
        auto result = std::async(std::launch::async, [&] { return PerformRequest(worker, job); });
        EXPECT_TRUE(testsupport::WaitFor([&] { return server.Accepted() > 0; }, kHangGuard));
        return result;
    }

    headless::HeadlessPlatform os;
    win32backend::WinInetHttpTransport wininet;
    WatchedTransport watched{wininet};
    nettest::TempFolder folder;
    CallbackRecorder recorder;
    RequestQueue queue;
    RequestWorker worker;
};

TEST_F(WinInetTest, SplitUrlKeepsTheQueryInThePath) {
    struct Case {
        std::wstring url;
        bool ok;
        std::wstring scheme, host;
        int port;
        std::wstring user, password, path;
    };
    const Case cases[] = {
        {L"http://localhost:48104/marwen/vlmr/official/app.ini", true, L"http", L"localhost", 48104,
         L"", L"", L"/marwen/vlmr/official/app.ini"},
        {L"http://stats.example.com/ps.gif?a=1&b=%E6%B8", true, L"http", L"stats.example.com", 80,
         L"", L"", L"/ps.gif?a=1&b=%E6%B8"},
        {L"https://u:p@dl.example.com/x", true, L"https", L"dl.example.com", 443, L"u", L"p",
         L"/x"},
        {L"ftp://example.com/file", false, L"", L"", 0, L"", L"", L""},
        {L"not a url", false, L"", L"", 0, L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url.begin(), c.url.end()));
        platform::UrlParts parts;
        ASSERT_EQ(wininet.SplitUrl(c.url, parts), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.user, c.user);
        EXPECT_EQ(parts.password, c.password);
        EXPECT_EQ(parts.path, c.path);
    }
}

TEST_F(WinInetTest, DownloadWritesTheBodyWithTheAgentAndReportsProgress) {
    const std::string body = nettest::Pattern(3 * kHttpBlockSize + 17);
    WinsockServer server(Ok(body));
    HttpJob job = Job(server.Url(L"/marwen/vlmr/official/app.ini"), folder.Wide());
    job.nameFromUrl = 1;
    EXPECT_EQ(PerformRequest(worker, job), HTTP_OK);
    EXPECT_EQ(job.target, folder.File(L"app.ini"));
    EXPECT_EQ(nettest::ReadAll(job.target), body);
    const std::vector<std::intptr_t> percentages = recorder.Percentages();
    ASSERT_FALSE(percentages.empty());
    EXPECT_EQ(percentages.back(), 100);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /marwen/vlmr/official/app.ini HTTP/1.1\r\n", 0), 0u)
        << requests[0];
    EXPECT_NE(requests[0].find("User-Agent: HTTPDownloader\r\n"), std::string::npos) << requests[0];
}

TEST_F(WinInetTest, PostCarriesTheQueryTheBodyAndTheFormContentType) {
    WinsockServer server(Ok(""));
    HttpJob job = Job(server.Url(L"/post?a=1&b=2"), L"");
    job.body = {'a', '=', '1'};
    job.bodyLength = 3;
    EXPECT_EQ(PerformRequest(worker, job), HTTP_OK);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("POST /post?a=1&b=2 HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(
        requests[0].find("Content-Type: application/x-www-form-urlencoded; charset=UTF-8;\r\n"),
        std::string::npos)
        << requests[0];
    EXPECT_EQ(requests[0].substr(requests[0].size() - 3), "a=1");
}

TEST_F(WinInetTest, StatusAndLengthDecideTheResult) {
    struct Case {
        const char* name;
        std::string response;
        bool withTarget;
        int result;
        bool fileMade;
    };
    const Case cases[] = {
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", true,
         HTTP_BAD_RESPONSE, false},
        {"500 without target", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", false,
         HTTP_BAD_RESPONSE, false},
        {"302 without target, no Location", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n",
         false, HTTP_OK, false},
        {"no Content-Length",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", true,
         HTTP_BAD_RESPONSE, false},
        {"empty body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true, HTTP_OK, true},
        {"body cut short",
         "HTTP/1.1 200 OK\r\nContent-Length: 50000\r\nConnection: close\r\n\r\n" +
             nettest::Pattern(20000),
         true, HTTP_READ_FAILED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinsockServer server(c.response);
        HttpJob job = Job(server.Url(L"/f"), c.withTarget ? folder.File(L"f.bin") : L"");
        EXPECT_EQ(PerformRequest(worker, job), c.result);
        if (c.withTarget) {
            EXPECT_EQ(nettest::Exists(job.target), c.fileMade);
            DeleteFileW(job.target.c_str());
        }
    }
}

TEST_F(WinInetTest, RefusedConnectionIsCannotConnectAndFailsTheRequest) {
    int port = 0;
    {
        WinsockServer closed{WinsockServer::Handler()};
        port = closed.Port();
    }
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(port) + L"/x";
    platform::UrlParts parts;
    ASSERT_TRUE(wininet.SplitUrl(url, parts));
    std::unique_ptr<platform::HttpAttempt> attempt = wininet.NewAttempt();
    ASSERT_TRUE(attempt->Connect(parts, L"HTTPDownloader"));
    ASSERT_TRUE(attempt->OpenRequest(L"GET", parts.path));
    EXPECT_FALSE(attempt->Send(nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));

    HttpJob job = Job(url, folder.File(L"x"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_REQUEST_FAILED);
    EXPECT_FALSE(nettest::Exists(job.target));
}

TEST_F(WinInetTest, StopEndsAnAttemptWhoseServerNeverAnswers) {
    // Reads the request and never answers: once the whole request has arrived the worker
    // waits inside HttpSendRequestW for the response headers.
    Signal requestRead;
    WinsockServer server([&](SOCKET connection) {
        WinsockServer::ReadRequest(connection);
        requestRead.Set();
    });
    HttpJob job = Job(server.Url(L"/marwen/vlmr/official/app.ini"), folder.File(L"app.ini"));
    std::future<int> result = StartStuck(server, job);
    ASSERT_TRUE(requestRead.Wait());
    worker.Stop();
    ASSERT_EQ(result.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_STOPPED);
    EXPECT_FALSE(nettest::Exists(job.target));
}

TEST_F(WinInetTest, StopEndsABodyThatStalls) {
    WinsockServer server([](SOCKET connection) {
        WinsockServer::ReadRequest(connection);
        WinsockServer::SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Length: 500000\r\n\r\n" +
                                               nettest::Pattern(kHttpBlockSize + 100));
    });
    HttpJob job = Job(server.Url(L"/stall"), folder.File(L"stall.bin"));
    std::future<int> result = StartStuck(server, job);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !recorder.Events(JOB_PHASE_PROGRESS).empty(); },
                                     kHangGuard));
    ASSERT_TRUE(watched.WaitForReadAfter(kHttpBlockSize));  // into the next InternetReadFile
    worker.Stop();
    ASSERT_EQ(result.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_STOPPED);
}

}  // namespace
