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
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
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

constexpr double kRunTimeoutMs = 30000;
constexpr double kPssDelayMs = 1000;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double MsSince(long long startNs, long long ns) {
    return static_cast<double>(ns - startNs) / 1e6;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double LoadAverage() {
    double one = -1;
    std::sscanf(ReadFile("/proc/loadavg").c_str(), "%lf", &one);
    return one;
}

// "localhost:48101" -> 48101; 0 when the host names no port on this machine.
int PortOf(const std::string& host) {
    const std::size_t colon = host.rfind(':');
    if (colon == std::string::npos || host.compare(0, colon, "localhost") != 0)
        return 0;
    return std::atoi(host.c_str() + colon + 1);
}

// ---- X: the map of a process's top-level windows ------------------------------------------

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;  // a window may be gone before its properties are read
}

struct MappedWindow {
    long long ns = 0;
    bool transient = false;  // owned by another window (the client's login window)
};

class MapWatcher {
  public:
    bool Open() {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr)
            return false;
        XSetErrorHandler(IgnoreXError);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        XSync(display_, False);
        return true;
    }
    ~MapWatcher() {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    // Forgets the windows seen so far.
    void Reset() {
        Drain();
        mapped_.clear();
    }
    // Waits at most timeoutMs for X events and records the maps of pid's windows.
    void Poll(pid_t pid, int timeoutMs) {
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        if (XPending(display_) == 0)
            poll(&fd, 1, timeoutMs);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != MapNotify)
                continue;
            const long long now = MonotonicNs();
            const Window window = event.xmap.window;
            if (PidOf(window) != pid || mapped_.count(window) != 0)
                continue;
            mapped_[window] = MappedWindow{now, false};
        }
    }
    // Reads which windows are owned now: GTK sets the hint only once the owner is realized
    // too, which may be after the owned window's map.
    void ReadOwners() {
        for (auto& [window, map] : mapped_) {
            Window owner = 0;
            map.transient = XGetTransientForHint(display_, window, &owner) != 0;
        }
    }
    const std::map<Window, MappedWindow>& Mapped() const { return mapped_; }

  private:
    void Drain() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }
    long PidOf(Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr && format == 32 && count == 1) {
            pid = *reinterpret_cast<long*>(data);
        }
        if (data != nullptr)
            XFree(data);
        return pid;
    }

    Display* display_ = nullptr;
    Atom pidAtom_ = 0;
    std::map<Window, MappedWindow> mapped_;
};

// ---- processes -----------------------------------------------------------------------------

// The processes whose parent chain leads to root, root included.
std::vector<pid_t> ProcessTree(pid_t root) {
    std::map<pid_t, pid_t> parentOf;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0)
                continue;
            const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
            const std::size_t close = stat.rfind(')');
            if (close == std::string::npos)
                continue;
            char state = 0;
            int parent = 0;
            if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2)
                parentOf[pid] = parent;
        }
        closedir(proc);
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& [pid, parent] : parentOf) {
            if (parent == tree[i])
                tree.push_back(pid);
        }
    }
    return tree;
}

// Pss of one process in MB, from smaps_rollup; 0 when it is gone.
double PssMb(pid_t pid) {
    const std::string rollup = ReadFile("/proc/" + std::to_string(pid) + "/smaps_rollup");
    const std::size_t at = rollup.find("\nPss:");
    if (at == std::string::npos)
        return 0;
    return std::atof(rollup.c_str() + at + 5) / 1024.0;
}

struct Spawned {
    pid_t pid = -1;
    long long startNs = 0;
};

// A fresh folder for one run, with the environment that points the program at it.
struct RunFolder {
    std::string root;
    std::vector<std::string> env;
    std::string trace;
};

RunFolder MakeRunFolder(const std::string& scratch, const std::string& name) {
    RunFolder run;
    run.root = scratch + "/" + name;
    const std::string home = run.root + "/home";
    for (const std::string& dir :
         {run.root, home, home + "/.local", home + "/.local/share", home + "/.config",
          home + "/.cache", run.root + "/runtime", run.root + "/tmp"}) {
        mkdir(dir.c_str(), 0700);
    }
    run.trace = run.root + "/trace";
    const std::set<std::string> replaced{
        "HOME",   "XDG_DATA_HOME",   "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
        "TMPDIR", "QUENTESSAL_TRACE"};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (replaced.count(entry.substr(0, entry.find('='))) == 0)
            run.env.push_back(entry);
    }
    run.env.push_back("HOME=" + home);
    run.env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    run.env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    run.env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    run.env.push_back("XDG_RUNTIME_DIR=" + run.root + "/runtime");
    run.env.push_back("TMPDIR=" + run.root + "/tmp");
    run.env.push_back("QUENTESSAL_TRACE=" + run.trace);
    run.env.push_back("GDK_BACKEND=x11");
    return run;
}

