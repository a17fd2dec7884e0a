// Game-window benchmark of the real client: `quentessal` against the demo platform, beside a
// bare GTK + WebKit program (bare_second_window.cpp), in interleaved pairs with fresh data
// folders for every run. In each client run the player's click on the login page's enter
// button opens the game window, and the click on the game page's return link brings the
// login back (xdotool). It measures, from the client's trace (QUENTESSAL_TRACE) and the X
// maps of its windows:
//   - opening the game: from the login view's enter-game navigation ("enter-game") to the
//     game page committed with the game window on screen;
//   - total PSS of the client and its web processes with the game page loaded, kSettleMs
//     after it finished;
//   - returning to the login: from the game page's return navigation ("return-to-login")
//     to the login page committed with the login pair on screen.
// The bare program's runs give the references: an already running program that opens a
// second window with a web view on the game page (and, for the return, on the login page),
// from its reading of the request to the commit with the window on screen; and the PSS of
// a fresh bare program that shows the game page alone in a window of the game window's size.
//
// Run it on a private X server, from an optimised build with its own demo ports:
//   tests/e2e/lib/with_xvfb.sh -- build/bench/tests/bench/quentessal-game-window-bench [pairs]

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_goal.h"
#include "bench_run.h"

namespace {
using namespace bench;

constexpr double kStepTimeoutMs = 30000;
constexpr double kSettleMs = 6000;  // after a page finished, before PSS is read
constexpr double kClickRetryMs = 3000;
constexpr double kQuietMs = 500;  // after the login page finished, before the click

struct TraceLine {
    std::string name;
    long long ns = 0;
    std::string detail;
};

std::vector<TraceLine> ReadTraceLines(const std::string& path) {
    std::vector<TraceLine> lines;
    std::istringstream text(ReadFile(path));
    std::string line;
    while (std::getline(text, line)) {
        char name[64] = {};
        double ms = 0;
        long long ns = 0;
        int consumed = 0;
        if (std::sscanf(line.c_str(), "quentessal-trace %63s %lf %lld%n", name, &ms, &ns,
                        &consumed) < 3)
            continue;
        std::string detail = line.substr(static_cast<std::size_t>(consumed));
        if (!detail.empty() && detail[0] == ' ')
            detail.erase(0, 1);
        lines.push_back(TraceLine{name, ns, detail});
    }
    return lines;
}

// The time of the first milestone name at or after ns whose detail contains part; 0 if none.
long long FindTrace(const std::string& path, const char* name, long long ns,
                    const char* part = "") {
    for (const TraceLine& line : ReadTraceLines(path)) {
        if (line.ns >= ns && line.name == name && line.detail.find(part) != std::string::npos)
            return line.ns;
    }
    return 0;
}

// The time at which `count` windows of pid were mapped since the watcher's reset (the last
// of them), and the first such window; 0 while fewer are.
long long MappedAt(const MapWatcher& watcher, std::size_t count, Window* first = nullptr) {
    if (watcher.Mapped().size() < count)
        return 0;
    long long last = 0;
    for (const auto& [window, map] : watcher.Mapped()) {
        last = std::max(last, map.ns);
        if (first != nullptr)
            *first = window;
    }
    return last;
}

// Polls X and the process until done answers true; false on a timeout or an ended process.
bool WaitFor(MapWatcher& watcher, pid_t pid, const std::function<bool()>& done,
             std::string& failure, const char* what, double timeoutMs = kStepTimeoutMs) {
    const long long start = MonotonicNs();
    for (;;) {
        watcher.Poll(pid, 20);
        if (done())
            return true;
        if (!Running(pid)) {
            failure = std::string("ended while waiting for ") + what;
            return false;
        }
        if (MsSince(start, MonotonicNs()) > timeoutMs) {
            failure = std::string("timed out waiting for ") + what;
            return false;
        }
    }
}

void Pause(MapWatcher& watcher, pid_t pid, double ms) {
    const long long start = MonotonicNs();
    while (MsSince(start, MonotonicNs()) < ms)
        watcher.Poll(pid, 20);
}

// The player's click at (x, y), by xdotool, which runs on while the caller goes on reading
// X events: a map that happens meanwhile is seen when it happens, not when xdotool is done.
void Click(int x, int y) {
    static pid_t last = -1;
    if (last > 0)
        waitpid(last, nullptr, 0);  // the previous click is over
    const std::vector<std::string> args{"/usr/bin/xdotool", "mousemove", std::to_string(x),
                                        std::to_string(y),  "click",     "1"};
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&last, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        last = -1;
        std::fputs("game window bench: cannot run xdotool\n", stderr);
    }
}

