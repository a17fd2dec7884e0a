// Startup benchmark of the real client: `quentessal` against the demo platform, beside a bare
// GTK + WebKit program (one window, one WebKitWebView, the same login page), in interleaved
// pairs with fresh data folders (HOME, XDG_*, TMPDIR) for every run. From each process's
// start it measures:
//   - the map of its windows, as X MapNotify events seen on the root window (the client's
//     login window is the one with WM_TRANSIENT_FOR: it is owned by the backdrop);
//   - the page's commit and finish, from the trace each program writes (QUENTESSAL_TRACE);
//   - total PSS of the process and its WebKit child processes, 1 s after its window shows.
// It also times the report paths (/setupsucc, /ShowDeskTop) as whole processes against a
// process that links WebKit2GTK and only calls gtk_init_check. It prints the medians and
// their ratios next to the goals, and the machine's load while it ran.
//
// Run it on a private X server, from an optimised build with its own demo ports:
//   tests/e2e/lib/with_xvfb.sh -- build/bench/tests/bench/quentessal-startup-bench [pairs]
#include "bench_run.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
using namespace bench;

constexpr double kRunTimeoutMs = 30000;
constexpr double kPssDelayMs = 1000;

// The milestones of a trace file: the first time each was reached (steady ns), leaving out
// those about the blank page a view may load before its first page.
std::map<std::string, long long> ReadTrace(const std::string& path) {
    std::map<std::string, long long> milestones;
    std::istringstream lines(ReadFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        char name[64] = {};
        char detail[16] = {};
        double ms = 0;
        long long ns = 0;
        const int fields = std::sscanf(line.c_str(), "quentessal-trace %63s %lf %lld %15s", name,
                                       &ms, &ns, detail);
        if (fields >= 3 && std::strncmp(detail, "about:", 6) != 0)
            milestones.emplace(name, ns);
    }
    return milestones;
}

// ---- one run of each kind ------------------------------------------------------------------

struct ViewRun {
    bool ok = false;
    double firstMapMs = 0;  // the first window of the process on screen
    double loginMapMs = 0;  // the client's login window (the bare window for the baseline)
    double allMapMs = 0;    // every expected window on screen (the client's pair)
    double commitMs = 0;
    double finishMs = 0;
    double readyMs = 0;  // committed and every expected window on screen
    double pssMainMb = 0;
    double pssTotalMb = 0;
    double processes = 0;                   // the program and its WebKit processes
    std::map<std::string, double> traceMs;  // every traced milestone, from the spawn
    std::string failure;
};

// Runs a program that shows a page: waits for its windows (windows of them, the login one
// transient when transientLogin), its commit and finish, then 1 s, measures PSS and ends it.
ViewRun RunView(MapWatcher& watcher, const std::vector<std::string>& args, const RunFolder& run,
                std::size_t windows, bool transientLogin) {
    ViewRun result;
    watcher.Reset();
    const Spawned spawned = Spawn(args, run);
    if (spawned.pid <= 0) {
        result.failure = "cannot start " + args[0];
        return result;
    }
    std::optional<long long> shownNs;
    for (;;) {
        watcher.Poll(spawned.pid, 20);
        const long long now = MonotonicNs();
        if (MsSince(spawned.startNs, now) > kRunTimeoutMs) {
            result.failure = "timed out (see " + run.root + ")";
            break;
        }
        if (!Running(spawned.pid)) {
            result.failure = "exited early (see " + run.root + "/output)";
            return result;
        }
        const std::map<std::string, long long> trace = ReadTrace(run.trace);
        const auto& mapped = watcher.Mapped();
        if (!shownNs && mapped.size() >= windows && trace.count("committed") != 0) {
            long long last = 0;
            for (const auto& [window, map] : mapped)
                last = std::max(last, map.ns);
            shownNs = last;
        }
        if (!shownNs || trace.count("finished") == 0 || MsSince(*shownNs, now) < kPssDelayMs)
            continue;
        for (pid_t pid : ProcessTree(spawned.pid)) {
            const double pss = PssMb(pid);
            result.processes += 1;
            result.pssTotalMb += pss;
            if (pid == spawned.pid)
                result.pssMainMb = pss;
        }
        watcher.ReadOwners();
        long long first = 0;
        long long login = 0;
        long long all = 0;
        for (const auto& [window, map] : mapped) {
            first = first == 0 ? map.ns : std::min(first, map.ns);
            all = std::max(all, map.ns);
            if (!transientLogin || map.transient)
                login = login == 0 ? map.ns : std::min(login, map.ns);
        }
        result.firstMapMs = MsSince(spawned.startNs, first);
        result.loginMapMs = MsSince(spawned.startNs, login);
        result.allMapMs = MsSince(spawned.startNs, all);
        result.commitMs = MsSince(spawned.startNs, trace.at("committed"));
        result.finishMs = MsSince(spawned.startNs, trace.at("finished"));
        result.readyMs = std::max(result.commitMs, result.allMapMs);
        for (const auto& [name, ns] : trace)
            result.traceMs[name] = MsSince(spawned.startNs, ns);
        result.ok = login != 0;
        if (!result.ok)
            result.failure =
                std::to_string(mapped.size()) + " windows mapped, none of them the login window";
        break;
    }
    Stop(spawned);
    return result;
}

