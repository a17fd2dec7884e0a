/*
 * Adds a late key handler to a web view that turns Ctrl+Z and Ctrl+Y into WebKit's undo and redo
 * commands and lets other keys pass on.
 */
#include "platform/gtk/webkit_edit_keys.h"

namespace gtkbackend {
namespace {

gboolean OnUnhandledKey(GtkWidget* widget, GdkEventKey* event, gpointer) {
    constexpr auto kModifiers =
        static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK);
    // Requires Ctrl without Shift or Alt; lock keys are ignored.
    if ((event->state & kModifiers) != GDK_CONTROL_MASK)
        return FALSE;
    // With Caps Lock on, the key arrives as a capital letter.
    const guint key = gdk_keyval_to_lower(event->keyval);
    const char* command = key == GDK_KEY_z   ? WEBKIT_EDITING_COMMAND_UNDO
                          : key == GDK_KEY_y ? WEBKIT_EDITING_COMMAND_REDO
                                             : nullptr;
    if (command == nullptr)
        return FALSE;
    webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(widget), command);
    return TRUE;
}

}  // namespace

void ConnectEditKeys(WebKitWebView* web) {
    // After WebKit's own handler: it runs only for the keys WebKit hands back unhandled.
    g_signal_connect_after(web, "key-press-event", G_CALLBACK(OnUnhandledKey), nullptr);
}

}  // namespace gtkbackend
