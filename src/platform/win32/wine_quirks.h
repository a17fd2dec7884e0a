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

// Wine 8.0 without a window manager (its windows override-redirect) raises the X window of
// a window it activates above every other X window, also above the windows that window
// owns, which Windows keeps above their owner: activating the backdrop put its artwork over
// the login window's buttons and retry line. Asking wine to raise the owned windows again
// does nothing while they stay first in the Win32 order, and wine never lowers a window in
// X. So after a window of the class is activated, a message posted to it (it comes after
// everything the activation does) moves each visible window it owns to the bottom and back
// to the top of the Win32 order without activating it, which wine carries out as an X
// raise. Can go when wine keeps owned override-redirect windows above their owner.
void AfterWindowActivated(HWND hwnd, WPARAM activation);

// Windows' move loop (WM_SYSCOMMAND SC_MOVE with a hit code in the low four bits, from a
// mouse press) moves the whole window whatever the hit code; the skinned forms' title
// bars ask with 0xF011 (SC_MOVE | HTCLIENT). Wine 8.0's own move loop, which runs for
// windows no window manager handles (all of them with "Managed"="N", as in the tests),
// offsets the window only for HTCAPTION and HTBORDER, so with HTCLIENT it follows the
// mouse and moves nothing. Under wine a mouse move with HTCLIENT is therefore asked as
// SC_MOVE | HTCAPTION (0xF012), which means the same to Windows. Answers the command to
// hand to DefWindowProcW. Can go when wine's loop moves for every hit code of SC_MOVE.
WPARAM MoveCommandFor(UINT message, WPARAM wParam);

// True for the message AfterWindowActivated posts (handled here, not by the core).
bool HandleQuirkMessage(HWND hwnd, UINT message);

}  // namespace win32backend