// Runs a program to its end; answers its whole time in ms, or a negative value when it
// failed or took too long.
double RunToExit(const std::vector<std::string>& args, const RunFolder& run) {
    const Spawned spawned = Spawn(args, run);
    if (spawned.pid <= 0)
        return -1;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(spawned.pid, &status, WNOHANG);
        if (done == spawned.pid)
            break;
        if (MsSince(spawned.startNs, MonotonicNs()) > kRunTimeoutMs) {
            Stop(spawned);
            return -1;
        }
        usleep(500);
    }
    const double ms = MsSince(spawned.startNs, MonotonicNs());
    Stop(spawned);  // anything it left behind in its group
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// ---- figures -------------------------------------------------------------------------------

void PrintGoal(const char* name, double ratio, double goal) {
    std::printf("  %-44s %6.3fx   goal <= %.2fx   %s\n", name, ratio, goal,
                ratio <= goal ? "met" : "NOT met");
}

// The median of every milestone the client traced, in the order it reached them.
void PrintTraceMedians(const std::vector<ViewRun>& runs) {
    std::map<std::string, std::vector<double>> byName;
    for (const ViewRun& run : runs) {
        for (const auto& [name, ms] : run.traceMs)
            byName[name].push_back(ms);
    }
    std::vector<std::pair<double, std::string>> ordered;
    for (const auto& [name, values] : byName)
        ordered.emplace_back(Median(values), name);
    std::sort(ordered.begin(), ordered.end());
    std::printf("  trace milestones, medians:");
    for (const auto& [ms, name] : ordered)
        std::printf(" %s %.1f", name.c_str(), ms);
    std::printf("\n");
}

