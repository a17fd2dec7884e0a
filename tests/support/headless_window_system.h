// An in-memory window system for unit tests: windows with bounds, z-order, owner, styles,
// visibility and foreground; a message queue with synchronous sends that re-enter the
// window procedure; a settable work area and cursor. Deterministic and single-threaded,
// except PostToWindow, which any thread may call.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace headless {

struct HeadlessWindow {
    int id = 0;
    std::wstring className;
    std::wstring title;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    platform::Hwnd owner = nullptr;
    platform::WindowProcFn proc = nullptr;
    platform::Rect bounds;  // screen coordinates; client area = the whole window
    bool alive = true;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    // Layered attributes and content.
    platform::ColorRef layeredKey = 0;
    std::uint8_t layeredAlpha = 255;
    std::uint32_t layeredFlags = 0;
    platform::Surface layeredContent;
    int layeredUpdates = 0;
    // Window region: a round rectangle, when set.
    bool hasRegion = false;
    platform::Rect regionRect;
    int regionEllipseWidth = 0;
    int regionEllipseHeight = 0;
    // Painting.
    platform::Surface surface;
    platform::Rect invalid;  // empty when valid
    bool erasePending = false;
    int paints = 0;
    // Mouse tracking requests: flags and hover time of the last, and how many.
    int trackRequests = 0;
    std::uint32_t trackFlags = 0;
    std::uint32_t trackHoverMs = 0;
    int systemMoves = 0;           // WM_SYSCOMMAND SC_MOVE reaching the default procedure
    std::vector<int> systemSizes;  // the WMSZ_* edge of each SC_SIZE that reached it
    // Every message the window procedure received, in order (message numbers).
    std::vector<std::uint32_t> received;
    // Every message that reached the default window procedure, in order.
    std::vector<std::uint32_t> defaulted;
    // What a screen reader would read of the window, and the focus moves it was told of.
    platform::AccessibleContent* accessible = nullptr;
    std::vector<std::size_t> accessibleFocusMoves;
};

class HeadlessWindowSystem final : public platform::WindowSystem {
  public:
    HeadlessWindowSystem();
    ~HeadlessWindowSystem() override;

    // --- test controls -------------------------------------------------------------------
    void SetWorkArea(const platform::Rect& r) { workArea_ = r; }
    void SetCursorPosition(platform::Point p) { cursor_ = p; }
    // What IsKeyDown answers for a virtual key, as the keyboard holds it now.
    void SetKeyDown(platform::WParam virtualKey, bool down) {
        if (down)
            keysHeld_.insert(virtualKey);
        else
            keysHeld_.erase(virtualKey);
    }
    // Makes a window of another process the foreground window.
    void SetForeignForeground();
    HeadlessWindow* Find(platform::Hwnd hwnd);
    const HeadlessWindow* Find(platform::Hwnd hwnd) const;
    // Live top-level windows, topmost first.
    std::vector<platform::Hwnd> ZOrder() const;
    std::vector<platform::Hwnd> LiveWindows() const;
    // Every window ever created, in creation order, destroyed ones included.
    std::vector<platform::Hwnd> AllWindows() const { return created_; }
    // Dispatches queued (and synthesised paint) messages until the queue is empty or the
    // quit message is taken. Answers whether quit was taken.
    bool PumpPending();
    bool QuitPosted() const { return quitPosted_; }
    int QuitCode() const { return quitCode_; }
    std::size_t QueuedCount();
    platform::CursorShape LastCursor() const { return cursor_shape_; }
    platform::Hwnd Capture() const { return capture_; }
    // The exit code WaitMessage reports when the queue runs dry without a quit message:
    // a real loop would wait forever there.
    static constexpr int kIdleExitCode = -999;
    // How long WaitMessage waits for another thread's post before it reports the idle
    // exit; 0 by default, so single-threaded tests never wait.
    int idleWaitMs = 0;

    // --- platform::WindowSystem ----------------------------------------------------------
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
    platform::Hwnd GetForeground() override { return foreground_; }
    bool SetForeground(platform::Hwnd hwnd) override;
    platform::Hwnd SetKeyboardFocus(platform::Hwnd hwnd) override;
    platform::Hwnd KeyboardFocus() const { return focus_; }
    // Every window's screen has this device scale; a change applies to surfaces made after.
    int DeviceScale(platform::Hwnd) override { return deviceScale_; }
    void SetDeviceScale(int scale) { deviceScale_ = scale; }
    platform::Rect GetWorkArea() override { return workArea_; }
    platform::Point GetCursorPosition() override { return cursor_; }
    bool IsKeyDown(platform::WParam virtualKey) override {
        return keysHeld_.count(virtualKey) != 0;
    }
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
    void SetCursorShape(platform::CursorShape shape) override { cursor_shape_ = shape; }
    void CaptureMouse(platform::Hwnd hwnd) override { capture_ = hwnd; }
    void ReleaseMouse() override { capture_ = nullptr; }

    void SetAccessibleContent(platform::Hwnd hwnd, platform::AccessibleContent* content) override {
        if (HeadlessWindow* w = Find(hwnd))
            w->accessible = content;
    }
    void AccessibleFocusMoved(platform::Hwnd hwnd, std::size_t index) override {
        if (HeadlessWindow* w = Find(hwnd))
            w->accessibleFocusMoves.push_back(index);
    }

  private:
    HeadlessWindow* Live(platform::Hwnd hwnd);
    void RaiseToTop(platform::Hwnd hwnd);
    void Activate(platform::Hwnd hwnd);
    bool TakePaintMessage(platform::Message& out);
    bool HasInvalidWindow();
    void ResizeSurface(HeadlessWindow& w);

    std::map<std::wstring, platform::WindowClassInfo> classes_;
    std::map<platform::Hwnd, std::unique_ptr<HeadlessWindow>> windows_;  // records outlive windows
    std::vector<platform::Hwnd> zorder_;                                 // topmost first
    std::vector<platform::Hwnd> created_;  // every window, in creation order
    int nextId_ = 1;
    platform::Hwnd foreground_ = nullptr;
    platform::Hwnd focus_ = nullptr;
    platform::Hwnd capture_ = nullptr;
    platform::Rect workArea_{0, 0, 1920, 1040};
    int deviceScale_ = 1;
    platform::Point cursor_{};
    std::set<platform::WParam> keysHeld_;
    bool dragFullWindows_ = true;
    platform::CursorShape cursor_shape_ = platform::CursorShape::Arrow;
    std::unique_ptr<HeadlessWindow> foreign_;

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<platform::Message> queue_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
};

}  // namespace headless
