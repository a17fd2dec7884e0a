// The HTTP attempt and the queue over the real Linux transport, against servers on
// loopback.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "gtk/loopback_servers.h"
#include "net/http_client.h"
#include "net/request_queue.h"
#include "platform/gtk/curl_http_transport.h"
#include "support/headless_platform.h"
#include "support/wait_for.h"
#include "unit/net/net_test_support.h"

namespace {

using nettest::CallbackRecorder;
using nettest::HttplibServer;
using nettest::RawServer;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

class LoopbackTest : public ::testing::Test {
  protected:
    LoopbackTest() : worker(queue) {
        os.httpOverride = &curl;
        worker.m_holder.ClearStop();
    }

    HttpJob Job(const std::string& url, const std::wstring& target) {
        HttpJob job;
        job.url = Wide(url);
        job.target = target;
        job.callback = &CallbackRecorder::Callback;
        job.userData = &recorder;
        job.jobType = 5;
        return job;
    }

    headless::HeadlessPlatform os;
    gtkbackend::CurlHttpTransport curl;
    nettest::TempFolder folder;
    CallbackRecorder recorder;
    nettest::ManualNetClock clock;
    RequestQueue queue{clock};
    RequestWorker worker;
};

// The attempt on its own thread, so the test can act while it waits.
std::future<int> StartAttempt(RequestWorker& worker, HttpJob& job) {
    return std::async(std::launch::async, [&] { return PerformRequest(worker, job); });
}

// Long enough for anything that is not stuck; a stuck transfer would wait 60 s or more.
constexpr milliseconds kPatience{10000};

TEST_F(LoopbackTest, NotFoundGivesBadResponseAndNoFile) {
    HttplibServer server;
    server.Start();
    HttpJob job = Job(server.Url("/marwen/vlmr/official/app.ini"), folder.File(L"app.ini"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_BAD_RESPONSE);
    EXPECT_FALSE(nettest::Exists(job.target));
}

TEST_F(LoopbackTest, ChunkedBodyGivesBadResponseAndNoFile) {
    HttplibServer server;
    server.Routes().Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            sink.write("[version]\r\n", 11);
            sink.done();
            return true;
        });
    });
    server.Start();
    HttpJob job = Job(server.Url("/chunked"), folder.File(L"app.ini"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_BAD_RESPONSE);
    EXPECT_FALSE(nettest::Exists(job.target));
}

TEST_F(LoopbackTest, ZeroLengthBodyMakesAnEmptyFile) {
    HttplibServer server;
    server.Routes().Get("/empty", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("", "text/plain");
    });
    server.Start();
    HttpJob job = Job(server.Url("/empty"), folder.File(L"empty.ini"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_OK);
    EXPECT_TRUE(nettest::Exists(job.target));
    EXPECT_EQ(nettest::ReadAll(job.target), "");
    EXPECT_TRUE(recorder.Percentages().empty());
}

TEST_F(LoopbackTest, DownloadFollowsRedirectsAndTruncatesProgress) {
    const std::string body = nettest::Pattern(30000);
    HttplibServer server;
    server.Routes().Get("/old", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/new");
    });
    server.Routes().Get("/new", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/octet-stream");
    });
    server.Start();
    HttpJob job = Job(server.Url("/old"), folder.Wide());
    job.nameFromUrl = 1;
    ASSERT_EQ(PerformRequest(worker, job), HTTP_OK);
    EXPECT_EQ(job.target, folder.File(L"old"));
    EXPECT_EQ(nettest::ReadAll(job.target), body);
    EXPECT_EQ(recorder.Percentages(), (std::vector<std::intptr_t>{34, 68, 100}));
}

