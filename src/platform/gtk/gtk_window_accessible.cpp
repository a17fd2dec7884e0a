// The window system's side of accessibility: a window's content goes to its canvas's
// accessible object (gtk_accessible.h).
#include "platform/gtk/gtk_accessible.h"
#include "platform/gtk/gtk_window_system.h"

namespace gtkbackend {

void GtkWindowSystem::SetAccessibleContent(platform::Hwnd hwnd,
                                           platform::AccessibleContent* content) {
    LinuxWindow* w = content != nullptr ? Live(hwnd) : Record(hwnd);
    if (w != nullptr && w->canvas != nullptr)
        SetCanvasContent(w->canvas, hwnd, content);
}

void GtkWindowSystem::AccessibleFocusMoved(platform::Hwnd hwnd, std::size_t index) {
    LinuxWindow* w = Record(hwnd);
    if (w != nullptr && w->canvas != nullptr)
        NotifyCanvasFocus(w->canvas, index);
}

}  // namespace gtkbackend
