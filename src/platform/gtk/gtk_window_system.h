// The window system on GTK 3 (X11). Each window of the application is an undecorated GTK
// toplevel with an RGBA visual, holding a GtkFixed: the form's canvas (a drawing area that
// presents the form's surface) at the bottom, web views on top of it. The message queue is
// the application's own, drained by WaitMessage, which turns the GLib main loop while the
// queue is empty; GTK events become window messages.
//
// Checklist: classes, windows, styles, owner, placement and z-order, show/hide/minimise,
// foreground and focus, work area, cursor position, the queue (post from any thread,
// re-entrant sends, quit), painting of the invalid rectangle.
// Not here yet (platform::NotImplemented when called): layered content, colour key, window
// regions, mouse tracking, cursors, capture and the system move of WM_SYSCOMMAND.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/window_system.h"

namespace gtkbackend {

class GtkWindowSystem;

struct LinuxWindow {
    GtkWindowSystem* system = nullptr;
    std::wstring className;
    platform::WindowProcFn proc = nullptr;
    std::wstring title;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    platform::Hwnd owner = nullptr;
    bool alive = true;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    platform::Rect bounds;  // screen coordinates; the client area is the whole window
    GtkWidget* toplevel = nullptr;
    GtkWidget* fixed = nullptr;   // holds the canvas and the web views
    GtkWidget* canvas = nullptr;  // presents `surface`
    platform::Surface surface;
    platform::Rect invalid;
    bool erasePending = false;
};

class GtkWindowSystem final : public platform::WindowSystem {
  public:
    GtkWindowSystem();
    ~GtkWindowSystem() override;

    // The record behind a handle, or null for an unknown or destroyed window.
    LinuxWindow* Live(platform::Hwnd hwnd);
    static platform::Hwnd HandleOf(LinuxWindow* w) { return reinterpret_cast<platform::Hwnd>(w); }
    // Queues a message from a GTK event (UI thread).
    void Enqueue(const platform::Message& msg);

    bool RegisterAppClass(const platform::WindowClassInfo& info) override;
    platform::Hwnd NewWindow(std::uint32_t exStyle, const std::wstring& className,
                             const std::wstring& windowName, std::uint32_t style, int x, int y,
                             int width, int height, platform::Hwnd owner) override;
    bool DestroyWin(platform::Hwnd hwnd) override;
    bool IsLiveWindow(platform::Hwnd hwnd) override { return Live(hwnd) != nullptr; }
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
    platform::Rect GetWorkArea() override;
    platform::Point GetCursorPosition() override;
    bool GetDragFullWindows() override { return dragFullWindows_; }
    void SetDragFullWindows(bool on) override { dragFullWindows_ = on; }

    bool PostToWindow(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wParam,
                      platform::LParam lParam) override;
    platform::LResult SendToWindow(platform::Hwnd hwnd, std::uint32_t message,
                                   platform::WParam wParam, platform::LParam lParam) override;
    void PostQuit(int exitCode) override;
    int WaitMessage(platform::Message& out) override;
    void TranslateKeys(const platform::Message&) override {}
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

  private:
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data);
    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnFocusIn(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnFocusOut(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer data);

    bool TakePaintMessage(platform::Message& out);
    void ApplyExStyle(LinuxWindow& w);
    void Activate(platform::Hwnd hwnd);

    std::map<std::wstring, platform::WindowClassInfo> classes_;
    std::map<platform::Hwnd, std::unique_ptr<LinuxWindow>> windows_;  // records outlive windows
    platform::Hwnd foreground_ = nullptr;
    platform::Hwnd focus_ = nullptr;
    bool dragFullWindows_ = true;

    std::mutex queueMutex_;
    std::deque<platform::Message> queue_;
};

}  // namespace gtkbackend