TEST_F(LoopbackTest, RequestsCarryTheAgentAndPostAddsOnlyTheFormContentType) {
    std::mutex lock;
    std::vector<httplib::Request> seen;
    HttplibServer server;
    auto record = [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(request);
        response.set_content("ok", "text/plain");
    };
    server.Routes().Get("/report", record);
    server.Routes().Post("/report", record);
    server.Start();

    HttpJob get = Job(server.Url("/report"), L"");
    ASSERT_EQ(PerformRequest(worker, get), HTTP_OK);
    HttpJob post = get;
    const std::string form = "a=1&b=%E4%B8%AD";
    post.body.assign(form.begin(), form.end());
    post.bodyLength = static_cast<std::uint32_t>(form.size());
    ASSERT_EQ(PerformRequest(worker, post), HTTP_OK);

    ASSERT_EQ(seen.size(), 2u);
    auto names = [](const httplib::Request& request) {
        std::set<std::string> out;
        for (const auto& [name, value] : request.headers) {
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
                name != "LOCAL_PORT")
                out.insert(name);
        }
        return out;
    };
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].get_header_value("User-Agent"), "HTTPDownloader");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, form);
    std::set<std::string> expected = names(seen[0]);
    expected.insert("Content-Type");
    expected.insert("Content-Length");  // the body's framing, not a header of ours
    EXPECT_EQ(names(seen[1]), expected);
    EXPECT_EQ(seen[1].get_header_value("Content-Type"),
              "application/x-www-form-urlencoded; charset=UTF-8;");
    EXPECT_EQ(seen[1].get_header_value_count("Content-Type"), 1u);
}

TEST_F(LoopbackTest, BlanksAndNonAsciiInTheQueryArePercentEncoded) {
    std::string target;
    HttplibServer server;
    server.Routes().Get("/ps.gif", [&](const httplib::Request& request, httplib::Response& r) {
        target = request.target;
        r.set_content("GIF89a", "image/gif");
    });
    server.Start();
    HttpJob job = Job(server.Url("/ps.gif"), L"");
    job.url += L"?id=2&e9=2026-12-18 15:12:31&e2=渠道";
    ASSERT_EQ(PerformRequest(worker, job), HTTP_OK);
    EXPECT_EQ(target, "/ps.gif?id=2&e9=2026-12-18%2015:12:31&e2=%E6%B8%A0%E9%81%93");
}

// The callback of the first block tells the worker to stop.
int StopAfterFirstBlock(void* userData, int, int phase, int, std::intptr_t) {
    if (phase == JOB_PHASE_PROGRESS)
        static_cast<RequestWorker*>(userData)->Stop();
    return 0;
}

TEST_F(LoopbackTest, StopWhileCopyingEndsBeforeTheNextBlock) {
    const std::string body = nettest::Pattern(2 * 1024 * 1024);
    HttplibServer server;
    server.Routes().Get("/big", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/octet-stream");
    });
    server.Start();
    HttpJob job = Job(server.Url("/big"), folder.File(L"big.bin"));
    job.callback = &StopAfterFirstBlock;
    job.userData = &worker;
    EXPECT_EQ(PerformRequest(worker, job), HTTP_STOPPED);
    EXPECT_EQ(nettest::ReadAll(job.target).size(), kHttpBlockSize);
}

TEST_F(LoopbackTest, BodyCutShortFailsWithoutHanging) {
    RawServer server([](int socket) {
        RawServer::ReadRequestHead(socket);
        RawServer::SendAll(
            socket, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + nettest::Pattern(30000));
        shutdown(socket, SHUT_RDWR);
    });
    HttpJob job = Job(server.Url("/short"), folder.File(L"short.bin"));
    auto result = StartAttempt(worker, job);
    ASSERT_EQ(result.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_READ_FAILED);
    EXPECT_EQ(nettest::ReadAll(job.target).size(), 30000u);
}

TEST_F(LoopbackTest, StopAbortsAConnectionThatIsNeverAnswered) {
    RawServer server(nullptr);  // accepts, reads nothing, answers nothing
    HttpJob job = Job(server.Url("/marwen/vlmr/official/app.ini"), folder.File(L"app.ini"));
    auto result = StartAttempt(worker, job);
    ASSERT_TRUE(testsupport::WaitFor([&] { return server.Accepted() > 0; }, kPatience));
    worker.Stop();
    ASSERT_EQ(result.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_STOPPED);
    EXPECT_FALSE(nettest::Exists(job.target));
}

