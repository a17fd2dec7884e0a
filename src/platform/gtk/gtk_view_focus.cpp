// A click that a web view takes gives it the keyboard focus, and with it the activation of
// its window, as the browser control's SetFocus on its own window does on Windows.
// Without this, a filter step that activated another window on the same click (the login
// form moves its backdrop with SetWindowPos, which activates it) would leave the X focus on
// that other window: GTK's grab_focus, which WebKit calls on a click, only picks the focus
// widget inside a toplevel and never asks X (or the window manager) for the focus.
#include "platform/gtk/gtk_window_system.h"

namespace gtkbackend {

void GtkWindowSystem::FollowViewFocus(const GdkEvent* press) {
    LinuxWindow* w = WindowOfGdk(press->any.window);
    if (w == nullptr)
        return;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w->toplevel));
    if (focus == nullptr || !HoldsInput(focus) || foreground_ == HandleOf(w))
        return;  // the page did not take the focus, or its window is active already
    // Activate hands X the focus itself where no window manager runs; a window manager
    // gets the request through _NET_ACTIVE_WINDOW.
    Activate(HandleOf(w));
}

}  // namespace gtkbackend
