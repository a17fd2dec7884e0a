#include "platform/win32/win32_window_system.h"

#include <vector>

#include "platform/win32/win32_accessible.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/wine_quirks.h"

namespace win32backend {
using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::Point;
using platform::Rect;
using platform::WParam;

Win32WindowSystem::WindowRecord* Win32WindowSystem::RecordOf(HWND hwnd) {
    return reinterpret_cast<WindowRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK Win32WindowSystem::ClassProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const auto* entry = static_cast<const ClassEntry*>(create->lpCreateParams);
        if (entry != nullptr) {
            auto* record = new WindowRecord;
            record->proc = entry->proc;
            record->background = entry->background;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
        }
    }
    if (HandleQuirkMessage(hwnd, message))
        return 0;
    WindowRecord* record = RecordOf(hwnd);
    if (record == nullptr || record->proc == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_GETOBJECT && record->accessible != nullptr) {
        if (const LRESULT object = AnswerGetObject(hwnd, wParam, lParam); object != 0)
            return object;
    }
    if (message == AccessiblePressMessage()) {
        // The press may destroy the window: nothing of the record is touched after it.
        if (record->accessible != nullptr && wParam < record->accessible->ItemCount())
            record->accessible->Press(wParam);
        return 0;
    }
    if (message == WM_DPICHANGED) {
        // Moved onto a monitor of another scale: take the size Windows suggests; the next
        // paint makes the surface anew at the new scale.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    const LResult result =
        record->proc(FromHwnd(hwnd), message, wParam, LogicalParam(hwnd, message, lParam));
    if (message == WM_ACTIVATE)
        AfterWindowActivated(hwnd, wParam);
    if (message == WM_ERASEBKGND && result != 0) {
        // Looked up again: nothing may be left of the window the procedure was given.
        if (WindowRecord* now = RecordOf(hwnd))
            now->erasePending = true;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete record;
    }
    return result;
}

bool Win32WindowSystem::RegisterAppClass(const platform::WindowClassInfo& info) {
    // Creates the entry, or overwrites it when the name is already known; existing windows keep
    // their copy. Map nodes do not move, so the address NewWindow takes stays good as other
    // classes are added.
    ClassEntry& entry = classes_[info.className];
    entry.proc = info.proc;
    // The index is one too high for GetSysColor: 6 reads colour 5, COLOR_WINDOW, while 0 means no
    // brush and leaves the colour at 0.
    entry.background =
        info.backgroundColorIndex > 0 ? GetSysColor(info.backgroundColorIndex - 1) : 0;
    const HINSTANCE instance = AppInstance();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = info.classStyle;
    wc.lpfnWndProc = ClassProc;
    wc.hInstance = instance;
    if (info.iconId != 0) {
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(info.iconId));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(info.iconId),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
    }
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index + 1 is the brush value the class takes.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(info.backgroundColorIndex));
    wc.lpszClassName = info.className.c_str();
    return RegisterClassExW(&wc) != 0;
}

Hwnd Win32WindowSystem::NewWindow(std::uint32_t exStyle, const std::wstring& className,
                                  const std::wstring& windowName, std::uint32_t style, int x, int y,
                                  int width, int height, Hwnd owner) {
    auto it = classes_.find(className);
    void* param = it != classes_.end() ? &it->second : nullptr;
    const int scale = ScreenScale();
    auto place = [&](int v) { return v == CW_USEDEFAULT ? v : v * scale; };
    return FromHwnd(CreateWindowExW(exStyle, className.c_str(), windowName.c_str(), style, place(x),
                                    place(y), place(width), place(height), ToHwnd(owner), nullptr,
                                    AppInstance(), param));
}

bool Win32WindowSystem::DestroyWin(Hwnd hwnd) {
    return DestroyWindow(ToHwnd(hwnd)) != FALSE;
}

bool Win32WindowSystem::IsLiveWindow(Hwnd hwnd) {
    return hwnd != nullptr && IsWindow(ToHwnd(hwnd)) != FALSE;
}

bool Win32WindowSystem::SetTitle(Hwnd hwnd, const std::wstring& text) {
    return SetWindowTextW(ToHwnd(hwnd), text.c_str()) != FALSE;
}