TEST_F(LoopbackTest, StopAbortsABodyThatStalls) {
    RawServer server([](int socket) {
        RawServer::ReadRequestHead(socket);
        RawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 50000\r\n\r\n" +
                                       nettest::Pattern(kHttpBlockSize + 100));
    });
    HttpJob job = Job(server.Url("/stall"), folder.File(L"stall.bin"));
    auto result = StartAttempt(worker, job);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !recorder.Events(JOB_PHASE_PROGRESS).empty(); },
                                     kPatience));
    worker.Stop();
    ASSERT_EQ(result.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_STOPPED);
}

TEST_F(LoopbackTest, RefusedConnectionFailsTheRequest) {
    int port = 0;
    {
        RawServer closed(nullptr);
        port = closed.Port();
    }
    HttpJob job = Job("http://127.0.0.1:" + std::to_string(port) + "/x", folder.File(L"x"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_REQUEST_FAILED);
    EXPECT_FALSE(nettest::Exists(job.target));
}

TEST_F(LoopbackTest, WriteFailureGivesItsCode) {
    HttplibServer server;
    const std::string body = nettest::Pattern(3 * kHttpBlockSize);
    server.Routes().Get("/f", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/octet-stream");
    });
    server.Start();
    // A file may not grow past one block: the second block's write fails (a full disk).
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = kHttpBlockSize;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    HttpJob job = Job(server.Url("/f"), folder.File(L"f"));
    job.deleteOnFailure = 0;
    const int result = PerformRequest(worker, job);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, HTTP_WRITE_FAILED);
}

TEST_F(LoopbackTest, ADeviceOrFolderUnderTheTargetNameIsNeverWrittenNorRemoved) {
    HttplibServer server;
    server.Routes().Get("/f", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content("answer", "application/octet-stream");
    });
    server.Start();
    std::filesystem::create_directories(platform::NativePath(folder.File(L"dir")));
    std::vector<std::wstring> targets{folder.File(L"dir")};
    // A null device of the test's own (making one needs root), never the system's.
    const std::string device = platform::NativePath(folder.File(L"null")).string();
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets.push_back(folder.File(L"null"));
    for (const std::wstring& target : targets) {
        HttpJob job = Job(server.Url("/f"), target);
        job.deleteOnFailure = 0;
        EXPECT_EQ(PerformRequest(worker, job), HTTP_FILE_CREATE_FAILED);
        EXPECT_TRUE(nettest::Exists(target));
    }
    struct stat st {};
    if (targets.size() == 2) {
        ASSERT_EQ(stat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

TEST_F(LoopbackTest, ProxyComesFromTheEnvironment) {
    std::string requestLine;
    RawServer proxy([&](int socket) {
        const std::string head = RawServer::ReadRequestHead(socket);
        requestLine = head.substr(0, head.find("\r\n"));
        RawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.Port())).c_str(), 1);
    HttpJob job = Job("http://quentessal-downloads.invalid/app.ini", folder.File(L"app.ini"));
    const int result = PerformRequest(worker, job);
    unsetenv("http_proxy");
    EXPECT_EQ(result, HTTP_OK);
    EXPECT_EQ(requestLine, "GET http://quentessal-downloads.invalid/app.ini HTTP/1.1");
    EXPECT_EQ(nettest::ReadAll(job.target), "ok");
}

TEST_F(LoopbackTest, RetriesMakeThreeAttemptsWithAOneSecondPauseBeforeEachRetry) {
    std::atomic<int> arrivals{0};
    HttplibServer server;
    server.Routes().Get("/busy", [&](const httplib::Request&, httplib::Response& response) {
        ++arrivals;
        response.status = 503;
    });
    server.Start();
    queue.StartWorkers();
    HttpJob job = Job(server.Url("/busy"), L"");
    job.retryCount = 2;
    queue.PostJob(job);
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));
    queue.StopWorkers();
    EXPECT_EQ(arrivals.load(), 3);
    EXPECT_EQ(clock.Pauses(), (std::vector<milliseconds>{milliseconds(1000), milliseconds(1000)}));
    EXPECT_EQ(recorder.Events(JOB_PHASE_FINISHED).at(0).result, HTTP_BAD_RESPONSE);
}

