// Our own drag of a window where no window manager moves it (SC_MOVE), and every size drag
// (SC_SIZE): while the left button is held, the window, or the edges being dragged, follow
// the pointer. The pointer is grabbed for the drag, so its motion reaches the window system
// wherever it goes.
// Threads: the UI thread.
#pragma once

#include <gtk/gtk.h>

#include "platform/types.h"
#include "platform/window_system.h"

namespace gtkbackend {

class GtkMoveDrag {
  public:
    // The window's bounds after the pointer travelled by travel since the drag began with
    // the window at start: moved along for edge 0; for SC_SIZE's WMSZ_* edges (left 1,
    // right 2, top 3, top left 4, top right 5, bottom 6, bottom left 7, bottom right 8) the
    // dragged edges move, never closer than one pixel to the opposite edge.
    static platform::Rect DraggedBounds(const platform::Rect& start, int edge,
                                        platform::Point travel);

    // Begins the drag of hwnd (at bounds) by edge with the pointer at pointer, and grabs
    // every pointing device of seat for gdk; trigger is the press that asked for it, or null.
    void Start(platform::Hwnd hwnd, int edge, platform::Point pointer, const platform::Rect& bounds,
               GdkSeat* seat, GdkWindow* gdk, GdkEvent* trigger);
    // Ends the drag and releases the grab; nothing when no drag runs.
    void End();
    // Forgets the drag and leaves the grab alone (it was broken already).
    void Forget() { *this = GtkMoveDrag{}; }

    bool Active() const { return hwnd_ != nullptr; }
    platform::Hwnd Window() const { return hwnd_; }
    bool Moves() const { return edge_ == 0; }
    // The window's bounds with the pointer at pointer (screen coordinates).
    platform::Rect BoundsAt(platform::Point pointer) const;

  private:
    platform::Hwnd hwnd_ = nullptr;
    int edge_ = 0;  // 0 moves; 1 to 8 are SC_SIZE's WMSZ_* edges
    platform::Point pointerStart_;
    platform::Rect boundsStart_;
    GdkSeat* seat_ = nullptr;
};

}  // namespace gtkbackend