std::wstring Win32WindowSystem::GetTitle(Hwnd hwnd) {
    const int length = GetWindowTextLengthW(ToHwnd(hwnd));
    if (length <= 0)
        return std::wstring();
    // One more for the terminating null: a title of 5 characters needs a buffer of 6. The length
    // may be an overestimate, so the string is cut to what GetWindowTextW reports.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const int got = GetWindowTextW(ToHwnd(hwnd), buffer.data(), length + 1);
    return std::wstring(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
}

std::uint32_t Win32WindowSystem::GetStyle(Hwnd hwnd) {
    return static_cast<std::uint32_t>(GetWindowLongW(ToHwnd(hwnd), GWL_STYLE));
}

// Win32 caches frame data, so a change to the frame styles shows only after PlaceWindow with
// swp::FrameChanged.
void Win32WindowSystem::SetStyle(Hwnd hwnd, std::uint32_t style) {
    SetWindowLongW(ToHwnd(hwnd), GWL_STYLE, static_cast<LONG>(style));
}

std::uint32_t Win32WindowSystem::GetExStyle(Hwnd hwnd) {
    return static_cast<std::uint32_t>(GetWindowLongW(ToHwnd(hwnd), GWL_EXSTYLE));
}

void Win32WindowSystem::SetExStyle(Hwnd hwnd, std::uint32_t exStyle) {
    SetWindowLongW(ToHwnd(hwnd), GWL_EXSTYLE, static_cast<LONG>(exStyle));
}

Hwnd Win32WindowSystem::GetOwner(Hwnd hwnd) {
    return FromHwnd(GetWindow(ToHwnd(hwnd), GW_OWNER));
}

bool Win32WindowSystem::PlaceWindow(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width,
                                    int height, std::uint32_t flags) {
    // The kHwnd* values are HWND_TOP, HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST.
    const int at = ScreenScale();
    const int size = WindowScale(ToHwnd(hwnd));
    const bool placed = SetWindowPos(ToHwnd(hwnd), ToHwnd(insertAfter), x * at, y * at,
                                     width * size, height * size, flags) != FALSE;
    if (placed)
        AfterWindowPlaced(ToHwnd(hwnd), flags);
    return placed;
}

bool Win32WindowSystem::MoveWin(Hwnd hwnd, int x, int y, int width, int height, bool repaint) {
    const int at = ScreenScale();
    const int size = WindowScale(ToHwnd(hwnd));
    return MoveWindow(ToHwnd(hwnd), x * at, y * at, width * size, height * size,
                      repaint ? TRUE : FALSE) != FALSE;
}

bool Win32WindowSystem::ShowWin(Hwnd hwnd, int command) {
    return ShowWindow(ToHwnd(hwnd), command) != FALSE;
}

bool Win32WindowSystem::IsVisible(Hwnd hwnd) {
    return IsWindowVisible(ToHwnd(hwnd)) != FALSE;
}

bool Win32WindowSystem::IsMinimized(Hwnd hwnd) {
    return IsIconic(ToHwnd(hwnd)) != FALSE;
}

bool Win32WindowSystem::IsMaximized(Hwnd hwnd) {
    return IsZoomed(ToHwnd(hwnd)) != FALSE;
}

Rect Win32WindowSystem::GetWindowBounds(Hwnd hwnd) {
    RECT r{};
    GetWindowRect(ToHwnd(hwnd), &r);
    const int at = ScreenScale();
    const int size = WindowScale(ToHwnd(hwnd));
    const int left = ToLogical(r.left, at);
    const int top = ToLogical(r.top, at);
    return Rect{left, top, left + ToLogical(r.right - r.left, size),
                top + ToLogical(r.bottom - r.top, size)};
}

Rect Win32WindowSystem::GetClientArea(Hwnd hwnd) {
    RECT r{};
    GetClientRect(ToHwnd(hwnd), &r);
    const int size = WindowScale(ToHwnd(hwnd));
    return Rect{0, 0, ToLogical(r.right, size), ToLogical(r.bottom, size)};
}

Point Win32WindowSystem::ClientToScreenPoint(Hwnd hwnd, Point p) {
    const int size = WindowScale(ToHwnd(hwnd));
    POINT pt{p.x * size, p.y * size};
    ClientToScreen(ToHwnd(hwnd), &pt);
    const int at = ScreenScale();
    return Point{ToLogical(pt.x, at), ToLogical(pt.y, at)};
}

Point Win32WindowSystem::ScreenToClientPoint(Hwnd hwnd, Point p) {
    const int at = ScreenScale();
    POINT pt{p.x * at, p.y * at};
    ScreenToClient(ToHwnd(hwnd), &pt);
    const int size = WindowScale(ToHwnd(hwnd));
    return Point{ToLogical(pt.x, size), ToLogical(pt.y, size)};
}

Hwnd Win32WindowSystem::GetForeground() {
    return FromHwnd(GetForegroundWindow());
}

bool Win32WindowSystem::SetForeground(Hwnd hwnd) {
    return SetForegroundWindow(ToHwnd(hwnd)) != FALSE;
}

// Null can mean a failure, or just that no window had the focus before.
Hwnd Win32WindowSystem::SetKeyboardFocus(Hwnd hwnd) {
    return FromHwnd(SetFocus(ToHwnd(hwnd)));
}

int Win32WindowSystem::DeviceScale(Hwnd hwnd) {
    return hwnd != nullptr ? WindowScale(ToHwnd(hwnd)) : ScreenScale();
}

Rect Win32WindowSystem::GetWorkArea() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    const int at = ScreenScale();
    return Rect{ToLogical(r.left, at), ToLogical(r.top, at), ToLogical(r.right, at),
                ToLogical(r.bottom, at)};
}

