/*
 * Drives the window system's own loop from a test, with a GLib timer posting empty messages so
 * that the condition and the deadline are checked again even when nothing else arrives.
 */
#include "gtk/message_loop.h"

#include <glib.h>

#include "platform/win_constants.h"

namespace gtktest {

bool PumpUntil(platform::WindowSystem& windows, const std::function<bool()>& done,
               std::chrono::milliseconds timeout,
               const std::function<bool(const platform::Message&)>& filter) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const guint tick = g_timeout_add(
        10,
        [](gpointer data) -> gboolean {
            static_cast<platform::WindowSystem*>(data)->PostToWindow(nullptr, platform::wm::Null, 0,
                                                                     0);
            return G_SOURCE_CONTINUE;
        },
        &windows);
    platform::Message msg;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Zero or less ends the loop before the deadline.
        if (windows.WaitMessage(msg) <= 0)
            break;
        if (filter && filter(msg))
            continue;
        windows.TranslateKeys(msg);
        windows.DispatchToWindow(msg);
    }
    // The timer holds a pointer to windows, so it must not outlive this call.
    g_source_remove(tick);
    return done();
}

}  // namespace gtktest
