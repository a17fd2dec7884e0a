// Per-monitor DPI (the manifest declares PerMonitorV2, so Win32 speaks physical pixels):
// the device scale of a window and of the screen, and the conversions the backend makes at
// its edges between them and the core's logical pixels.
//
// Scales are whole, as the skin's picture sets are: below 144 DPI (150 %) 1, from there
// on 2 (200 % gets the 2x pictures; 125 % stays at 1x, 150 % and more use the 2x set).
// Screen coordinates (window positions, work area, cursor) convert with the primary
// monitor's scale, client sizes and points with the window's own; on one monitor, or
// monitors of one scale, both are the same.
// GetDpiForWindow (Windows 10 1607) and GetDpiForMonitor (shcore, Windows 8.1) are looked up
// at run time: where they are missing (older Windows, some wine versions) every scale is 1.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace win32backend {

int ScaleOfDpi(unsigned dpi);
int WindowScale(HWND hwnd);  // of the window's monitor (GetDpiForWindow)
int ScreenScale();           // of the primary monitor

// v / scale rounded down (towards minus infinity, so negative positions stay exact).
int ToLogical(int v, int scale);
// A physical rectangle as the logical one that covers it.
platform::Rect CoveringLogical(const RECT& r, int scale);
RECT ToPhysical(const platform::Rect& r, int scale);

// The point or size a window message carries (mouse messages, WM_MOVE, WM_SIZE), as the
// core takes it and back; other messages unchanged.
platform::LParam LogicalParam(HWND hwnd, UINT message, platform::LParam lParam);
platform::LParam PhysicalParam(HWND hwnd, UINT message, platform::LParam lParam);

}  // namespace win32backend