struct Tree {
    double pssMb = 0;
    double processes = 0;
};

Tree MeasureTree(pid_t root) {
    Tree tree;
    for (pid_t pid : ProcessTree(root)) {
        tree.pssMb += PssMb(pid);
        tree.processes += 1;
    }
    return tree;
}

struct ClientRun {
    bool ok = false;
    double openMs = 0;
    double openCommitMs = 0;
    double openMapMs = 0;
    double returnMs = 0;
    double returnCommitMs = 0;
    double returnMapMs = 0;
    double pssMb = 0;
    double processes = 0;
    std::string failure;
};

// Clicks at (x, y) until the trace shows milestone after `after`; its time, or 0.
long long ClickUntil(MapWatcher& watcher, pid_t pid, const std::string& trace, int x, int y,
                     const char* milestone, long long after, std::string& failure) {
    long long at = 0;
    for (int attempt = 0; attempt < 4 && at == 0; ++attempt) {
        Click(x, y);
        WaitFor(
            watcher, pid, [&] { return (at = FindTrace(trace, milestone, after)) != 0; }, failure,
            milestone, kClickRetryMs);
    }
    if (at == 0)
        failure = std::string("no ") + milestone + " after the clicks";
    return at;
}

ClientRun RunClient(MapWatcher& watcher, const std::string& client, const RunFolder& run) {
    ClientRun result;
    watcher.Reset();
    const Spawned spawned = Spawn({client}, run);
    const pid_t pid = spawned.pid;
    std::string& failure = result.failure;
    auto done = [&](bool ok) {
        Stop(spawned);
        result.ok = ok;
        return result;
    };
    if (pid <= 0) {
        failure = "cannot start " + client;
        return result;
    }
    // The login pair on screen with its page loaded.
    if (!WaitFor(
            watcher, pid,
            [&] { return MappedAt(watcher, 2) != 0 && FindTrace(run.trace, "finished", 0) != 0; },
            failure, "the login screen"))
        return done(false);
    Pause(watcher, pid, kQuietMs);
    watcher.ReadOwners();
    Window login = 0;
    for (const auto& [window, map] : watcher.Mapped()) {
        if (map.transient)
            login = window;
    }
    int x = 0;
    int y = 0;
    if (login == 0 || !watcher.RootOrigin(login, x, y)) {
        failure = "no login window";
        return done(false);
    }

    // The page's enter button: the page frame is at (390, 237) of the login window.
    watcher.Reset();
    const long long enter =
        ClickUntil(watcher, pid, run.trace, x + 390 + 337, y + 237 + 315, "enter-game", 0, failure);
    if (enter == 0)
        return done(false);
    long long gameCommit = 0;
    long long gameMap = 0;
    Window game = 0;
    if (!WaitFor(
            watcher, pid,
            [&] {
                gameCommit = FindTrace(run.trace, "committed", enter, "game.html");
                gameMap = MappedAt(watcher, 1, &game);
                return gameCommit != 0 && gameMap != 0;
            },
            failure, "the game window"))
        return done(false);
    result.openMs = MsSince(enter, std::max(gameCommit, gameMap));
    result.openCommitMs = MsSince(enter, gameCommit);
    result.openMapMs = MsSince(enter, gameMap);
    if (!WaitFor(
            watcher, pid, [&] { return FindTrace(run.trace, "finished", enter, "game.html") != 0; },
            failure, "the game page's end"))
        return done(false);
    Pause(watcher, pid, kSettleMs);
    const Tree tree = MeasureTree(pid);
    result.pssMb = tree.pssMb;
    result.processes = tree.processes;

    // The game page's return link, under the bar below the 27-pixel title bar.
    if (!watcher.RootOrigin(game, x, y)) {
        failure = "the game window went away";
        return done(false);
    }
    watcher.Reset();
    const long long back =
        ClickUntil(watcher, pid, run.trace, x + 64, y + 27 + 20, "return-to-login", enter, failure);
    if (back == 0)
        return done(false);
    long long loginCommit = 0;
    long long pairMap = 0;
    if (!WaitFor(
            watcher, pid,
            [&] {
                loginCommit = FindTrace(run.trace, "committed", back, "index.html");
                pairMap = MappedAt(watcher, 2);
                return loginCommit != 0 && pairMap != 0;
            },
            failure, "the login pair again"))
        return done(false);
    result.returnMs = MsSince(back, std::max(loginCommit, pairMap));
    result.returnCommitMs = MsSince(back, loginCommit);
    result.returnMapMs = MsSince(back, pairMap);
    return done(true);
}

