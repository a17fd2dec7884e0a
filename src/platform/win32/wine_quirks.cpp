/*
 * Decides once whether wine is running and makes every correction depend on that, so elsewhere
 * messages and window placement go through unchanged. Raising owned windows takes two steps:
 * activation posts a registered message, and the raise happens when HandleQuirkMessage is given
 * that message. The other corrections act within the call, by invalidating the window or rewriting
 * wParam.
 */
#include "platform/win32/wine_quirks.h"

#include <vector>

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
    // The attribute query fails for a window whose content came from UpdateLayeredWindow, so such
    // a window is left alone.
    if (IsWindowVisible(hwnd) == FALSE ||
        GetLayeredWindowAttributes(hwnd, &key, &alpha, &layered) == FALSE)
        return;
    InvalidateRect(hwnd, nullptr, FALSE);
}

UINT RaiseOwnedMessage() {
    static const UINT message = RegisterWindowMessageW(L"QuenTessal.WineRaiseOwned");
    return message;
}

struct OwnedWindows {
    HWND owner;
    std::vector<HWND> found;  // in the Win32 order, the topmost first
};

BOOL CALLBACK CollectOwned(HWND window, LPARAM param) {
    auto* owned = reinterpret_cast<OwnedWindows*>(param);
    // GW_OWNER gives the direct owner, so windows owned by an owned window are not collected.
    if (GetWindow(window, GW_OWNER) == owned->owner && IsWindowVisible(window) != FALSE)
        owned->found.push_back(window);
    return TRUE;
}

void RaiseOwnedWindows(HWND owner) {
    OwnedWindows owned{owner, {}};
    EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), CollectOwned,
                      reinterpret_cast<LPARAM>(&owned));
    // SWP_NOOWNERZORDER keeps the owner's own place in the order while its windows drop and rise.
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // The lowest first, so that the windows keep their order among themselves.
    for (auto it = owned.found.rbegin(); it != owned.found.rend(); ++it) {
        SetWindowPos(*it, HWND_BOTTOM, 0, 0, 0, 0, kKeep | SWP_NOREDRAW);
        SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, kKeep);
    }
}

}  // namespace

void AfterWindowActivated(HWND hwnd, WPARAM activation) {
    if (RunningUnderWine() && LOWORD(activation) != WA_INACTIVE && RaiseOwnedMessage() != 0)
        PostMessageW(hwnd, RaiseOwnedMessage(), 0, 0);
}

bool HandleQuirkMessage(HWND hwnd, UINT message) {
    // Registered messages start at 0xC000, so ordinary ones leave early and a failed registration
    // (0) never matches.
    if (!RunningUnderWine() || message < 0xC000 || message != RaiseOwnedMessage())
        return false;
    if (IsWindowVisible(hwnd) != FALSE)
        RaiseOwnedWindows(hwnd);
    return true;
}

WPARAM MoveCommandFor(UINT message, WPARAM wParam) {
    // 0xF011 splits into 0xF010 (SC_MOVE) and 1 (HTCLIENT), and becomes 0xF012.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MOVE && (wParam & 0x000F) == HTCLIENT &&
        RunningUnderWine())
        return SC_MOVE | HTCAPTION;
    return wParam;
}

void AfterWindowPlaced(HWND hwnd, UINT flags) {
    if (RunningUnderWine())
        RepaintMovedLayered(hwnd, flags);
}

}  // namespace win32backend
