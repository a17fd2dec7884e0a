#include "platform/win32/win32_dpi.h"

namespace win32backend {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kMonitorDpiEffective = 0;  // MDT_EFFECTIVE_DPI

template <typename Fn>
Fn Lookup(const wchar_t* module, const char* name) {
    HMODULE handle = GetModuleHandleW(module);
    if (handle == nullptr)
        handle = LoadLibraryW(module);
    return handle != nullptr
               ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)))
               : nullptr;
}

// Where a message carries a point in client coordinates, or in screen coordinates.
enum class Carried { Nothing, ClientPoint, ScreenPoint, Size };

Carried CarriedBy(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MOUSEHOVER:
            return Carried::ClientPoint;
        case WM_MOUSEWHEEL:
        case WM_MOVE:
            return Carried::ScreenPoint;
        case WM_SIZE:
            return Carried::Size;
        default:
            return Carried::Nothing;
    }
}

platform::LParam Convert(HWND hwnd, UINT message, platform::LParam lParam, bool toLogical) {
    const Carried carried = CarriedBy(message);
    if (carried == Carried::Nothing)
        return lParam;
    const int scale = carried == Carried::ScreenPoint ? ScreenScale() : WindowScale(hwnd);
    if (scale == 1)
        return lParam;
    auto map = [&](int v) { return toLogical ? ToLogical(v, scale) : v * scale; };
    if (carried == Carried::Size) {
        return static_cast<platform::LParam>(MAKELPARAM(map(LOWORD(lParam)), map(HIWORD(lParam))));
    }
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    return static_cast<platform::LParam>(
        MAKELPARAM(static_cast<WORD>(map(x)), static_cast<WORD>(map(y))));
}

}  // namespace

int ScaleOfDpi(unsigned dpi) {
    return dpi >= 144 ? 2 : 1;
}

int WindowScale(HWND hwnd) {
    static const GetDpiForWindowFn getDpi =
        Lookup<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    if (getDpi == nullptr || hwnd == nullptr)
        return ScreenScale();
    const UINT dpi = getDpi(hwnd);
    return dpi == 0 ? ScreenScale() : ScaleOfDpi(dpi);
}

int ScreenScale() {
    static const GetDpiForMonitorFn getDpi =
        Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    if (getDpi == nullptr)
        return 1;
    UINT x = 96;
    UINT y = 96;
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (primary == nullptr || FAILED(getDpi(primary, kMonitorDpiEffective, &x, &y)))
        return 1;
    return ScaleOfDpi(x);
}

int ToLogical(int v, int scale) {
    return v >= 0 ? v / scale : -((-v + scale - 1) / scale);
}

platform::Rect CoveringLogical(const RECT& r, int scale) {
    return platform::Rect{ToLogical(r.left, scale), ToLogical(r.top, scale),
                          -ToLogical(-r.right, scale), -ToLogical(-r.bottom, scale)};
}

RECT ToPhysical(const platform::Rect& r, int scale) {
    return RECT{r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

platform::LParam LogicalParam(HWND hwnd, UINT message, platform::LParam lParam) {
    return Convert(hwnd, message, lParam, true);
}

platform::LParam PhysicalParam(HWND hwnd, UINT message, platform::LParam lParam) {
    return Convert(hwnd, message, lParam, false);
}

}  // namespace win32backend
