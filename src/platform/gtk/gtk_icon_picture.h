// The application's icon (a group icon id) as a GdkPixbuf, for window and tray icons.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace gtkbackend {

// A new reference to the icon's picture, or null when the resource is missing or broken.
// The resource table's icons come first, then "PNG" pictures of the same id.
GdkPixbuf* LoadIconPicture(int iconId);

}  // namespace gtkbackend