struct BareRun {
    bool ok = false;
    double openGameMs = 0;   // a second window on the game page
    double openLoginMs = 0;  // a second window on the login page
    double loginCommitMs = 0;
    double loginMapMs = 0;
    std::string failure;
};

struct Opened {
    double ms = -1;  // committed with the window on screen; negative when it failed
    double commitMs = 0;
    double mapMs = 0;
};

// Asks the running bare program for a second window on url; ms from its reading of the
// request to the commit and to the window's map.
Opened OpenSecond(MapWatcher& watcher, pid_t pid, int in, const RunFolder& run, int width,
                  int height, const std::string& url, std::string& failure) {
    Opened opened;
    watcher.Reset();
    const long long asked = MonotonicNs();
    const std::string command =
        "open " + std::to_string(width) + " " + std::to_string(height) + " " + url + "\n";
    if (write(in, command.data(), command.size()) != static_cast<ssize_t>(command.size())) {
        failure = "cannot write to the bare program";
        return opened;
    }
    long long requested = 0;
    long long commit = 0;
    long long map = 0;
    if (!WaitFor(
            watcher, pid,
            [&] {
                requested = FindTrace(run.trace, "open-requested", asked);
                commit =
                    requested != 0 ? FindTrace(run.trace, "committed", requested, url.c_str()) : 0;
                map = MappedAt(watcher, 1);
                return commit != 0 && map != 0;
            },
            failure, "the second window"))
        return opened;
    if (!WaitFor(
            watcher, pid,
            [&] { return FindTrace(run.trace, "finished", requested, url.c_str()) != 0; }, failure,
            "the second page's end"))
        return opened;
    opened.ms = MsSince(requested, std::max(commit, map));
    opened.commitMs = MsSince(requested, commit);
    opened.mapMs = MsSince(requested, map);
    return opened;
}

