#include "platform/gtk/gtk_move_drag.h"

#include <algorithm>

namespace gtkbackend {
using platform::Point;
using platform::Rect;

Rect GtkMoveDrag::DraggedBounds(const Rect& start, int edge, Point travel) {
    const int dx = travel.x;
    const int dy = travel.y;
    if (edge == 0)
        return Rect{start.left + dx, start.top + dy, start.right + dx, start.bottom + dy};
    Rect r = start;
    if (edge == 1 || edge == 4 || edge == 7)
        r.left = std::min(r.left + dx, r.right - 1);
    if (edge == 2 || edge == 5 || edge == 8)
        r.right = std::max(r.right + dx, r.left + 1);
    if (edge == 3 || edge == 4 || edge == 5)
        r.top = std::min(r.top + dy, r.bottom - 1);
    if (edge == 6 || edge == 7 || edge == 8)
        r.bottom = std::max(r.bottom + dy, r.top + 1);
    return r;
}

void GtkMoveDrag::Start(platform::Hwnd hwnd, int edge, Point pointer, const Rect& bounds,
                        GdkSeat* seat, GdkWindow* gdk, GdkEvent* trigger) {
    hwnd_ = hwnd;
    edge_ = edge;
    pointerStart_ = pointer;
    boundsStart_ = bounds;
    seat_ = seat;
    gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, trigger, nullptr,
                  nullptr);
}

void GtkMoveDrag::End() {
    if (hwnd_ == nullptr)
        return;
    GdkSeat* seat = seat_;
    Forget();
    gdk_seat_ungrab(seat);
}

Rect GtkMoveDrag::BoundsAt(Point pointer) const {
    return DraggedBounds(boundsStart_, edge_,
                         Point{pointer.x - pointerStart_.x, pointer.y - pointerStart_.y});
}

}  // namespace gtkbackend
