#include "platform/gtk/gtk_frame_shape_nudge.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

namespace gtkbackend {

namespace {

Display* XDisplayOrNull() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return GDK_DISPLAY_XDISPLAY(display);
}

}  // namespace

FrameShapeNudge::FrameShapeNudge() {
    Display* x = XDisplayOrNull();
    int errorBase = 0;
    if (x == nullptr || !XShapeQueryExtension(x, &shapeEventBase_, &errorBase)) {
        shapeEventBase_ = -1;
        return;
    }
    gdk_window_add_filter(nullptr, OnXEvent, this);
}

FrameShapeNudge::~FrameShapeNudge() {
    if (shapeEventBase_ >= 0)
        gdk_window_remove_filter(nullptr, OnXEvent, this);
}

GdkFilterReturn FrameShapeNudge::OnXEvent(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    auto* self = static_cast<FrameShapeNudge*>(data);
    auto* event = static_cast<XEvent*>(xevent);
    Display* x = event->xany.display;
    if (event->type == ReparentNotify) {
        // One of our windows went into a window manager's frame, which takes over its shape
        // and is what the compositor draws. The frame may be gone by the time this arrives.
        const XReparentEvent& r = event->xreparent;
        GdkDisplay* display = gdk_x11_lookup_xdisplay(x);
        if (display == nullptr || r.event != r.window || r.parent == DefaultRootWindow(x))
            return GDK_FILTER_CONTINUE;
        gdk_x11_display_error_trap_push(display);
        XShapeSelectInput(x, r.parent, ShapeNotifyMask);
        gdk_x11_display_error_trap_pop_ignored(display);
        return GDK_FILTER_CONTINUE;
    }
    if (event->type == self->shapeEventBase_ + ShapeNotify &&
        reinterpret_cast<XShapeEvent*>(event)->kind == ShapeBounding) {
        // The server sent this change to the compositor before this window's creation, so
        // the compositor reads the change first and sends its repaint when it looks the
        // window up.
        const Window nudge = XCreateWindow(x, DefaultRootWindow(x), -1, -1, 1, 1, 0, 0, InputOnly,
                                           CopyFromParent, 0, nullptr);
        XDestroyWindow(x, nudge);
        XFlush(x);
    }
    return GDK_FILTER_CONTINUE;
}

}  // namespace gtkbackend
