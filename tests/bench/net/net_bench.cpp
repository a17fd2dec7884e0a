// quentessal-net-bench: the two figures of the networking code on this machine.
//  (a) Download throughput of the client's HTTP attempt (PerformRequest on the libcurl
//      transport, 10240-byte blocks, progress per block) against the curl command line
//      ("curl -s -o"), from the same local server, best of --runs each; goal: ratio >= 0.9.
//  (b) Time from StopWorkers to its return while a worker is stuck on a server that accepts
//      the connection and never answers, worst of --runs; goal: < 100 ms.
//
//   quentessal-net-bench [--size-mb N (256)] [--runs N (3)] [--folder DIR (temp)]
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_goal.h"
#include "net/http_client.h"
#include "net/request_queue.h"
#include "platform/gtk/curl_http_transport.h"
#include "support/headless_platform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Does nothing, so the call per block adds next to nothing to the measured download time.
int ProgressCallback(void*, int, int, int, std::intptr_t) {
    return 0;
}

// Accepts connections and never answers them.
class SilentServer {
  public:
    // Leaves the port at zero so that bind picks a free one, then asks the socket which it got.
    // The thread starts last, since it polls the listener; the port is not written after that, so
    // Port() needs no atomic.
    SilentServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(m_listener, 16);
        socklen_t length = sizeof(address);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd waiting{m_listener, POLLIN, 0};
                // The 20 ms timeout bounds how long a set m_stop goes unnoticed. Blocking in
                // accept instead would hang the join in the destructor when no further client
                // connects.
                if (poll(&waiting, 1, 20) <= 0)
                    continue;
                const int connection = accept(m_listener, nullptr, nullptr);
                if (connection >= 0) {
                    // The descriptor is kept open, because closing it would end the client's wait,
                    // which is the very state to be measured.
                    m_connections.push_back(connection);
                    ++m_accepted;
                }
            }
        });
    }
    // The order matters: once the thread is joined, nothing else touches m_connections or polls
    // the listener, so both can be closed without a lock.
    ~SilentServer() {
        m_stop = true;
        m_thread.join();
        for (int c : m_connections)
            close(c);
        close(m_listener);
    }
    int Port() const { return m_port; }
    int Accepted() const { return m_accepted; }

  private:
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::vector<int> m_connections;
    std::thread m_thread;
};

// Calls PerformRequest on the calling thread without starting any workers, so the time holds no
// queueing or thread start. A failure ends the program, so a broken run can't enter the best time.
double DownloadWithClient(const std::string& url, const fs::path& file, std::uint64_t size) {
    RequestQueue queue;
    RequestWorker worker(queue);
    worker.m_holder.ClearStop();
    HttpJob job;
    // Widens char by char, which is right only for ASCII; the URL built in main is.
    job.url = std::wstring(url.begin(), url.end());
    job.target = file.wstring();
    job.callback = &ProgressCallback;
    const auto start = Clock::now();
    const int result = PerformRequest(worker, job);
    const double seconds = Seconds(Clock::now() - start);
    // The size is checked as well, since a truncated file would otherwise count as a fast
    // download.
    if (result != HTTP_OK || fs::file_size(file) != size) {
        std::fprintf(stderr, "client download failed: %d\n", result);
        std::exit(1);
    }
    return seconds;
}