TEST_F(LoopbackTest, TwoWorkersServeAtTheSameTime) {
    // Each answer waits until both requests have arrived, which only two workers that
    // serve side by side can bring about.
    std::mutex lock;
    std::condition_variable arrived;
    int inside = 0;
    bool together = true;
    HttplibServer server;
    server.Routes().Get(R"(/job/\d)", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock<std::mutex> guard(lock);
        ++inside;
        arrived.notify_all();
        if (!arrived.wait_for(guard, milliseconds(5000), [&] { return inside >= 2; }))
            together = false;
        response.set_content("done", "text/plain");
    });
    server.Start();
    queue.StartWorkers();
    queue.PostJob(Job(server.Url("/job/1"), folder.File(L"1")));
    queue.PostJob(Job(server.Url("/job/2"), folder.File(L"2")));
    ASSERT_TRUE(recorder.WaitForFinished(2, milliseconds(10000)));
    queue.StopWorkers();
    EXPECT_TRUE(together);
    for (const nettest::CallbackEvent& e : recorder.Events(JOB_PHASE_FINISHED))
        EXPECT_EQ(e.result, HTTP_OK);
    EXPECT_EQ(nettest::ReadAll(folder.File(L"1")), "done");
    EXPECT_EQ(nettest::ReadAll(folder.File(L"2")), "done");
}

TEST_F(LoopbackTest, ShutdownAbortsStuckWorkersAndDropsPendingJobs) {
    RawServer server(nullptr);  // accepts and never answers
    const std::size_t threadsBefore = ThreadHolderRegistry::Instance().LiveCount();
    queue.StartWorkers();
    queue.PostJob(Job(server.Url("/a"), folder.File(L"a")));
    queue.PostJob(Job(server.Url("/b"), folder.File(L"b")));
    ASSERT_TRUE(testsupport::WaitFor([&] { return server.Accepted() >= 2; }, kPatience));
    for (int i = 0; i < 3; ++i)
        queue.PostJob(Job(server.Url("/pending"), folder.File(L"pending")));
    queue.StopWorkers();
    // Both workers ended (a stuck one would have been left running), so no pending job
    // can start any more.
    EXPECT_EQ(ThreadHolderRegistry::Instance().LiveCount(), threadsBefore);
    EXPECT_EQ(server.Accepted(), 2);
    EXPECT_EQ(recorder.Events(JOB_PHASE_STARTED).size(), 2u);
    EXPECT_TRUE(recorder.Events(JOB_PHASE_FINISHED).empty());
    EXPECT_EQ(queue.PendingCount(), 0u);
}

// Sends bytes until the client goes away or limit bytes are out; pause between sends.
void Stream(int socket, const std::string& chunk, std::size_t limit, milliseconds pause,
            std::atomic<std::size_t>& sent) {
    while (sent < limit) {
        if (send(socket, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0)
            return;
        sent += chunk.size();
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    }
}

TEST_F(LoopbackTest, AHostThatAnnouncesAndStreamsMoreThanTheJobTakesIsLeftAtOnce) {
    // 4 GB announced, zeros streamed (up to 64 MB, far beyond the 8 KB the job takes).
    std::atomic<std::size_t> sent{0};
    RawServer server([&](int socket) {
        RawServer::ReadRequestHead(socket);
        RawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 4294967295\r\n\r\n");
        Stream(socket, std::string(64 * 1024, '\0'), 64u << 20, milliseconds(0), sent);
    });
    const std::wstring target = folder.File(L"InstallStat.tmp");
    nettest::WriteAll(target, "an older answer");
    queue.StartWorkers();
    HttpJob job = Job(server.Url("/ps.gif"), target);
    job.maxBodyBytes = 8 * 1024;
    queue.PostJob(job);
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));
    queue.StopWorkers();
    EXPECT_EQ(recorder.Events(JOB_PHASE_FINISHED).at(0).result, HTTP_STOPPED);
    EXPECT_TRUE(recorder.Events(JOB_PHASE_PROGRESS).empty());
    EXPECT_FALSE(nettest::Exists(target));
}

