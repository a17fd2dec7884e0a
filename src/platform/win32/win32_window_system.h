// The window system on Win32: every call is the Win32 call its interface comment names,
// with the core's constants passed through unchanged (they carry Win32's values).
//
// Checklist (implemented): RegisterClassExW of the application's class, with the class
// icon from the resources; CreateWindowExW with the styles, extended styles and owner as
// given; DestroyWindow, IsWindow, titles, GWL_STYLE / GWL_EXSTYLE, GW_OWNER; SetWindowPos
// with HWND_TOP / BOTTOM / TOPMOST / NOTOPMOST and the SWP_ flags, MoveWindow, ShowWindow
// (any thread, as on Windows), IsWindowVisible / IsIconic / IsZoomed, window and client
// rectangles, point conversion, foreground and focus, SPI_GETWORKAREA, GetCursorPos,
// GetKeyState, SPI_GET/SETDRAGFULLWINDOWS; the real queue: PostMessageW, SendMessageW,
// PostQuitMessage, GetMessageW / TranslateMessage / DispatchMessageW (the core's message
// filter runs between them, in the core's loop), DefWindowProcW (WM_SYSCOMMAND moves with
// SC_MOVE | HTCAPTION, sizes, minimises); TrackMouseEvent, SetCursor, SetCapture /
// ReleaseCapture. Painting, layered content and regions: win32_window_paint.cpp.
// Not here: window classes other than the application's (the web view's host window
// registers its own), dialogs, timers.
//
// Each window of the class carries a small record in GWLP_USERDATA (not class or window
// extra bytes, which the class keeps at 0): the core's procedure and the window's surface.
// It is made at WM_NCCREATE and freed at WM_NCDESTROY; messages that come before
// WM_NCCREATE (WM_GETMINMAXINFO) go to DefWindowProcW.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "platform/window_system.h"

namespace win32backend {

class Win32WindowSystem final : public platform::WindowSystem {
  public:
    Win32WindowSystem() = default;
    Win32WindowSystem(const Win32WindowSystem&) = delete;
    Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

    bool RegisterAppClass(const platform::WindowClassInfo& info) override;
    platform::Hwnd NewWindow(std::uint32_t exStyle, const std::wstring& className,
                             const std::wstring& windowName, std::uint32_t style, int x, int y,
                             int width, int height, platform::Hwnd owner) override;
    bool DestroyWin(platform::Hwnd hwnd) override;
    bool IsLiveWindow(platform::Hwnd hwnd) override;
    bool SetTitle(platform::Hwnd hwnd, const std::wstring& text) override;
    std::wstring GetTitle(platform::Hwnd hwnd) override;
    std::uint32_t GetStyle(platform::Hwnd hwnd) override;
    void SetStyle(platform::Hwnd hwnd, std::uint32_t style) override;
    std::uint32_t GetExStyle(platform::Hwnd hwnd) override;
    void SetExStyle(platform::Hwnd hwnd, std::uint32_t exStyle) override;
    platform::Hwnd GetOwner(platform::Hwnd hwnd) override;

    bool PlaceWindow(platform::Hwnd hwnd, platform::Hwnd insertAfter, int x, int y, int width,
                     int height, std::uint32_t flags) override;
    bool MoveWin(platform::Hwnd hwnd, int x, int y, int width, int height, bool repaint) override;
    bool ShowWin(platform::Hwnd hwnd, int command) override;
    bool IsVisible(platform::Hwnd hwnd) override;
    bool IsMinimized(platform::Hwnd hwnd) override;
    bool IsMaximized(platform::Hwnd hwnd) override;
    platform::Rect GetWindowBounds(platform::Hwnd hwnd) override;
    platform::Rect GetClientArea(platform::Hwnd hwnd) override;
    platform::Point ClientToScreenPoint(platform::Hwnd hwnd, platform::Point p) override;
    platform::Point ScreenToClientPoint(platform::Hwnd hwnd, platform::Point p) override;
    platform::Hwnd GetForeground() override;
    bool SetForeground(platform::Hwnd hwnd) override;
    platform::Hwnd SetKeyboardFocus(platform::Hwnd hwnd) override;
    int DeviceScale(platform::Hwnd hwnd) override;
    platform::Rect GetWorkArea() override;
    platform::Rect GetWorkAreaNearest(const platform::Rect& r) override;
    platform::Point GetCursorPosition() override;
    bool IsKeyDown(platform::WParam virtualKey) override;
    bool GetDragFullWindows() override;
    void SetDragFullWindows(bool on) override;

    bool PostToWindow(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wParam,
                      platform::LParam lParam) override;
    platform::LResult SendToWindow(platform::Hwnd hwnd, std::uint32_t message,
                                   platform::WParam wParam, platform::LParam lParam) override;
    void PostQuit(int exitCode) override;
    int WaitMessage(platform::Message& out) override;
    void TranslateKeys(const platform::Message& msg) override;
    platform::LResult DispatchToWindow(const platform::Message& msg) override;
    platform::LResult DefaultProc(platform::Hwnd hwnd, std::uint32_t message,
                                  platform::WParam wParam, platform::LParam lParam) override;

    void InvalidateArea(platform::Hwnd hwnd, const platform::Rect* rect, bool erase) override;
    void UpdateNow(platform::Hwnd hwnd) override;
    void RedrawNow(platform::Hwnd hwnd, const platform::Rect* rect) override;
    platform::DrawTarget BeginPainting(platform::Hwnd hwnd) override;
    void EndPainting(platform::Hwnd hwnd) override;

    bool SetLayeredAttributes(platform::Hwnd hwnd, platform::ColorRef key, std::uint8_t alpha,
                              std::uint32_t flags) override;
    bool UpdateLayeredContent(platform::Hwnd hwnd, const platform::Surface& content,
                              std::uint8_t constantAlpha) override;
    bool SetRoundRegion(platform::Hwnd hwnd, const platform::Rect& rect, int ellipseWidth,
                        int ellipseHeight, bool redraw) override;

    bool TrackMouse(platform::Hwnd hwnd, std::uint32_t flags, std::uint32_t hoverMs) override;
    void SetCursorShape(platform::CursorShape shape) override;
    void CaptureMouse(platform::Hwnd hwnd) override;
    void ReleaseMouse() override;
    // WM_GETOBJECT answers with the content (win32_accessible.h).
    void SetAccessibleContent(platform::Hwnd hwnd, platform::AccessibleContent* content) override;
    void AccessibleFocusMoved(platform::Hwnd hwnd, std::size_t index) override;

    // The record each window of the class carries (see above).
    struct WindowRecord {
        platform::WindowProcFn proc = nullptr;
        COLORREF background = 0;    // the class brush's colour
        platform::Surface surface;  // the client area as the core last painted it
        PAINTSTRUCT paint{};
        bool painting = false;
        bool erasePending = false;  // WM_ERASEBKGND was answered since the last paint
        // What WM_GETOBJECT shows of the window (win32_accessible.h); the core's.
        platform::AccessibleContent* accessible = nullptr;
    };
    static WindowRecord* RecordOf(HWND hwnd);

  private:
    struct ClassEntry {
        platform::WindowProcFn proc = nullptr;
        COLORREF background = 0;
    };
    static LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::map<std::wstring, ClassEntry> classes_;
};

}  // namespace win32backend
