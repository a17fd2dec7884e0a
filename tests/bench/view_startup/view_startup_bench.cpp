// Startup benchmark of the browser view: the time from process start to the first
// WN_NAVIGATE_COMPLETE of a view in a bare window of the client, against the time from
// process start to the first commit of the smallest GTK program with one WebKitWebView
// loading the same page. One warm-up run each, then RUNS alternating runs each (default 5);
// prints the medians and their ratio (the goal is at most 1.10). Run it on a display:
//   tests/e2e/lib/with_xvfb.sh -- build/bench/tests/bench/quentessal-view-startup-bench [RUNS]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench_goal.h"
#include "loopback_server.h"

extern char** environ;

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A page of about 2.4 KB.
std::string BenchPage() {
    std::string html = "<html><head><title>Velmora</title></head><body>";
    while (html.size() < 2400)
        html += "<p>The quick brown fox jumps over the lazy dog, again and again.</p>";
    return html + "</body></html>";
}

// Runs program with url; answers milliseconds from the spawn to the reported commit, or a
// negative value when the program failed.
double RunOnce(const std::string& program, const std::string& url) {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    pid_t pid = 0;
    const long long start = MonotonicNs();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long committed = 0;
    if (std::sscanf(text.c_str(), "FIRST_COMMIT_NS %lld", &committed) != 1)
        return -1;
    return static_cast<double>(committed - start) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (runs < 1) {
        std::fputs("usage: quentessal-view-startup-bench [runs]\n", stderr);
        return 2;
    }
    const std::string client = QUENTESSAL_BENCH_CLIENT_VIEW;
    const std::string minimal = QUENTESSAL_BENCH_MINIMAL_WEBKIT;

    e2e::LoopbackServer server;
    server.AddPage("/page", BenchPage());
    const std::string url = server.Url("/page");

    if (RunOnce(client, url) < 0 || RunOnce(minimal, url) < 0) {
        std::fputs("view startup bench: a probe failed (is there a display?)\n", stderr);
        return 1;
    }
    std::vector<double> clientMs;
    std::vector<double> minimalMs;
    for (int i = 0; i < runs; ++i) {
        clientMs.push_back(RunOnce(client, url));
        minimalMs.push_back(RunOnce(minimal, url));
    }
    auto print = [](const char* name, const std::vector<double>& runs) {
        std::printf("%-26s", name);
        for (double ms : runs)
            std::printf(" %7.1f", ms);
        std::printf("   median %7.1f ms\n", Median(runs));
    };
    print("client view (bare form)", clientMs);
    print("minimal GTK + WebKitWebView", minimalMs);
    bench::PrintGoal("client view / minimal WebKitWebView, first commit",
                     Median(clientMs) / Median(minimalMs), "<=", 1.10, "x");
    return 0;
}