TEST_F(LoopbackTest, ATricklingHostIsLeftAtTheAttemptsDeadline) {
    // Two bytes every 20 ms: above any stall guard, far below a useful rate.
    const std::uint32_t announced = 1000000;
    const milliseconds limit(45000);
    const milliseconds allowance(std::uint64_t{announced} * 1000 / kSlowestBodyBytesPerSecond);
    const struct {
        const char* name;
        std::string head;  // what comes before the trickle
        milliseconds deadline;
    } cases[] = {
        {"headers", "HTTP/1.1 200 OK\r\nX-Slow: ", limit},
        {"body", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(announced) + "\r\n\r\n",
         limit + allowance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<std::size_t> sent{0};
        RawServer server([&](int socket) {
            RawServer::ReadRequestHead(socket);
            RawServer::SendAll(socket, c.head);
            Stream(socket, "ab", 64 * 1024, milliseconds(20), sent);
        });
        CallbackRecorder finished;
        const std::wstring target = folder.File(L"trickle.bin");
        queue.StartWorkers();
        HttpJob job = Job(server.Url("/slow"), target);
        job.userData = &finished;
        job.timeLimit = limit;
        queue.PostJob(job);
        ASSERT_TRUE(testsupport::WaitFor([&] { return sent >= 20; }, kPatience));
        clock.Advance(c.deadline);
        ASSERT_TRUE(finished.WaitForFinished(1, kPatience));
        queue.StopWorkers();
        EXPECT_EQ(finished.Events(JOB_PHASE_FINISHED).at(0).result, HTTP_STOPPED);
        EXPECT_FALSE(nettest::Exists(target));
    }
}

// A self-signed certificate for "localhost", made with the openssl program.
class TestCertificate {
  public:
    explicit TestCertificate(const nettest::TempFolder& folder)
        : key((folder.Path() / "key.pem").string()), cert((folder.Path() / "cert.pem").string()) {
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
            "-subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        made = std::system(command.c_str()) == 0;
    }
    std::string key;
    std::string cert;
    bool made = false;
};

TEST_F(LoopbackTest, HttpsIsSpokenOverVerifiedTls) {
    TestCertificate certificate(folder);
    ASSERT_TRUE(certificate.made);
    httplib::SSLServer server(certificate.cert.c_str(), certificate.key.c_str());
    server.Get("/secure", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string url = "https://localhost:" + std::to_string(port) + "/secure";

    // Trusting the test certificate: the body arrives over TLS.
    gtkbackend::CurlHttpTransport trusting(certificate.cert);
    os.httpOverride = &trusting;
    HttpJob job = Job(url, folder.File(L"secure.txt"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_OK);
    EXPECT_EQ(nettest::ReadAll(job.target), "secret");

    // With the system's certificates the unknown certificate is refused.
    os.httpOverride = &curl;
    job = Job(url, folder.File(L"refused.txt"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_REQUEST_FAILED);
    EXPECT_FALSE(nettest::Exists(job.target));

    server.stop();
    serving.join();
}

TEST_F(LoopbackTest, HttpsToAPlainServerFailsInsteadOfSpeakingPlainHttp) {
    bool sawPlainRequest = false;
    RawServer plain([&](int socket) {
        char first[4] = {};
        sawPlainRequest =
            recv(socket, first, sizeof(first), MSG_WAITALL) == 4 && std::string(first, 4) == "GET ";
        RawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        shutdown(socket, SHUT_RDWR);
    });
    HttpJob job = Job("https://localhost:" + std::to_string(plain.Port()) + "/x", L"");
    auto result = StartAttempt(worker, job);
    ASSERT_EQ(result.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_REQUEST_FAILED);
    EXPECT_FALSE(sawPlainRequest);
}

}  // namespace