// The time includes starting a shell and the curl process, so a small --size-mb tilts the ratio
// towards the client.
double DownloadWithCurlCommand(const std::string& url, const fs::path& file, std::uint64_t size) {
    const std::string command = "curl -s -o '" + file.string() + "' '" + url + "'";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(Clock::now() - start);
    // Without -f, curl exits with 0 even on an HTTP error page, so only the size reveals that
    // case. The status printed is the raw value of std::system, on Linux 1792 for exit code 7.
    if (status != 0 || fs::file_size(file) != size) {
        std::fprintf(stderr, "curl download failed: %d\n", status);
        std::exit(1);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t sizeMb = 256;
    int runs = 3;
    fs::path folder = fs::temp_directory_path();
    // Options come in pairs: a last option without a value is ignored, and an unknown one is
    // skipped along with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size-mb")
            sizeMb = std::strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--folder")
            folder = argv[i + 1];
    }
    const std::uint64_t size = sizeMb * 1024 * 1024;

    headless::HeadlessPlatform os;
    gtkbackend::CurlHttpTransport curl;
    os.httpOverride = &curl;

    // (a) throughput
    std::vector<char> pattern(1024 * 1024);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>(i % 251);
    httplib::Server server;
    // The handlers hold size and pattern by reference on the server's threads, so both must live
    // until the server has stopped.
    server.Get("/big", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            size, "application/octet-stream",
            [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // The body is the 1 MiB pattern repeated. At offset 1049576 the position is 1000,
                // so at most 1047576 bytes are written, up to the pattern's end; the library then
                // asks again from the new offset.
                const std::size_t at = offset % pattern.size();
                sink.write(pattern.data() + at, std::min(length, pattern.size() - at));
                return true;
            });
    });
    // Binding before the thread starts makes the port known in time for the URL.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/big";
    const fs::path clientFile = folder / "quentessal-bench-client.bin";
    const fs::path curlFile = folder / "quentessal-bench-curl.bin";

    double bestClient = 1e9;
    double bestCurl = 1e9;
    // The two downloads alternate, so a drift in machine load touches both, and each file is
    // removed before the next is written.
    for (int run = 0; run < runs; ++run) {
        bestClient = std::min(bestClient, DownloadWithClient(url, clientFile, size));
        fs::remove(clientFile);
        bestCurl = std::min(bestCurl, DownloadWithCurlCommand(url, curlFile, size));
        fs::remove(curlFile);
    }
    // Stopping makes listen_after_bind return; without it the join would never end.
    server.stop();
    serving.join();
    const double mb = static_cast<double>(size) / (1024.0 * 1024.0);
    std::printf("download of %.0f MB, best of %d, to %s\n", mb, runs, folder.c_str());
    std::printf("  client (PerformRequest, libcurl): %8.1f MB/s\n", mb / bestClient);
    std::printf("  curl -o:                          %8.1f MB/s\n", mb / bestCurl);
    // Throughput is size over time, so client / curl is the inverse ratio of the times: 0.5 s for
    // the client and 0.4 s for curl give 0.8, short of the goal.
    bench::PrintGoal("download throughput, client / curl", bestCurl / bestClient, ">=", 0.9, "x");

    // (b) shutdown with a worker stuck on a silent server
    double worstStop = 0;
    std::vector<double> stops;
    // At least five rounds, so the default of 3 runs still gives 5. Each has a new server, whose
    // accepted count starts at zero.
    for (int run = 0; run < std::max(runs, 5); ++run) {
        SilentServer silent;
        RequestQueue queue;
        queue.StartWorkers();
        HttpJob job;
        job.url = L"http://127.0.0.1:" + std::to_wstring(silent.Port()) + L"/app.ini";
        job.target = (folder / "quentessal-bench-stuck.ini").wstring();
        queue.PostJob(job);
        // Waits until a worker has connected, so that StopWorkers meets a request in flight and
        // not a job still queued.
        while (silent.Accepted() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // An accepted connection doesn't mean the request has been sent; the pause lets the worker
        // settle into waiting for the answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = Clock::now();
        queue.StopWorkers();
        const double ms = Seconds(Clock::now() - start) * 1000.0;
        stops.push_back(ms);
        worstStop = std::max(worstStop, ms);
    }
    std::sort(stops.begin(), stops.end());
    std::printf("StopWorkers with a worker stuck on a silent server, %zu runs:\n", stops.size());
    // With five sorted times index 2 is the middle one; for an even count this takes the upper of
    // the two middle values.
    std::printf("  median %.2f ms, worst %.2f ms\n", stops[stops.size() / 2], worstStop);
    bench::PrintGoal("StopWorkers with a stuck worker, worst", worstStop, "<", 100, "ms");
    return 0;
}
