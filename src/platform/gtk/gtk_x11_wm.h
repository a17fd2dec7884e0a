// What the X window manager (if one runs) offers. Without one (Xvfb in the tests, some
// kiosk sessions) the backend does itself what a window manager would: stacking, the
// move drag, minimising.
#pragma once

namespace gtkbackend {

// Whether the running window manager announces the EWMH hint (for example
// "_NET_WM_MOVERESIZE"); false without a window manager.
bool WmSupports(const char* hint);
// Whether an EWMH window manager runs at all.
bool HasWindowManager();
// Whether an X system tray that embeds icons (XEmbed) runs: the _NET_SYSTEM_TRAY_S<screen>
// selection has an owner.
bool HasSystemTray();

}  // namespace gtkbackend