template <typename Run>
std::vector<double> Column(const std::vector<Run>& runs, double Run::*field) {
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(run.*field);
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = 0;
    MapWatcher watcher;
    std::string scratch;
    DemoPlatform demo;
    const BenchHosts hosts{QUENTESSAL_BENCH_WEB_HOST, QUENTESSAL_BENCH_DOWNLOAD_HOST,
                           QUENTESSAL_BENCH_STATS_HOST, QUENTESSAL_BENCH_DEMO};
    if (const int failed =
            PrepareBench("startup", argc, argv, hosts, pairs, watcher, scratch, demo))
        return failed;
    const std::string client = QUENTESSAL_BENCH_CLIENT;
    const std::string bare = QUENTESSAL_BENCH_BARE;
    const std::string gtkInit = QUENTESSAL_BENCH_GTK_INIT;
    // The client's start page, with a start query of the client's length.
    const std::string page = std::string("http://") + QUENTESSAL_BENCH_WEB_HOST +
                             "/vlmr/wd/index.html?referer=Zazodovir&frm=vlmr&version=3000"
                             "&installtime=20260101&runcount=1&curtime=20260101120000"
                             "&showlogintype=3&regtimes=1";

    std::vector<ViewRun> clientRuns;
    std::vector<ViewRun> bareRuns;
    std::vector<double> setupMs;
    std::vector<double> desktopMs;
    std::vector<double> initMs;
    std::vector<double> loads{LoadAverage()};
    int failures = 0;
    auto note = [&failures](const char* what, const std::string& why) {
        std::fprintf(stderr, "startup bench: %s run failed: %s\n", what, why.c_str());
        ++failures;
    };

    std::printf("startup bench: %d interleaved pairs (plus one warm-up), scratch %s\n", pairs,
                scratch.c_str());
    for (int i = -1; i < pairs; ++i) {
        const std::string tag = "run" + std::to_string(i + 1);
        auto runClient = [&] {
            ViewRun r =
                RunView(watcher, {client}, MakeRunFolder(scratch, tag + "-client"), 2, true);
            if (!r.ok)
                note("client", r.failure);
            else if (i >= 0)
                clientRuns.push_back(r);
        };
        auto runBare = [&] {
            ViewRun r =
                RunView(watcher, {bare, page}, MakeRunFolder(scratch, tag + "-bare"), 1, false);
            if (!r.ok)
                note("bare", r.failure);
            else if (i >= 0)
                bareRuns.push_back(r);
        };
        // Alternate which goes first, so that a drift of the machine's load favours neither.
        if (i % 2 == 0) {
            runClient();
            runBare();
        } else {
            runBare();
            runClient();
        }
        const double setup =
            RunToExit({client, "/setupsucc"}, MakeRunFolder(scratch, tag + "-setupsucc"));
        const double init = RunToExit({gtkInit}, MakeRunFolder(scratch, tag + "-gtkinit"));
        const double desktop =
            RunToExit({client, "/ShowDeskTop"}, MakeRunFolder(scratch, tag + "-showdesktop"));
        if (setup < 0 || init < 0 || desktop < 0) {
            note("report path", "a process failed or timed out");
        } else if (i >= 0) {
            setupMs.push_back(setup);
            initMs.push_back(init);
            desktopMs.push_back(desktop);
        }
        loads.push_back(LoadAverage());
        std::fprintf(stderr, ".");
    }
    std::fprintf(stderr, "\n");
    if (clientRuns.empty() || bareRuns.empty() || initMs.empty()) {
        std::fputs("startup bench: not enough successful runs\n", stderr);
        return 1;
    }

    std::printf(
        "machine load (1-min /proc/loadavg) during the runs: start %.2f, median %.2f, "
        "min %.2f, max %.2f, end %.2f\n",
        loads.front(), Median(loads), *std::min_element(loads.begin(), loads.end()),
        *std::max_element(loads.begin(), loads.end()), loads.back());
    std::printf("client (quentessal), ms from process start (%zu runs):\n", clientRuns.size());
    PrintRow("first window mapped", Column(clientRuns, &ViewRun::firstMapMs), "ms");
    PrintRow("login window mapped", Column(clientRuns, &ViewRun::loginMapMs), "ms");
    PrintRow("pair mapped", Column(clientRuns, &ViewRun::allMapMs), "ms");
    PrintRow("page committed", Column(clientRuns, &ViewRun::commitMs), "ms");
    PrintRow("page finished", Column(clientRuns, &ViewRun::finishMs), "ms");
    PrintRow("committed, pair on screen", Column(clientRuns, &ViewRun::readyMs), "ms");
    PrintRow("PSS, client process", Column(clientRuns, &ViewRun::pssMainMb), "MB");
    PrintRow("PSS, with its web processes", Column(clientRuns, &ViewRun::pssTotalMb), "MB");
    PrintRow("processes", Column(clientRuns, &ViewRun::processes), "");
    PrintTraceMedians(clientRuns);
    std::printf("bare GTK + WebKitWebView, ms from process start (%zu runs):\n", bareRuns.size());
    PrintRow("window mapped", Column(bareRuns, &ViewRun::loginMapMs), "ms");
    PrintRow("page committed", Column(bareRuns, &ViewRun::commitMs), "ms");
    PrintRow("page finished", Column(bareRuns, &ViewRun::finishMs), "ms");
    PrintRow("PSS, bare process", Column(bareRuns, &ViewRun::pssMainMb), "MB");
    PrintRow("PSS, with its web processes", Column(bareRuns, &ViewRun::pssTotalMb), "MB");
    PrintRow("processes", Column(bareRuns, &ViewRun::processes), "");
    PrintTraceMedians(bareRuns);
    std::printf("whole processes, ms (%zu runs):\n", initMs.size());
    PrintRow("quentessal /setupsucc", setupMs, "ms");
    PrintRow("quentessal /ShowDeskTop", desktopMs, "ms");
    PrintRow("WebKit2GTK linked, gtk_init_check", initMs, "ms");

    const double bareCommit = Median(Column(bareRuns, &ViewRun::commitMs));
    std::printf("goals:\n");
    PrintGoal("P1 committed with the pair on screen / bare commit",
              Median(Column(clientRuns, &ViewRun::readyMs)) / bareCommit, 1.00);
    PrintGoal("   (page committed alone / bare commit)",
              Median(Column(clientRuns, &ViewRun::commitMs)) / bareCommit, 1.00);
    PrintGoal("P2 PSS with web processes / bare",
              Median(Column(clientRuns, &ViewRun::pssTotalMb)) /
                  Median(Column(bareRuns, &ViewRun::pssTotalMb)),
              1.05);
    PrintGoal("/setupsucc / gtk_init_check process", Median(setupMs) / Median(initMs), 1.20);
    PrintGoal("/ShowDeskTop / gtk_init_check process", Median(desktopMs) / Median(initMs), 1.20);
    if (failures > 0)
        std::printf("%d runs failed and are left out (their folders stay in %s)\n", failures,
                    scratch.c_str());
    else if (std::system(("rm -rf '" + scratch + "'").c_str()) != 0)
        std::fprintf(stderr, "%s: cannot remove %s\n", "startup bench", scratch.c_str());
    return 0;
}
