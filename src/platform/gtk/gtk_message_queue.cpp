#include "platform/gtk/gtk_message_queue.h"

#include <algorithm>

#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

bool SameMessage(const Message& a, const Message& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam;
}

bool IsInputMessage(std::uint32_t message) {
    return IsKeyMessage(message) || IsMouseMessage(message) || message == wm::MouseHover ||
           message == wm::MouseLeave;
}

}  // namespace

HeldInput::~HeldInput() {
    for (GdkEvent* e : events)
        gdk_event_free(e);
}

void GtkMessageQueue::Queue(QueuedMessage&& queued) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Windows keeps one pending mouse move per window: a newer one replaces it.
    if (queued.msg.message == wm::MouseMove && !queue_.empty()) {
        QueuedMessage& last = queue_.back();
        if (last.msg.message == wm::MouseMove && last.msg.hwnd == queued.msg.hwnd &&
            (last.held != nullptr && !last.held->events.empty()) ==
                (queued.held != nullptr && !queued.held->events.empty())) {
            last = std::move(queued);
            return;
        }
    }
    queue_.push_back(std::move(queued));
}

void GtkMessageQueue::Post(QueuedMessage&& queued) {
    Queue(std::move(queued));
    g_main_context_wakeup(nullptr);
}

void GtkMessageQueue::PostQuit(int exitCode) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(
            QueuedMessage{Message{nullptr, wm::Quit, static_cast<WParam>(exitCode), 0}, nullptr});
    }
    g_main_context_wakeup(nullptr);
}

void GtkMessageQueue::PostFront(QueuedMessage&& queued) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_front(std::move(queued));
}

std::shared_ptr<HeldInput> GtkMessageQueue::FindHeld(
    Hwnd target, const std::function<bool(const HeldInput&)>& pick) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
        if (it->msg.hwnd == target && it->held != nullptr && pick(*it->held))
            return it->held;
    }
    return nullptr;
}

bool GtkMessageQueue::Take(QueuedMessage& out, bool skipInput) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (skipInput && IsInputMessage(it->msg.message))
            continue;
        out = std::move(*it);
        queue_.erase(it);
        return true;
    }
    return false;
}

bool GtkMessageQueue::HasQueued(bool skipInput) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(queue_.begin(), queue_.end(), [skipInput](const QueuedMessage& q) {
        return !skipInput || !IsInputMessage(q.msg.message);
    });
}

bool GtkMessageQueue::Wait(Message& out, const PaintSource& paint) {
    takenHeld_.reset();
    taken_ = Message{};
    for (;;) {
        QueuedMessage queued;
        if (Take(queued, false)) {
            out = queued.msg;
            if (out.message == wm::Quit)
                return false;
            taken_ = out;
            takenHeld_ = std::move(queued.held);
            return true;
        }
        // Pending GTK events first: they may queue input or invalidate windows.
        if (g_main_context_pending(nullptr)) {
            g_main_context_iteration(nullptr, FALSE);
            continue;
        }
        if (paint(out)) {
            taken_ = out;
            return true;
        }
        if (HasQueued(false))
            continue;  // posted while g_main_context_pending took its wake-up
        g_main_context_iteration(nullptr, TRUE);
    }
}

bool GtkMessageQueue::RunModal(const std::function<bool()>& finished,
                               const std::function<void(const Message&)>& deliver,
                               const PaintSource& paint) {
    for (;;) {
        if (finished())
            return true;
        QueuedMessage queued;
        if (Take(queued, true)) {
            if (queued.msg.message == wm::Quit) {
                PostFront(std::move(queued));
                return false;
            }
            deliver(queued.msg);
            continue;
        }
        if (g_main_context_pending(nullptr)) {
            g_main_context_iteration(nullptr, FALSE);
            continue;
        }
        Message painting;
        if (paint(painting)) {
            deliver(painting);
            continue;
        }
        if (HasQueued(true))
            continue;  // posted while g_main_context_pending took its wake-up
        g_main_context_iteration(nullptr, TRUE);
    }
}

HeldInput* GtkMessageQueue::HeldBehind(const Message& msg) {
    if (takenHeld_ == nullptr || !SameMessage(msg, taken_))
        return nullptr;
    return takenHeld_.get();
}

}  // namespace gtkbackend
