#include "platform/gtk/linux_single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/gtk/gtk_text.h"

namespace gtkbackend {
namespace {

constexpr char kSocketName[] = "quentessal.sock";
// "raise", then optionally a space and the second start's launch (launch_identity.h).
constexpr char kRequest[] = "raise";
constexpr char kAnswer[] = "ok\n";
// A caller has this long to send its request, and at most this many are read at once: a
// stray connection can neither hold the UI thread nor pile up.
constexpr guint kCallerSeconds = 5;
constexpr std::size_t kMaxCallers = 8;
constexpr std::size_t kMaxLine = 32 + kMaxStartupId;
constexpr std::chrono::milliseconds kRetryPause{50};

// Why this start runs without the guard, or what it lacks: said once on the standard error.
void Say(const char* text) {
    std::fprintf(stderr, "quentessal: %s\n", text);
}

bool PeerIsUser(int fd, uid_t uid) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == uid;
}

bool SocketAddress(const std::string& path, sockaddr_un& out) {
    out = sockaddr_un{};
    out.sun_family = AF_UNIX;
    // The terminating null must fit too: sun_path holds 108 bytes on Linux, so 107 characters is
    // the longest path accepted.
    if (path.size() >= sizeof out.sun_path)
        return false;
    std::memcpy(out.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// True when nobody holds the lock of the folder open as folderFd. The lock belongs to an
// open file, so the folder is opened anew for the test.
bool FolderLockIsFree(int folderFd) {
    const std::string self = "/proc/self/fd/" + std::to_string(folderFd);
    const int fd = open(self.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);  // releases the lock just taken
    return free;
}

enum class Exchange { Answered, Closed, TimedOut };

// Sends the request and waits until the deadline for the answer line.
Exchange Ask(int fd, const std::string& request, std::chrono::steady_clock::time_point deadline) {
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return Exchange::Closed;
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Exchange::TimedOut;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? Exchange::TimedOut : Exchange::Closed;
        char buffer[kMaxLine];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return Exchange::Closed;
        line.append(buffer, static_cast<std::size_t>(got));
        if (line.find('\n') != std::string::npos || line.size() >= kMaxLine)
            return line == kAnswer ? Exchange::Answered : Exchange::Closed;
    }
}

}  // namespace

// One accepted connection whose request is still being read. The GLib callbacks receive its raw
// address, so it must outlive both sources; an id of 0 means there is no source to remove.
struct LinuxSingleInstance::Caller {
    LinuxSingleInstance* owner = nullptr;
    int fd = -1;
    guint watch = 0;
    guint timeout = 0;
    std::string line;
};

LinuxSingleInstance::LinuxSingleInstance(platform::WindowSystem& windows,
                                         std::chrono::milliseconds knockWait)
    : windows_(windows), knockWait_(knockWait) {}

LinuxSingleInstance::~LinuxSingleInstance() {
    while (!callers_.empty())
        Drop(callers_.back().get());
    if (listenWatch_ != 0)
        g_source_remove(listenWatch_);
    if (listenFd_ >= 0) {
        // Still under the lock, so the name is ours to remove.
        unlinkat(folderFd_, kSocketName, 0);
        close(listenFd_);
    }
    if (folderFd_ >= 0)
        close(folderFd_);
}

bool LinuxSingleInstance::OpenFolder(const std::wstring& dataFolder) {
    std::string path = ToUtf8(dataFolder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || path.front() != '/') {
        Say("no data folder: this start runs without the one-run guard");
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_uid != geteuid()) {
        if (fd >= 0)
            close(fd);
        Say("the data folder is not this user's own: this start runs without the one-run guard");
        return false;
    }
    folderFd_ = fd;
    return true;
}

std::string LinuxSingleInstance::SocketPath() const {
    return "/proc/self/fd/" + std::to_string(folderFd_) + "/" + kSocketName;
}

bool LinuxSingleInstance::Claim(const std::wstring& dataFolder) {
    if (locked_)
        return true;
    if (folderFd_ < 0 && !OpenFolder(dataFolder))
        return true;
    if (flock(folderFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return false;
        Say("the data folder cannot be locked: this start runs without the one-run guard");
        return true;
    }
    locked_ = true;
    Listen();
    return true;
}

void LinuxSingleInstance::Listen() {
    sockaddr_un address;
    if (!SocketAddress(SocketPath(), address))
        return;
    // A socket left by a killed holder: the lock says nobody listens on it any more.
    unlinkat(folderFd_, kSocketName, 0);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, static_cast<int>(kMaxCallers)) != 0) {
        close(fd);
        Say("no socket in the data folder: a later start cannot bring this client forward");
        return;
    }
    listenFd_ = fd;
}

// Needs an earlier successful Listen through Claim, otherwise no watch is made. Connections
// arriving between the two calls wait in the socket's backlog. A repeated call only changes the
// target window and message.
void LinuxSingleInstance::ForwardKnocksTo(platform::Hwnd window, std::uint32_t message) {
    window_ = window;
    message_ = message;
    if (listenFd_ >= 0 && listenWatch_ == 0)
        listenWatch_ = g_unix_fd_add(listenFd_, G_IO_IN, OnListenReady, this);
}

gboolean LinuxSingleInstance::OnListenReady(gint, GIOCondition, gpointer self) {
    static_cast<LinuxSingleInstance*>(self)->AcceptCaller();
    return G_SOURCE_CONTINUE;
}

