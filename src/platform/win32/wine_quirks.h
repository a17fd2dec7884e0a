// Where wine's Win32 differs from Windows in a way the client can see, and the small
// corrections the backend makes for it. Each applies under wine only (its ntdll exports
// wine_get_version); on Windows every call here does nothing.
#pragma once

#include <windows.h>

namespace win32backend {

bool RunningUnderWine();

// Wine 8.0 clips a window's painting to the part of it that is on the screen, also for a
// layered window, whose whole content Windows keeps in its redirection surface. The login
// window is painted while parked at (-2000, -2000) and then moved onto the screen with
// SWP_NOREDRAW, which on Windows shows what was painted; under wine it would show nothing
// of it. After such a move of a visible window with layered attributes (colour key or
// constant alpha; not per-pixel content, which UpdateLayeredWindow sets whole), the window
// is invalidated so it paints again where it now is. Can go when wine keeps off-screen
// layered content.
void AfterWindowPlaced(HWND hwnd, UINT flags);

}  // namespace win32backend
