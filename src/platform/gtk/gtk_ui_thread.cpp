/*
 * Passes a worker's function to GLib's default main context and blocks the worker until it has run
 * or been given up. A single mutex guards the closed flag and the progress flags of each call, and
 * a single condition variable wakes the waiters, which then recheck their own call. MarkUiThread
 * has to come first, as OnUiThread compares against the id it stores.
 */
#include "platform/gtk/gtk_ui_thread.h"

#include <glib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace gtkbackend {
namespace {

std::thread::id g_uiThread;
std::mutex g_mutex;
std::condition_variable g_done;
bool g_closed = false;

// Shared by the waiter and the queued source, so it outlives whichever leaves first.
struct Call {
    std::function<void()> work;
    bool started = false;
    bool finished = false;
    bool abandoned = false;
};

gboolean RunCall(gpointer data) {
    auto* holder = static_cast<std::shared_ptr<Call>*>(data);
    std::shared_ptr<Call> call = *holder;
    delete holder;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The caller has returned, and what work refers to may be gone with it.
        if (call->abandoned)
            return G_SOURCE_REMOVE;
        call->started = true;
    }
    // Runs without the lock, so a long call, such as an open message box, does not block other
    // callers or CloseUiThread.
    call->work();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        call->finished = true;
    }
    g_done.notify_all();
    return G_SOURCE_REMOVE;
}

}  // namespace

void MarkUiThread() {
    g_uiThread = std::this_thread::get_id();
}

bool OnUiThread() {
    return std::this_thread::get_id() == g_uiThread;
}

bool RunOnUiThread(const std::function<void()>& work) {
    if (OnUiThread()) {
        work();
        return true;
    }
    auto call = std::make_shared<Call>();
    call->work = work;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_closed)
            return false;
    }
    g_main_context_invoke(nullptr, RunCall, new std::shared_ptr<Call>(call));
    std::unique_lock<std::mutex> lock(g_mutex);
    // Work that has started runs on the caller's data: wait for it to end even when the
    // loop closes meanwhile; only work that never started is given up.
    g_done.wait(lock, [&] { return call->finished || (g_closed && !call->started); });
    if (!call->finished)
        call->abandoned = true;
    return call->finished;
}

void CloseUiThread() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_closed = true;
    }
    g_done.notify_all();
}

}  // namespace gtkbackend