BareRun RunBareSecondWindows(MapWatcher& watcher, const std::string& bare, const RunFolder& run,
                             const std::string& loginUrl, const std::string& gameUrl) {
    BareRun result;
    int pipeFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0) {
        result.failure = "no pipe";
        return result;
    }
    watcher.Reset();
    const Spawned spawned = Spawn({bare, loginUrl}, run, pipeFds[0]);
    close(pipeFds[0]);
    const int in = pipeFds[1];
    const pid_t pid = spawned.pid;
    std::string& failure = result.failure;
    bool ok =
        pid > 0 &&
        WaitFor(
            watcher, pid,
            [&] { return MappedAt(watcher, 1) != 0 && FindTrace(run.trace, "finished", 0) != 0; },
            failure, "the first window");
    if (ok) {
        Pause(watcher, pid, kQuietMs);
        result.openGameMs = OpenSecond(watcher, pid, in, run, watcher.ScreenWidth(),
                                       watcher.ScreenHeight(), gameUrl, failure)
                                .ms;
        ok = result.openGameMs >= 0;
    }
    if (ok) {
        const char close[] = "close\n";
        ok = write(in, close, sizeof close - 1) == static_cast<ssize_t>(sizeof close - 1);
        Pause(watcher, pid, kQuietMs);
    }
    if (ok) {
        const Opened login = OpenSecond(watcher, pid, in, run, 674, 439, loginUrl, failure);
        result.openLoginMs = login.ms;
        result.loginCommitMs = login.commitMs;
        result.loginMapMs = login.mapMs;
        ok = login.ms >= 0;
    }
    close(in);
    Stop(spawned);
    result.ok = ok;
    return result;
}

