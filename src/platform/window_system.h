// Windows, the message queue, painting, layered content, regions, mouse tracking, cursors.
// Shaped after the Win32 calls the system makes (the comment on each names it), so the
// Windows backend is a pass-through.
//
// Threads: everything here is for the UI thread, except the calls marked "any thread".
// The Linux backend marshals those to the UI thread and waits for them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/accessible.h"
#include "platform/surface.h"
#include "platform/types.h"

namespace platform {

// The arrow, the hand over links, and the four sizing arrows (IDC_SIZEWE, IDC_SIZENS,
// IDC_SIZENWSE, IDC_SIZENESW).
enum class CursorShape { Arrow, Hand, SizeWE, SizeNS, SizeNWSE, SizeNESW };

struct WindowClassInfo {
    std::wstring className;
    WindowProcFn proc = nullptr;
    std::uint32_t classStyle = 0;  // CS_* bits
    int iconId = 0;                // group icon resource, large and small
    int backgroundColorIndex = 0;  // system colour index + 1 of the class brush
};

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // --- classes and windows ---------------------------------------------------------
    virtual bool RegisterAppClass(const WindowClassInfo& info) = 0;  // RegisterClassExW
    // CreateWindowExW. Sends WM_CREATE to the class procedure before it returns.
    virtual Hwnd NewWindow(std::uint32_t exStyle, const std::wstring& className,
                           const std::wstring& windowName, std::uint32_t style, int x, int y,
                           int width, int height, Hwnd owner) = 0;
    // DestroyWindow: WM_DESTROY reaches the procedure while the handle is still valid.
    virtual bool DestroyWin(Hwnd hwnd) = 0;
    virtual bool IsLiveWindow(Hwnd hwnd) = 0;                        // IsWindow
    virtual bool SetTitle(Hwnd hwnd, const std::wstring& text) = 0;  // SetWindowTextW
    virtual std::wstring GetTitle(Hwnd hwnd) = 0;
    virtual std::uint32_t GetStyle(Hwnd hwnd) = 0;  // GWL_STYLE
    virtual void SetStyle(Hwnd hwnd, std::uint32_t style) = 0;
    virtual std::uint32_t GetExStyle(Hwnd hwnd) = 0;  // GWL_EXSTYLE
    virtual void SetExStyle(Hwnd hwnd, std::uint32_t exStyle) = 0;
    virtual Hwnd GetOwner(Hwnd hwnd) = 0;  // GW_OWNER

    // SetWindowPos, with the kHwnd* insert-after values and the swp:: flags.
    virtual bool PlaceWindow(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width, int height,
                             std::uint32_t flags) = 0;
    virtual bool MoveWin(Hwnd hwnd, int x, int y, int width, int height, bool repaint) = 0;
    // ShowWindow with an sw:: command; answers whether the window was visible. Any thread.
    virtual bool ShowWin(Hwnd hwnd, int command) = 0;
    virtual bool IsVisible(Hwnd hwnd) = 0;        // IsWindowVisible
    virtual bool IsMinimized(Hwnd hwnd) = 0;      // IsIconic
    virtual bool IsMaximized(Hwnd hwnd) = 0;      // IsZoomed
    virtual Rect GetWindowBounds(Hwnd hwnd) = 0;  // GetWindowRect, screen coordinates
    virtual Rect GetClientArea(Hwnd hwnd) = 0;    // GetClientRect
    virtual Point ClientToScreenPoint(Hwnd hwnd, Point p) = 0;
    virtual Point ScreenToClientPoint(Hwnd hwnd, Point p) = 0;
    virtual Hwnd GetForeground() = 0;
    virtual bool SetForeground(Hwnd hwnd) = 0;
    virtual Hwnd SetKeyboardFocus(Hwnd hwnd) = 0;  // SetFocus; answers the previous focus
    // The device pixels per logical pixel of the window's screen: 1, or 2 on a HiDPI screen
    // (larger scales answer 2). With no window, that of the screen new windows open on.
    // Positions, sizes, points and rectangles of this interface are logical throughout; a
    // window's painting surface has this scale (GetDpiForWindow / 96 on Windows).
    virtual int DeviceScale(Hwnd hwnd) = 0;
    virtual Rect GetWorkArea() = 0;  // SPI_GETWORKAREA
    // The work area of the screen nearest to r (MonitorFromRect, MONITOR_DEFAULTTONEAREST,
    // then its rcWork); where screens are not told apart, the work area.
    virtual Rect GetWorkAreaNearest(const Rect& r) {
        (void)r;
        return GetWorkArea();
    }
    virtual Point GetCursorPosition() = 0;  // GetCursorPos, screen coordinates
    // GetKeyState(virtualKey) < 0: the key is held now, whichever window saw it go down.
    // Linux asks X for Shift (0x10), Ctrl (0x11) and Alt (0x12); other keys answer from
    // the key events the application's windows received.
    virtual bool IsKeyDown(WParam virtualKey) = 0;
    virtual bool GetDragFullWindows() = 0;  // SPI_GETDRAGFULLWINDOWS
    virtual void SetDragFullWindows(bool on) = 0;

