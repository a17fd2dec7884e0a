// A premultiplied picture copied into a pixmap of the X server, for a picture that is
// drawn again and again but never changes (a layered window's content): the client keeps
// no copy, as Windows keeps UpdateLayeredWindow's bitmap itself.
#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include "platform/surface.h"

namespace gtkbackend {

// A cairo surface of window's display holding picture's pixels, at its device scale
// (destroying it frees the pixmap); null when the server cannot hold it (no 32-bit
// visual, not X11, the server refused the pixmap), and then the caller keeps its copy.
// The pixels go once through the connection: no shared-memory segment stays mapped for them.
cairo_surface_t* CopyToServer(GdkWindow* window, const platform::Surface& picture);

}  // namespace gtkbackend
