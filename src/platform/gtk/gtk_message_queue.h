// The application's message queue on GTK, and the UI thread's loop that takes from it.
//
// What it promises, as Windows' queue does:
// - messages come out in the order they went in; PostFront puts one before every other
//   (TranslateMessage's WM_CHAR, the quit a modal loop leaves for the main loop);
// - a mouse move that follows a mouse move of the same window (both aimed at a web view,
//   or both at the form) replaces it: one pending mouse move per window;
// - Post and PostQuit may be called from any thread and wake the loop where it waits;
// - the loop takes a queued message first, else handles pending GTK events (which may
//   queue input or invalidate windows), else asks for a paint, and waits in the GLib main
//   loop only when there is none of these, so a message posted from another thread at any
//   moment ends the wait;
// - the quit message ends Wait; a modal loop ends on it too and leaves it queued.
//
// Threads: Post and PostQuit from any thread; everything else on the UI thread.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/window_system.h"

namespace gtkbackend {

// Input held back from GTK until the message loop has offered its message to the filter,
// or the key character TranslateKeys needs for a key aimed at the form itself.
struct HeldInput {
    std::vector<GdkEvent*> events;  // owned copies; empty for input aimed at the form
    std::uint32_t typedChar = 0;
    HeldInput() = default;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;
    ~HeldInput();
};

struct QueuedMessage {
    platform::Message msg;
    std::shared_ptr<HeldInput> held;
};

class GtkMessageQueue {
  public:
    // Answers true with a paint message for a window with an invalid area, else false.
    using PaintSource = std::function<bool(platform::Message& out)>;

    // Any thread: queues the message and wakes the loop.
    void Post(QueuedMessage&& queued);
    // Any thread: queues WM_QUIT with exitCode and wakes the loop.
    void PostQuit(int exitCode);
    // The UI thread, from GTK's event handlers: they run inside the loop's own turn of the
    // main loop, which looks at the queue again afterwards, so nothing needs waking.
    void Queue(QueuedMessage&& queued);
    // The UI thread: the message comes out next, before everything queued.
    void PostFront(QueuedMessage&& queued);
    // The held input of the newest queued message for target whose held input pick
    // accepts, or null.
    std::shared_ptr<HeldInput> FindHeld(platform::Hwnd target,
                                        const std::function<bool(const HeldInput&)>& pick);

    // The loop of WaitMessage: the next message in out, true; false for the quit message
    // (in out). The message answered becomes the current one (HeldBehind).
    bool Wait(platform::Message& out, const PaintSource& paint);
    // A modal loop until finished() answers true: queued messages other than input go to
    // deliver, as do paints; GTK events are handled; input stays queued for the main loop.
    // False when the quit message arrived, which stays queued.
    bool RunModal(const std::function<bool()>& finished,
                  const std::function<void(const platform::Message&)>& deliver,
                  const PaintSource& paint);
    // What msg holds when msg is the message Wait answered last (Windows' current message)
    // and it holds anything; null otherwise.
    HeldInput* HeldBehind(const platform::Message& msg);

  private:
    bool Take(QueuedMessage& out, bool skipInput);
    // Whether Take would find a message. Checked last before the loop sleeps: a message
    // posted while g_main_context_pending ran had its wake-up taken by that call, and the
    // sleep would not end for it.
    bool HasQueued(bool skipInput);

    std::mutex mutex_;
    std::deque<QueuedMessage> queue_;
    // The message Wait answered last, with what it holds.
    platform::Message taken_{};
    std::shared_ptr<HeldInput> takenHeld_;
};

}  // namespace gtkbackend