    // --- the message queue -----------------------------------------------------------
    virtual bool PostToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam,
                              LParam lParam) = 0;  // PostMessageW; any thread
    // SendMessageW: calls the procedure at once, re-entering it when called from inside it.
    virtual LResult SendToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                 LParam lParam) = 0;
    virtual void PostQuit(int exitCode) = 0;  // PostQuitMessage
    // GetMessageW: 1 for a message, 0 for the quit message (exit code in wParam), -1 on error.
    virtual int WaitMessage(Message& out) = 0;
    virtual void TranslateKeys(const Message& msg) = 0;        // TranslateMessage
    virtual LResult DispatchToWindow(const Message& msg) = 0;  // DispatchMessageW
    // DefWindowProcW: WM_CLOSE destroys, WM_SYSCOMMAND moves, sizes and minimises, ...
    virtual LResult DefaultProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) = 0;

    // --- painting --------------------------------------------------------------------
    virtual void InvalidateArea(Hwnd hwnd, const Rect* rect, bool erase) = 0;  // InvalidateRect
    virtual void UpdateNow(Hwnd hwnd) = 0;                                     // UpdateWindow
    // RedrawWindow(RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW): repaints at once.
    virtual void RedrawNow(Hwnd hwnd, const Rect* rect) = 0;
    // BeginPaint / EndPaint: the window's surface clipped to the invalid area, erased with
    // the class brush where an erase is pending. EndPaint presents what was drawn.
    virtual DrawTarget BeginPainting(Hwnd hwnd) = 0;
    virtual void EndPainting(Hwnd hwnd) = 0;

    // --- layered content and regions -------------------------------------------------
    // SetLayeredWindowAttributes with lwa:: flags: colour key and/or constant alpha.
    virtual bool SetLayeredAttributes(Hwnd hwnd, ColorRef key, std::uint8_t alpha,
                                      std::uint32_t flags) = 0;
    // UpdateLayeredWindow(ULW_ALPHA, AC_SRC_ALPHA): the window shows this premultiplied
    // surface with per-pixel alpha at its current position.
    virtual bool UpdateLayeredContent(Hwnd hwnd, const Surface& content,
                                      std::uint8_t constantAlpha) = 0;
    // CreateRoundRectRgn + SetWindowRgn; the window owns the region afterwards.
    virtual bool SetRoundRegion(Hwnd hwnd, const Rect& rect, int ellipseWidth, int ellipseHeight,
                                bool redraw) = 0;

    // --- mouse -----------------------------------------------------------------------
    // _TrackMouseEvent with tme:: flags; WM_MOUSELEAVE / WM_MOUSEHOVER arrive once each.
    virtual bool TrackMouse(Hwnd hwnd, std::uint32_t flags, std::uint32_t hoverMs) = 0;
    virtual void SetCursorShape(CursorShape shape) = 0;  // SetCursor(LoadCursor(...))
    virtual void CaptureMouse(Hwnd hwnd) = 0;            // SetCapture
    virtual void ReleaseMouse() = 0;                     // ReleaseCapture

    // --- accessibility (platform/accessible.h) -----------------------------------------
    // The window's controls as a screen reader sees them (null: none). The content stays
    // the caller's and must outlive the window or be unset first. Windows backends that
    // have no accessibility layer ignore both calls.
    virtual void SetAccessibleContent(Hwnd, AccessibleContent*) {}
    // The keyboard focus moved to the content's item at index (NotifyWinEvent
    // EVENT_OBJECT_FOCUS), so a screen reader announces it.
    virtual void AccessibleFocusMoved(Hwnd, std::size_t) {}
};

}  // namespace platform