// A fresh bare program with the game page alone, in a window of the game window's size:
// its total PSS kSettleMs after the page finished, or a negative value.
Tree RunBareGamePage(MapWatcher& watcher, const std::string& bare, const RunFolder& run,
                     const std::string& gameUrl, std::string& failure) {
    watcher.Reset();
    const Spawned spawned = Spawn({bare, gameUrl, std::to_string(watcher.ScreenWidth()),
                                   std::to_string(watcher.ScreenHeight())},
                                  run);
    Tree tree{-1, 0};
    if (spawned.pid > 0 &&
        WaitFor(
            watcher, spawned.pid,
            [&] { return MappedAt(watcher, 1) != 0 && FindTrace(run.trace, "finished", 0) != 0; },
            failure, "the game page")) {
        Pause(watcher, spawned.pid, kSettleMs);
        tree = MeasureTree(spawned.pid);
    }
    Stop(spawned);
    return tree;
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
            PrepareBench("game-window", argc, argv, hosts, pairs, watcher, scratch, demo))
        return failed;
    const std::string client = QUENTESSAL_BENCH_CLIENT;
    const std::string bare = QUENTESSAL_BENCH_BARE_SECOND;
    const std::string web = std::string("http://") + QUENTESSAL_BENCH_WEB_HOST;
    // The client's start page with a start query of the client's length, and the game page
    // that its enter button opens (no user name typed).
    const std::string loginUrl = web +
                                 "/vlmr/wd/index.html?referer=Zazodovir&frm=vlmr&version=3000"
                                 "&installtime=20260101&runcount=1&curtime=20260101120000"
                                 "&showlogintype=3&regtimes=1";
    const std::string gameUrl = web + "/vlmr/wd/game.html?wd_username=&wd_server=1&wd_entergame=1";

    std::vector<ClientRun> clientRuns;
    std::vector<BareRun> bareRuns;
    std::vector<double> barePss;
    std::vector<double> bareProcesses;
    std::vector<double> loads{LoadAverage()};
    int failures = 0;
    auto note = [&failures](const char* what, const std::string& why) {
        std::fprintf(stderr, "game window bench: %s run failed: %s\n", what, why.c_str());
        ++failures;
    };
    std::printf("game window bench: %d interleaved pairs (plus one warm-up), scratch %s\n", pairs,
                scratch.c_str());
    for (int i = -1; i < pairs; ++i) {
        const std::string tag = "run" + std::to_string(i + 1);
        auto runClient = [&] {
            ClientRun r = RunClient(watcher, client, MakeRunFolder(scratch, tag + "-client"));
            if (!r.ok)
                note("client", r.failure);
            else if (i >= 0)
                clientRuns.push_back(r);
        };
        auto runBare = [&] {
            BareRun r = RunBareSecondWindows(watcher, bare, MakeRunFolder(scratch, tag + "-bare"),
                                             loginUrl, gameUrl);
            if (!r.ok)
                note("bare second window", r.failure);
            else if (i >= 0)
                bareRuns.push_back(r);
            std::string failure;
            const Tree tree = RunBareGamePage(
                watcher, bare, MakeRunFolder(scratch, tag + "-bare-game"), gameUrl, failure);
            if (tree.pssMb < 0) {
                note("bare game page", failure);
            } else if (i >= 0) {
                barePss.push_back(tree.pssMb);
                bareProcesses.push_back(tree.processes);
            }
        };
        // Alternate which goes first, so that a drift of the machine's load favours neither.
        if (i % 2 == 0) {
            runClient();
            runBare();
        } else {
            runBare();
            runClient();
        }
        loads.push_back(LoadAverage());
        std::fprintf(stderr, ".");
    }
    std::fprintf(stderr, "\n");
    if (clientRuns.empty() || bareRuns.empty() || barePss.empty()) {
        std::fputs("game window bench: not enough successful runs\n", stderr);
        return 1;
    }
    auto column = [](const auto& runs, auto field) {
        std::vector<double> values;
        for (const auto& run : runs)
            values.push_back(run.*field);
        return values;
    };
    std::printf(
        "machine load (1-min /proc/loadavg) during the runs: start %.2f, median %.2f, "
        "min %.2f, max %.2f, end %.2f\n",
        loads.front(), Median(loads), *std::min_element(loads.begin(), loads.end()),
        *std::max_element(loads.begin(), loads.end()), loads.back());
    std::printf("client (quentessal), %zu runs:\n", clientRuns.size());
    PrintRow("open: enter-game to commit + window", column(clientRuns, &ClientRun::openMs), "ms");
    PrintRow("   (committed)", column(clientRuns, &ClientRun::openCommitMs), "ms");
    PrintRow("   (window mapped)", column(clientRuns, &ClientRun::openMapMs), "ms");
    PrintRow("return: to commit + pair on screen", column(clientRuns, &ClientRun::returnMs), "ms");
    PrintRow("   (committed)", column(clientRuns, &ClientRun::returnCommitMs), "ms");
    PrintRow("   (pair mapped)", column(clientRuns, &ClientRun::returnMapMs), "ms");
    PrintRow("PSS with the game page, all", column(clientRuns, &ClientRun::pssMb), "MB");
    PrintRow("processes", column(clientRuns, &ClientRun::processes), "");
    std::printf("bare GTK + WebKitWebView, %zu runs:\n", bareRuns.size());
    PrintRow("second window, game page", column(bareRuns, &BareRun::openGameMs), "ms");
    PrintRow("second window, login page", column(bareRuns, &BareRun::openLoginMs), "ms");
    PrintRow("   (committed)", column(bareRuns, &BareRun::loginCommitMs), "ms");
    PrintRow("   (window mapped)", column(bareRuns, &BareRun::loginMapMs), "ms");
    PrintRow("PSS with the game page, all", barePss, "MB");
    PrintRow("processes", bareProcesses, "");

    std::printf("goals:\n");
    PrintGoal("G1 PSS with the game page / bare",
              Median(column(clientRuns, &ClientRun::pssMb)) / Median(barePss), "<=", 1.10, "x");
    PrintGoal("G2 open the game / bare second window",
              Median(column(clientRuns, &ClientRun::openMs)) /
                  Median(column(bareRuns, &BareRun::openGameMs)),
              "<=", 1.05, "x");
    PrintGoal("G3 return to the login / bare second window",
              Median(column(clientRuns, &ClientRun::returnMs)) /
                  Median(column(bareRuns, &BareRun::openLoginMs)),
              "<=", 1.05, "x");
    if (failures > 0)
        std::printf("%d runs failed and are left out (their folders stay in %s)\n", failures,
                    scratch.c_str());
    else if (std::system(("rm -rf '" + scratch + "'").c_str()) != 0)
        std::fprintf(stderr, "%s: cannot remove %s\n", "game window bench", scratch.c_str());
    return 0;
}
