// One normal run of the client per data folder, on Linux.
//
// Checklist:
//   the claim: flock(2) on the data folder itself, opened without following a link and
//   used only when it is a folder of this user, so every start on that folder meets the
//   same lock whatever its environment ($XDG_RUNTIME_DIR, $TMPDIR: an su or ssh shell beside
//   the desktop's client). The kernel drops the lock with its process, so a killed client
//   never blocks a start. A data folder that cannot be locked is said on the standard error
//   and the start runs.
//   the knock: the holder listens on the Unix stream socket "quentessal.sock" in the data
//   folder, named through /proc/self/fd/<the folder> so that it fits a socket address
//   however long the folder's path is; the new holder replaces a dead one's socket. Both
//   ends check the other's user (SO_PEERCRED). The request is the word "raise", optionally
//   a space and the second start's launch (its time and startup-notification id,
//   launch_identity.h), and a line end, answered "ok" and a line end; anything else closes
//   the connection. The holder reads requests without blocking, from the GLib main loop,
//   hands the launch to its sink and posts the message ForwardKnocksTo named, so the
//   window it brings forward may take the focus. The knock connects without blocking, so
//   a holder that never accepts costs a later start its deadline and no more.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/launch_identity.h"
#include "platform/single_instance.h"
#include "platform/window_system.h"

namespace gtkbackend {

class LinuxSingleInstance final : public platform::SingleInstance {
  public:
    // knockWait bounds how long a knock waits for the holder to take the request.
    explicit LinuxSingleInstance(platform::WindowSystem& windows,
                                 std::chrono::milliseconds knockWait = std::chrono::seconds(10));
    ~LinuxSingleInstance() override;
    LinuxSingleInstance(const LinuxSingleInstance&) = delete;
    LinuxSingleInstance& operator=(const LinuxSingleInstance&) = delete;

    bool Claim(const std::wstring& dataFolder) override;
    void ForwardKnocksTo(platform::Hwnd window, std::uint32_t message) override;
    platform::KnockAnswer KnockOnRunning(const std::wstring& windowClass,
                                         std::uint32_t message) override;

    // The knocking side: the launch a knock carries, asked for when knocking.
    void SetLaunchSource(std::function<LaunchIdentity()> source) {
        launchSource_ = std::move(source);
    }
    // The holder: what a knock's launch is handed to, before its message is posted.
    void SetLaunchSink(std::function<void(const LaunchIdentity&)> sink) {
        launchSink_ = std::move(sink);
    }

  private:
    struct Caller;
    static gboolean OnListenReady(gint fd, GIOCondition condition, gpointer self);
    static gboolean OnCallerReady(gint fd, GIOCondition condition, gpointer caller);
    static gboolean OnCallerTimeout(gpointer caller);
    // The data folder, opened and checked; false (said) when it is none of this user's.
    bool OpenFolder(const std::wstring& dataFolder);
    // The socket's address: the data folder's entry through this process's descriptor.
    std::string SocketPath() const;
    void Listen();
    void AcceptCaller();
    // Reads what the caller sent; answers whether the connection is done with.
    bool ReadRequest(Caller& caller);
    // A whole request line has come: answered and passed on when it is one.
    void TakeRequest(Caller& caller);
    void Drop(Caller* caller);

    platform::WindowSystem& windows_;
    std::chrono::milliseconds knockWait_;
    int folderFd_ = -1;
    bool locked_ = false;
    int listenFd_ = -1;
    guint listenWatch_ = 0;
    bool listening_ = false;
    platform::Hwnd window_ = nullptr;
    std::uint32_t message_ = 0;
    std::vector<std::unique_ptr<Caller>> callers_;
    std::function<LaunchIdentity()> launchSource_;
    std::function<void(const LaunchIdentity&)> launchSink_;
};

}  // namespace gtkbackend
