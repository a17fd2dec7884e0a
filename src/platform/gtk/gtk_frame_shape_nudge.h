// A workaround for a fault of the xcompmgr compositor (seen with 1.1.8, the one the
// end-to-end tests run): when the last event it reads is the bounding-shape change of a
// window it draws, it queues the repaint for that change in its X connection's output
// buffer and then waits for the next event without sending it. The screen keeps the old
// picture until any other event reaches it. Under a reparenting window manager that event
// is the window manager copying our shape to its frame; the frame was first drawn before
// the shape arrived, so a shaped window stays unshaped on the screen, and where the frame's
// own opaque background lies beneath (openbox's frames have one) it shows black.
//
// The nudge watches the shape of every frame one of our windows is reparented into and,
// after each change of it, creates and destroys an unmapped 1x1 window: the compositor
// asks the server about the new window, and that round trip sends what it held back.
// It can go when the compositor the tests and the supported desktops run sends its
// repaint of a shape change without waiting for another event.
#pragma once

#include <gdk/gdk.h>

namespace gtkbackend {

class FrameShapeNudge {
  public:
    FrameShapeNudge();  // nothing to do off X11 or without the shape extension
    ~FrameShapeNudge();
    FrameShapeNudge(const FrameShapeNudge&) = delete;
    FrameShapeNudge& operator=(const FrameShapeNudge&) = delete;

  private:
    static GdkFilterReturn OnXEvent(GdkXEvent* xevent, GdkEvent*, gpointer data);

    int shapeEventBase_ = -1;
};

}  // namespace gtkbackend
