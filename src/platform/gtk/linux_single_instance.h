// One normal run of the client per user, on Linux.
//
// Checklist:
//   the claim: flock(2) on "quentessal.lock" in $XDG_RUNTIME_DIR when that is a folder of
//   this user with no access for others, else in "$TMPDIR/quentessal-<uid>" (default
//   /tmp), made with mode 0700 and used only when it is this user's own real folder with
//   no access for others; with neither, or a path too long for a socket, every start runs.
//   The kernel drops the lock with its process, so a killed client never blocks a start;
//   the new holder replaces the dead one's socket.
//   the knock: the holder listens on the Unix stream socket "quentessal.sock" beside the
//   lock. Both ends check the other's user (SO_PEERCRED). The request is the word
//   "raise", optionally a space and the second start's launch (its time and
//   startup-notification id, launch_identity.h), and a line end, answered "ok" and a line
//   end; anything else closes the connection. The holder reads requests without
//   blocking, from the GLib main loop, hands the launch to its sink and posts the message
//   ForwardKnocksTo named, so the window it brings forward may take the focus.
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

    bool Claim() override;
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

    // The folder that keeps the lock and the socket, as the checklist chooses it; empty
    // when there is none that is safe.
    static std::string PrivateFolder();

  private:
    struct Caller;
    static gboolean OnListenReady(gint fd, GIOCondition condition, gpointer self);
    static gboolean OnCallerReady(gint fd, GIOCondition condition, gpointer caller);
    static gboolean OnCallerTimeout(gpointer caller);
    void Listen(const std::string& path);
    void AcceptCaller();
    // Reads what the caller sent; answers whether the connection is done with.
    bool ReadRequest(Caller& caller);
    // A whole request line has come: answered and passed on when it is one.
    void TakeRequest(Caller& caller);
    void Drop(Caller* caller);

    platform::WindowSystem& windows_;
    std::chrono::milliseconds knockWait_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    guint listenWatch_ = 0;
    std::string socketPath_;
    platform::Hwnd window_ = nullptr;
    std::uint32_t message_ = 0;
    std::vector<std::unique_ptr<Caller>> callers_;
    std::function<LaunchIdentity()> launchSource_;
    std::function<void(const LaunchIdentity&)> launchSink_;
};

}  // namespace gtkbackend
