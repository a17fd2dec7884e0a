// Conversions between the core's plain types and the Win32 ones. The core's window handle
// is the HWND itself and its rectangles and points have RECT's and POINT's layout, so every
// conversion is a copy or a cast; nothing is looked up.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace win32backend {

inline HWND ToHwnd(platform::Hwnd hwnd) {
    return reinterpret_cast<HWND>(hwnd);
}
inline platform::Hwnd FromHwnd(HWND hwnd) {
    return reinterpret_cast<platform::Hwnd>(hwnd);
}
inline RECT ToRect(const platform::Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}
inline platform::Rect FromRect(const RECT& r) {
    return platform::Rect{r.left, r.top, r.right, r.bottom};
}
inline platform::Point FromPoint(const POINT& p) {
    return platform::Point{p.x, p.y};
}

// The module whose resources the application uses: the executable itself.
inline HINSTANCE AppInstance() {
    return GetModuleHandleW(nullptr);
}

}  // namespace win32backend
