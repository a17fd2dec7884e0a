// The skinned controls of a window as ATK objects, so that the accessibility bus (and a
// screen reader on it) sees them. Each window's canvas is a drawing area of its own type
// whose accessible object has one child per item of the window's AccessibleContent
// (platform/accessible.h): a push button, label or title bar with its name, its states
// (enabled, focusable, focused, pressed, checkable, checked, showing), its extents on the
// screen, and for pressable items the one action "click". The action runs the press from
// an idle turn of the main loop, never inside the bus request, because a press may open a
// modal message box.
//
// Checklist (implemented): roles, names, states, extents (screen and window coordinates),
// grab_focus (the content's Focus), the click action, focus change notifications; and Tab
// out of a page onto the canvas focuses the first (Shift+Tab: the last) focusable control.
// Not implemented: text, value and selection interfaces (the controls have none), name
// change notifications (a screen reader reads names afresh when it visits an item).
// UI thread only.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>

#include "platform/accessible.h"

namespace gtkbackend {

// A drawing area whose accessible object shows a window's controls.
GtkWidget* NewAccessibleCanvas();
// The content canvas shows (null: none); canvas comes from NewAccessibleCanvas and is
// the canvas of window hwnd, which hears WM_KILLFOCUS when the canvas loses the keyboard
// focus (to a page in the window, or with the window's own), as a window does on Windows.
void SetCanvasContent(GtkWidget* canvas, platform::Hwnd hwnd, platform::AccessibleContent* content);
// The keyboard focus moved to the item at index: the bus hears of it.
void NotifyCanvasFocus(GtkWidget* canvas, std::size_t index);

}  // namespace gtkbackend
