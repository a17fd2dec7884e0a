/*
 * Asks GDK and the X server about the session anew on each call and keeps no state of its own;
 * every check answers false unless the default screen or display is an X11 one.
 */
#include "platform/gtk/gtk_x11_wm.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstring>
#include <string>

namespace gtkbackend {

bool WmSupports(const char* hint) {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr || !GDK_IS_X11_SCREEN(screen))
        return false;
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string(hint)) != 0;
}

bool HasWindowManager() {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr || !GDK_IS_X11_SCREEN(screen))
        return false;
    // GDK gives the name "unknown" when it can't identify a manager, so one that lacks
    // _NET_WM_STATE but has a name still counts.
    return WmSupports("_NET_WM_STATE") ||
           std::strcmp(gdk_x11_screen_get_window_manager_name(screen), "unknown") != 0;
}

bool HasSystemTray() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x));
    // False creates the atom if no client has yet, so the owner query gets a valid atom and
    // answers None.
    return XGetSelectionOwner(x, XInternAtom(x, name.c_str(), False)) != None;
}

}  // namespace gtkbackend