void LinuxSingleInstance::AcceptCaller() {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    if (!PeerIsUser(fd, geteuid()) || callers_.size() >= kMaxCallers) {
        close(fd);
        return;
    }
    auto caller = std::make_unique<Caller>();
    caller->owner = this;
    caller->fd = fd;
    // The address stays valid while callers_ grows, since the vector moves the owning pointers and
    // not the Caller objects.
    Caller* raw = caller.get();
    callers_.push_back(std::move(caller));
    // Usually the request is there already; otherwise it is read when it comes.
    if (ReadRequest(*raw)) {
        Drop(raw);
        return;
    }
    raw->watch = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                               OnCallerReady, raw);
    raw->timeout = g_timeout_add_seconds(kCallerSeconds, OnCallerTimeout, raw);
}

bool LinuxSingleInstance::ReadRequest(Caller& caller) {
    for (;;) {
        char buffer[kMaxLine];
        const ssize_t got = recv(caller.fd, buffer, kMaxLine - caller.line.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        if (got <= 0)
            return true;
        caller.line.append(buffer, static_cast<std::size_t>(got));
        // Anything but the request word, then a line end or a space, is refused at once.
        const std::size_t word = sizeof kRequest - 1;
        const std::size_t known = std::min(caller.line.size(), word + 1);
        const std::string start = std::string(kRequest) + ' ';
        if (caller.line.compare(0, known, start, 0, known) != 0 &&
            caller.line.compare(0, known, std::string(kRequest) + '\n', 0, known) != 0)
            return true;
        if (caller.line.find('\n') == std::string::npos && caller.line.size() < kMaxLine)
            continue;
        TakeRequest(caller);
        return true;
    }
}

void LinuxSingleInstance::TakeRequest(Caller& caller) {
    const std::string& line = caller.line;
    const std::size_t word = sizeof kRequest - 1;
    if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1)
        return;
    std::optional<LaunchIdentity> launch;
    if (line.size() > word + 1) {
        launch = ParseLaunchText(line.substr(word + 1, line.size() - word - 2));
        if (!launch)
            return;
    }
    send(caller.fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (launch && launchSink_)
        launchSink_(*launch);
    windows_.PostToWindow(window_, message_, 0, 0);
}

gboolean LinuxSingleInstance::OnCallerReady(gint, GIOCondition, gpointer data) {
    Caller* caller = static_cast<Caller*>(data);
    // The watch id is cleared before Drop so that Drop leaves the source being dispatched to GLib;
    // the timeout is still cancelled there. The Caller no longer exists after Drop.
    if (caller->owner->ReadRequest(*caller)) {
        caller->watch = 0;  // removed by returning G_SOURCE_REMOVE
        caller->owner->Drop(caller);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

gboolean LinuxSingleInstance::OnCallerTimeout(gpointer data) {
    Caller* caller = static_cast<Caller*>(data);
    caller->timeout = 0;  // removed by returning G_SOURCE_REMOVE
    caller->owner->Drop(caller);
    return G_SOURCE_REMOVE;
}

// Both sources go before the descriptor is closed and the Caller destroyed, so no callback can run
// with a dead pointer. The erase frees the Caller, and the argument must not be used afterwards.
void LinuxSingleInstance::Drop(Caller* caller) {
    if (caller->watch != 0)
        g_source_remove(caller->watch);
    if (caller->timeout != 0)
        g_source_remove(caller->timeout);
    close(caller->fd);
    callers_.erase(std::find_if(callers_.begin(), callers_.end(),
                                [caller](const auto& c) { return c.get() == caller; }));
}

platform::KnockAnswer LinuxSingleInstance::KnockOnRunning(const std::wstring&, std::uint32_t) {
    if (folderFd_ < 0)
        return platform::KnockAnswer::Gone;
    sockaddr_un address;
    if (!SocketAddress(SocketPath(), address))
        return platform::KnockAnswer::Gone;
    const uid_t uid = geteuid();
    std::string request = kRequest;
    if (launchSource_)
        request += " " + LaunchText(launchSource_());
    request += '\n';
    const auto deadline = std::chrono::steady_clock::now() + knockWait_;
    for (;;) {
        // Without blocking: a holder that listens but never accepts would otherwise hold
        // the connect once its queue is full, past any deadline.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return platform::KnockAnswer::NoAnswer;
        Exchange result = Exchange::Closed;
        bool busy = false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // Only a process of this user may be told anything.
            if (!PeerIsUser(fd, uid)) {
                close(fd);
                return platform::KnockAnswer::NoAnswer;
            }
            result = Ask(fd, request, deadline);
        } else {
            busy = errno == EAGAIN || errno == EWOULDBLOCK;  // its queue is full
        }
        close(fd);
        if (result == Exchange::Answered)
            return platform::KnockAnswer::Answered;
        if (result == Exchange::TimedOut)
            return platform::KnockAnswer::NoAnswer;
        // No listener yet (the holder is starting), it closed on us (it is ending), or it
        // does not take its callers.
        if (!busy && FolderLockIsFree(folderFd_))
            return platform::KnockAnswer::Gone;
        if (std::chrono::steady_clock::now() >= deadline)
            return platform::KnockAnswer::NoAnswer;
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace gtkbackend