Rect Win32WindowSystem::GetWorkAreaNearest(const Rect& r) {
    const int at = ScreenScale();
    const RECT device{r.left * at, r.top * at, r.right * at, r.bottom * at};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromRect(&device, MONITOR_DEFAULTTONEAREST), &info))
        return GetWorkArea();
    return Rect{ToLogical(info.rcWork.left, at), ToLogical(info.rcWork.top, at),
                ToLogical(info.rcWork.right, at), ToLogical(info.rcWork.bottom, at)};
}

Point Win32WindowSystem::GetCursorPosition() {
    POINT pt{};
    GetCursorPos(&pt);
    const int at = ScreenScale();
    return Point{ToLogical(pt.x, at), ToLogical(pt.y, at)};
}

bool Win32WindowSystem::IsKeyDown(WParam virtualKey) {
    // GetKeyState puts the down state in the sign bit and the toggle state in bit 0: 0x8001 is
    // negative and counts as down, 0x0001 is only toggled.
    return GetKeyState(static_cast<int>(virtualKey)) < 0;
}

bool Win32WindowSystem::GetDragFullWindows() {
    BOOL on = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &on, 0);
    return on != FALSE;
}

void Win32WindowSystem::SetDragFullWindows(bool on) {
    // For this session only: nothing is written to the user's profile.
    SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, on ? TRUE : FALSE, nullptr, 0);
}

bool Win32WindowSystem::PostToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                     LParam lParam) {
    return PostMessageW(ToHwnd(hwnd), message, wParam, lParam) != FALSE;
}

LResult Win32WindowSystem::SendToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                        LParam lParam) {
    // Points in the core's messages are logical, as the procedure hands them on.
    return SendMessageW(ToHwnd(hwnd), message, wParam,
                        PhysicalParam(ToHwnd(hwnd), message, lParam));
}

void Win32WindowSystem::PostQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

int Win32WindowSystem::WaitMessage(platform::Message& out) {
    MSG msg{};
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // The points of the application's own windows' messages are logical, as in their
    // procedure; other windows' (the web view's) messages are passed on as they came.
    const LParam lParam = RecordOf(msg.hwnd) != nullptr
                              ? LogicalParam(msg.hwnd, msg.message, msg.lParam)
                              : msg.lParam;
    out = platform::Message{FromHwnd(msg.hwnd), msg.message, msg.wParam, lParam};
    if (got == -1)
        return -1;
    return got != FALSE ? 1 : 0;
}

namespace {
// The message as the loop took it: time and point are those of the last message taken.
MSG NativeOf(const platform::Message& msg) {
    MSG native{};
    native.hwnd = ToHwnd(msg.hwnd);
    native.message = msg.message;
    native.wParam = msg.wParam;
    native.lParam = Win32WindowSystem::RecordOf(native.hwnd) != nullptr
                        ? PhysicalParam(native.hwnd, native.message, msg.lParam)
                        : msg.lParam;
    native.time = static_cast<DWORD>(GetMessageTime());
    const DWORD pos = GetMessagePos();
    native.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    return native;
}
}  // namespace

// Posts the WM_CHAR for a key press to the queue, where a later WaitMessage takes it; msg itself
// is unchanged and still has to be dispatched.
void Win32WindowSystem::TranslateKeys(const platform::Message& msg) {
    const MSG native = NativeOf(msg);
    TranslateMessage(&native);
}

LResult Win32WindowSystem::DispatchToWindow(const platform::Message& msg) {
    const MSG native = NativeOf(msg);
    return DispatchMessageW(&native);
}

LResult Win32WindowSystem::DefaultProc(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                       LParam lParam) {
    return DefWindowProcW(ToHwnd(hwnd), message, MoveCommandFor(message, wParam),
                          PhysicalParam(ToHwnd(hwnd), message, lParam));
}

// Once the leave or hover message has come, that request is spent and needs another call. hoverMs
// counts only with tme::Hover.
bool Win32WindowSystem::TrackMouse(Hwnd hwnd, std::uint32_t flags, std::uint32_t hoverMs) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = flags;
    track.hwndTrack = ToHwnd(hwnd);
    track.dwHoverTime = hoverMs;
    return TrackMouseEvent(&track) != FALSE;
}

void Win32WindowSystem::SetCursorShape(platform::CursorShape shape) {
    const wchar_t* cursor = IDC_ARROW;
    switch (shape) {
        case platform::CursorShape::Hand:
            cursor = IDC_HAND;
            break;
        case platform::CursorShape::SizeWE:
            cursor = IDC_SIZEWE;
            break;
        case platform::CursorShape::SizeNS:
            cursor = IDC_SIZENS;
            break;
        case platform::CursorShape::SizeNWSE:
            cursor = IDC_SIZENWSE;
            break;
        case platform::CursorShape::SizeNESW:
            cursor = IDC_SIZENESW;
            break;
        case platform::CursorShape::Arrow:
            break;
    }
    SetCursor(LoadCursorW(nullptr, cursor));
}

void Win32WindowSystem::CaptureMouse(Hwnd hwnd) {
    SetCapture(ToHwnd(hwnd));
}

// Takes no window: it ends the capture of whichever window of this thread has it.
void Win32WindowSystem::ReleaseMouse() {
    ReleaseCapture();
}

}  // namespace win32backend
