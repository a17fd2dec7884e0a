// What the benchmarks that drive whole programs share: the steady clock, processes in fresh
// data folders (HOME, XDG_*, TMPDIR, the trace file) with their process trees and PSS, the
// maps of their windows as X reports them, the demo platform on the build's ports, medians.
// Each benchmark that includes it is one program (header-only, one translation unit).
#pragma once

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
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline double MsSince(long long startNs, long long ns) {
    return static_cast<double>(ns - startNs) / 1e6;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline double LoadAverage() {
    double one = -1;
    std::sscanf(ReadFile("/proc/loadavg").c_str(), "%lf", &one);
    return one;
}

// "localhost:48101" -> 48101; 0 when the host names no port on this machine.
inline int PortOf(const std::string& host) {
    const std::size_t colon = host.rfind(':');
    if (colon == std::string::npos || host.compare(0, colon, "localhost") != 0)
        return 0;
    return std::atoi(host.c_str() + colon + 1);
}

// ---- X: the map of a process's top-level windows ------------------------------------------

inline int IgnoreXError(Display*, XErrorEvent*) {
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
    // The top-left corner of window's client area on the root window; false when it is gone.
    bool RootOrigin(Window window, int& x, int& y) {
        Window child = 0;
        return XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y,
                                     &child) != 0;
    }
    int ScreenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
    int ScreenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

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
inline std::vector<pid_t> ProcessTree(pid_t root) {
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
inline double PssMb(pid_t pid) {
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

inline RunFolder MakeRunFolder(const std::string& scratch, const std::string& name) {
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

// Starts args[0] in run's environment, its output into run's folder; stdinFd, when given,
// becomes its standard input.
inline Spawned Spawn(const std::vector<std::string>& args, const RunFolder& run, int stdinFd = -1) {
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
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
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
inline bool Running(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Reaps every ended child; the bench is the subreaper of the WebKit processes its
// programs leave behind (main), so none stays a zombie.
inline void ReapChildren() {
    int status = 0;
    while (waitpid(-1, &status, WNOHANG) > 0) {
    }
}

// Ends the program and everything it started (its process tree); answers once they are gone.
inline void Stop(const Spawned& spawned) {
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

// ---- the demo platform ---------------------------------------------------------------------

class DemoPlatform {
  public:
    // Starts the demo platform with its hosts on the given ports; answers once it serves.
    bool Start(const std::string& program, const std::string& scratch, int webPort,
               int downloadPort, int statsPort) {
        const std::string ready = scratch + "/demo.ready";
        const RunFolder run = MakeRunFolder(scratch, "demo");
        const std::vector<std::string> args{program,
                                            "--web-port",
                                            std::to_string(webPort),
                                            "--download-port",
                                            std::to_string(downloadPort),
                                            "--stats-port",
                                            std::to_string(statsPort),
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
        std::fprintf(stderr, "bench: the demo platform did not start:\n%s",
                     ReadFile(run.root + "/output").c_str());
        return false;
    }
    ~DemoPlatform() { Stop(spawned_); }

  private:
    Spawned spawned_;
};

// ---- the start every page benchmark makes ---------------------------------------------------

// The benchmark's hosts (the build's, "localhost:PORT") and its demo platform program.
struct BenchHosts {
    const char* web;
    const char* download;
    const char* stats;
    const char* demoProgram;
};

// Reads the pair count (default 11) from argv, opens the X display to watch, makes a scratch
// folder and starts the demo platform on the hosts' ports. Answers 0 when all is ready, or
// the exit code to end with after saying why.
inline int PrepareBench(const char* name, int argc, char** argv, const BenchHosts& hosts,
                        int& pairs, MapWatcher& watcher, std::string& scratch, DemoPlatform& demo) {
    // The WebKit processes outlive their program by a moment: they become ours to reap.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    pairs = argc > 1 ? std::atoi(argv[1]) : 11;
    if (pairs < 1) {
        std::fprintf(stderr, "usage: quentessal-%s-bench [pairs]\n", name);
        return 2;
    }
    if (PortOf(hosts.web) == 0 || PortOf(hosts.stats) == 0 || PortOf(hosts.download) == 0) {
        std::fprintf(stderr, "%s bench: the client's hosts must be localhost:PORT\n", name);
        return 2;
    }
    if (!watcher.Open()) {
        std::fprintf(stderr, "%s bench: no X display (run it under tests/e2e/lib/with_xvfb.sh)\n",
                     name);
        return 1;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/quentessal-" + name + "-bench.XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        std::fprintf(stderr, "%s bench: mkdtemp failed\n", name);
        return 1;
    }
    scratch = made;
    if (!demo.Start(hosts.demoProgram, scratch, PortOf(hosts.web), PortOf(hosts.download),
                    PortOf(hosts.stats)))
        return 1;
    return 0;
}

// ---- figures -------------------------------------------------------------------------------

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline void PrintRow(const char* name, const std::vector<double>& values, const char* unit) {
    std::printf("  %-34s median %8.1f %-3s [", name, Median(values), unit);
    for (std::size_t i = 0; i < values.size(); ++i)
        std::printf("%s%.0f", i == 0 ? "" : " ", values[i]);
    std::printf("]\n");
}

}  // namespace bench