Spawned Spawn(const std::vector<std::string>& args, const RunFolder& run) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : run.env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = run.root + "/output";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Its own process group, so that the WebKit processes it starts end with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    Spawned spawned;
    spawned.startNs = MonotonicNs();
    if (posix_spawn(&spawned.pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        spawned.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return spawned;
}

// Whether pid is a process that has not ended (a zombie has).
bool Running(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Reaps every ended child; the bench is the subreaper of the WebKit processes its
// programs leave behind (main), so none stays a zombie.
void ReapChildren() {
    int status = 0;
    while (waitpid(-1, &status, WNOHANG) > 0) {
    }
}

// Ends the program and everything it started (its process tree); answers once they are gone.
void Stop(const Spawned& spawned) {
    if (spawned.pid <= 0)
        return;
    const std::vector<pid_t> tree = ProcessTree(spawned.pid);
    kill(-spawned.pid, SIGTERM);
    for (pid_t pid : tree)
        kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        ReapChildren();
        if (std::none_of(tree.begin(), tree.end(), Running))
            return;
        if (i == 300) {
            for (pid_t pid : tree)
                kill(pid, SIGKILL);
        }
        usleep(10000);
    }
}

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

// ---- the demo platform ---------------------------------------------------------------------

class DemoPlatform {
  public:
    bool Start(const std::string& program, const std::string& scratch) {
        const std::string ready = scratch + "/demo.ready";
        const RunFolder run = MakeRunFolder(scratch, "demo");
        const std::vector<std::string> args{program,
                                            "--web-port",
                                            std::to_string(PortOf(QUENTESSAL_BENCH_WEB_HOST)),
                                            "--download-port",
                                            std::to_string(PortOf(QUENTESSAL_BENCH_DOWNLOAD_HOST)),
                                            "--stats-port",
                                            std::to_string(PortOf(QUENTESSAL_BENCH_STATS_HOST)),
                                            "--ready-file",
                                            ready};
        spawned_ = Spawn(args, run);
        for (int i = 0; i < 200 && spawned_.pid > 0; ++i) {
            struct stat info {};
            if (stat(ready.c_str(), &info) == 0)
                return true;
            int status = 0;
            if (waitpid(spawned_.pid, &status, WNOHANG) == spawned_.pid)
                break;
            usleep(25000);
        }
        std::fprintf(stderr, "startup bench: the demo platform did not start:\n%s",
                     ReadFile(run.root + "/output").c_str());
        return false;
    }
    ~DemoPlatform() { Stop(spawned_); }

  private:
    Spawned spawned_;
};

// ---- figures -------------------------------------------------------------------------------

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRow(const char* name, const std::vector<double>& values, const char* unit) {
    std::printf("  %-34s median %8.1f %-3s [", name, Median(values), unit);
    for (std::size_t i = 0; i < values.size(); ++i)
        std::printf("%s%.0f", i == 0 ? "" : " ", values[i]);
    std::printf("]\n");
}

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
    // The WebKit processes outlive their program by a moment: they become ours to reap.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 11;
    if (pairs < 1) {
        std::fputs("usage: quentessal-startup-bench [pairs]\n", stderr);
        return 2;
    }
    if (PortOf(QUENTESSAL_BENCH_WEB_HOST) == 0 || PortOf(QUENTESSAL_BENCH_STATS_HOST) == 0 ||
        PortOf(QUENTESSAL_BENCH_DOWNLOAD_HOST) == 0) {
        std::fputs("startup bench: the client's hosts must be localhost:PORT\n", stderr);
        return 2;
    }
    MapWatcher watcher;
    if (!watcher.Open()) {
        std::fputs("startup bench: no X display (run it under tests/e2e/lib/with_xvfb.sh)\n",
                   stderr);
        return 1;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/quentessal-startup-bench.XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        std::perror("startup bench: mkdtemp");
        return 1;
    }
    const std::string scratch = made;

    DemoPlatform demo;
    if (!demo.Start(QUENTESSAL_BENCH_DEMO, scratch))
        return 1;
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
    else
        std::system(("rm -rf '" + scratch + "'").c_str());
    return 0;
}
