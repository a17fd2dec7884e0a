#include "platform/win32/wine_quirks.h"

namespace win32backend {

bool RunningUnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

namespace {

void RepaintMovedLayered(HWND hwnd, UINT flags) {
    if ((flags & SWP_NOREDRAW) == 0 || (flags & SWP_NOMOVE) != 0)
        return;
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD layered = 0;
    if (IsWindowVisible(hwnd) == FALSE ||
        GetLayeredWindowAttributes(hwnd, &key, &alpha, &layered) == FALSE)
        return;
    InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace

void AfterWindowPlaced(HWND hwnd, UINT flags) {
    if (RunningUnderWine())
        RepaintMovedLayered(hwnd, flags);
}

}  // namespace win32backend
