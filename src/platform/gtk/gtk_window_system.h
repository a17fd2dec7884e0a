// The window system on GTK 3 (X11). Each window of the application is an undecorated GTK
// toplevel with an RGBA visual, holding a GtkFixed: the form's canvas (a drawing area that
// presents the form's surface) at the bottom, web views on top of it. The message queue is
// the application's own (gtk_message_queue.h), drained by WaitMessage, which turns the GLib
// main loop while the queue is empty; GTK events become window messages.
//
// Checklist (implemented): classes (with the class icon as window icon), windows, styles,
// owner (owned windows stay above their owner and hide while it is minimised), exact
// placement (windows parked off every screen stay unmapped, so no window manager pulls them
// into view) and z-order (topmost = keep-above, restacked by hand where no window manager
// runs), the taskbar hint of tool and app windows, show / hide / minimise, foreground and
// focus, work area, cursor position; the queue (post from any thread, re-entrant sends,
// quit, coalesced mouse moves) and modal loops; painting of the invalid rectangle;
// per-pixel alpha layered content, colour key and constant alpha, with transparent pixels
// cut out of the input and bounding shapes; round window regions; mouse messages with Win32
// meanings (double clicks by Windows' rule, wheel, key flags), mouse-leave and hover
// tracking, hand and arrow cursors, capture; keyboard messages with Win32 virtual keys and
// WM_CHAR from TranslateKeys; the system move of SC_MOVE (the window manager's drag, or our
// own where none offers one) and the system size of SC_SIZE (our own drag). ShowWin may be
// called from any thread.
// Not implemented: SW_SHOWMAXIMIZED without a window manager (nobody maximises; the system
// maximises its game window itself), the keyboard move and size of SC_MOVE / SC_SIZE
// without a held button, WM_SYSCHAR.
//
// Web views (for the browser backend):
// - Put the view's widget into ViewContainer(hwnd) with gtk_fixed_put; it stacks above the
//   canvas. While visible, its allocation counts as solid in the input shape of colour-keyed
//   and layered windows, so it takes the pointer even over key-coloured pixels.
// - Input aimed at a view can pass the application's message filter before GTK sees it:
//   register the view's widget with HoldInputFor(widget, the view's handle). Pointer events
//   on that widget (or inside it), and key events while it holds the window's focus, are
//   then held and queued as Win32 messages (WM_MOUSEMOVE, WM_xBUTTONDOWN / UP / DBLCLK,
//   WM_MOUSEWHEEL, WM_KEYDOWN / UP, WM_SYSKEYDOWN / UP) for the view's handle, with points
//   in the view's own client coordinates, as for the browser's child window on Windows.
//   When the loop dispatches such a message, DispatchToWindow hands the held GTK event on
//   to GTK (the handle needs no window procedure); TranslateKeys makes no WM_CHAR for it
//   (the page gets its text from the key event). A filter that consumes the message drops
//   the event. A view's PreTranslateMessage that handles such a message itself and answers
//   nonzero can still pass the event on first with DeliverHeldInput(msg). Widgets that are
//   not registered take their input from GTK directly.
// - The pointer moving from the canvas onto a view is a mouse leave for the form, as a
//   child window is on Windows.
// - While a GTK grab is active (a message box, a menu), events go to GTK directly.
// - DestroyWin destroys the toplevel with every widget in it: a view that outlives its
//   window holds its own reference to its widget.
//
// Threads: the UI thread (MarkUiThread before the first window), except PostToWindow and
// ShowWin (any thread).
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gtk/gtk_frame_shape_nudge.h"
#include "platform/gtk/gtk_input_rules.h"
#include "platform/gtk/gtk_message_queue.h"
#include "platform/gtk/gtk_move_drag.h"
#include "platform/gtk/gtk_window_pixels.h"
#include "platform/gtk/launch_identity.h"
#include "platform/window_system.h"

namespace gtkbackend {

class GtkWindowSystem;

struct PendingMove {
    platform::Point at;
    gint64 time = 0;  // g_get_monotonic_time() when it was asked for
};

struct LinuxWindow {
    GtkWindowSystem* system = nullptr;
    std::wstring className;
    platform::WindowProcFn proc = nullptr;
    bool doubleClicks = false;  // CS_DBLCLKS of the class
    std::wstring title;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    platform::Hwnd owner = nullptr;
    bool alive = true;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool hiddenWithOwner = false;    // hidden because its owner is minimised
    bool unmappedMinimized = false;  // "minimised" by unmapping: no window manager runs
    platform::Rect bounds;           // screen coordinates; the client area is the whole window
    std::deque<PendingMove> pendingMoves;  // positions asked of X, not yet configured
    GtkWidget* toplevel = nullptr;
    GtkWidget* fixed = nullptr;   // holds the canvas and the web views
    GtkWidget* canvas = nullptr;  // presents the window's content
    int scale = 1;                // device scale of the surfaces: the window's scale factor
    platform::Surface surface;    // what WM_PAINT draws into, at the device scale
    platform::Rect invalid;
    bool erasePending = false;

    // Layered windows: colour key / constant alpha, or per-pixel alpha content.
    bool keyed = false;
    std::uint32_t keyRgb = 0;
    std::uint8_t constantAlpha = 255;
    bool hasLayeredContent = false;
    platform::Surface layered;  // UpdateLayeredContent's premultiplied picture, until uploaded
    // The same picture in the X server (owned), uploaded at its first draw: as with
    // UpdateLayeredWindow, the system keeps the content, the client no copy of it.
    cairo_surface_t* layeredOnServer = nullptr;
    bool layeredStaysHere = false;  // the server could not take it
    bool painted = false;           // the first paint happened (the key is shown from then on)
    SolidMask solid;                // pixels that take the pointer
    SolidMask opaque;               // colour-keyed windows: the device pixels shown (not the key)
    // Window region (SetRoundRegion), when set.
    bool hasRegion = false;
    std::vector<platform::Rect> region;
    // The shapes last given to X (owned; null: none set), to skip unchanged ones.
    cairo_region_t* inputShape = nullptr;
    cairo_region_t* boundingShape = nullptr;

    // Mouse.
    bool pointerInside = false;
    bool trackLeave = false;
    bool trackHover = false;
    std::uint32_t hoverMs = 400;
    platform::Point hoverAnchor;  // client point the hover time runs from
    guint hoverTimer = 0;
    platform::CursorShape cursor = platform::CursorShape::Arrow;
};

class GtkWindowSystem final : public platform::WindowSystem {
  public:
    GtkWindowSystem();
    ~GtkWindowSystem() override;

    // The record behind a handle, or null for an unknown or destroyed window; its GTK
    // window is made now if it has none yet.
    LinuxWindow* Live(platform::Hwnd hwnd);
    // The same record, without making its GTK window (its toplevel may be null): for what
    // only reads or writes the record.
    LinuxWindow* Record(platform::Hwnd hwnd);
    static platform::Hwnd HandleOf(LinuxWindow* w) { return reinterpret_cast<platform::Hwnd>(w); }

    // --- for the other pieces of the Linux backend -------------------------------------
    // The container web views go into (see the file comment), or null.
    GtkFixed* ViewContainer(platform::Hwnd hwnd);
    // Input on widget (a web view put into ViewContainer) is held for the message loop:
    // queued with hwnd = target, the handle that names the view, before GTK sees it (see
    // the file comment). A null target ends it.
    static void HoldInputFor(GtkWidget* widget, platform::Hwnd target);
    // Whether widget is, or lies inside, a widget registered with HoldInputFor.
    static bool HoldsInput(GtkWidget* widget);
    // The window's GTK toplevel, for dialogs and menus it owns; null when not live.
    GtkWindow* ToplevelOf(platform::Hwnd hwnd);
    // The GTK event held behind msg when msg is the message the loop took last and it came
    // from input aimed at a web view; null otherwise.
    const GdkEvent* HeldEventOf(const platform::Message& msg);
    // Hands the GTK events held behind msg to GTK now (once); false when there are none.
    bool DeliverHeldInput(const platform::Message& msg);
    // Runs a modal loop (a message box's, a menu's) until finished() answers true: GTK
    // events, posted messages and paints are handled; input messages already queued wait
    // for the main loop. Answers false when the quit message arrived, which stays queued
    // for the main loop, as on Windows.
    bool RunModalLoop(const std::function<bool()>& finished);
    // A second start asked for the client's windows (launch_identity.h): the windows
    // activated while its request is handled are presented with its time and startup id,
    // so that a window manager that prevents focus stealing gives them the focus.
    void TakeLaunch(const LaunchIdentity& launch);
    // The last button press or release of any window, for grabs and menus; null if none.
    GdkEvent* LastButtonEvent() { return lastButton_; }

    bool RegisterAppClass(const platform::WindowClassInfo& info) override;
    platform::Hwnd NewWindow(std::uint32_t exStyle, const std::wstring& className,
                             const std::wstring& windowName, std::uint32_t style, int x, int y,
                             int width, int height, platform::Hwnd owner) override;
    bool DestroyWin(platform::Hwnd hwnd) override;
    bool IsLiveWindow(platform::Hwnd hwnd) override { return Record(hwnd) != nullptr; }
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
    bool GetDragFullWindows() override { return dragFullWindows_; }
    void SetDragFullWindows(bool on) override { dragFullWindows_ = on; }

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
    // gtk_window_accessible.cpp: the canvas's accessible object shows the content.
    void SetAccessibleContent(platform::Hwnd hwnd, platform::AccessibleContent* content) override;
    void AccessibleFocusMoved(platform::Hwnd hwnd, std::size_t index) override;

  private:
    // gtk_window_system.cpp: windows, placement, messages, painting.
    bool ShowWinHere(platform::Hwnd hwnd, int command);
    // Makes the window's GTK widgets from its record.
    void Build(LinuxWindow& w);
    void ApplyExStyle(LinuxWindow& w);
    static void ReleaseContent(LinuxWindow& w);
    void Activate(platform::Hwnd hwnd);
    void MarkForeground(platform::Hwnd hwnd);
    void Restack(platform::Hwnd raised);
    void RaiseWithOwned(platform::Hwnd hwnd);
    void MoveTo(LinuxWindow& w, int x, int y);
    static bool OnSomeMonitor(const platform::Rect& r);
    void SyncMapped(LinuxWindow& w);
    void HideOwnedForMinimize(platform::Hwnd owner);
    void ShowOwnedAfterRestore(platform::Hwnd owner);
    bool TakePaintMessage(platform::Message& out);
    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnFocusIn(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnFocusOut(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer data);

    // gtk_window_layered.cpp: presentation and shapes.
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data);
    // The window moved to a screen of another scale factor: its surfaces are made anew.
    static void OnScaleFactor(GtkWidget* widget, GParamSpec* spec, gpointer data);
    static void OnMapped(GtkWidget* widget, gpointer data);
    static void OnFixedAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer data);
    static void OnCompositedChanged(GdkScreen* screen, gpointer data);
    void ResizeSurfaces(LinuxWindow& w);
    void UpdateShapes(LinuxWindow& w);
    // The keyed window's rectangle r (logical) was painted: what it shows follows.
    void UpdateKeyed(LinuxWindow& w, const platform::Rect& r);
    static void DropLayeredContent(LinuxWindow& w);

    // gtk_view_focus.cpp: a page that takes the focus on a click activates its window.
    void FollowViewFocus(const GdkEvent* press);

    // gtk_window_input.cpp: GTK input to window messages.
    static void OnGdkEvent(GdkEvent* event, gpointer data);
    static gboolean OnCanvasButton(GtkWidget* widget, GdkEventButton* event, gpointer data);
    static gboolean OnCanvasMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data);
    static gboolean OnCanvasScroll(GtkWidget* widget, GdkEventScroll* event, gpointer data);
    static gboolean OnCanvasCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer data);
    static gboolean OnCanvasGrabBroken(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnHoverTimer(gpointer data);
    void ConnectInput(LinuxWindow& w);
    bool InterceptEvent(GdkEvent* event);
    LinuxWindow* WindowOfGdk(GdkWindow* gdk);
    void QueueKey(LinuxWindow& w, GdkEventKey* event, GtkWidget* view);
    bool QueueHeldPointer(LinuxWindow& w, GdkEvent* event, GtkWidget* view);
    void QueueMouse(LinuxWindow& w, std::uint32_t message, platform::WParam wParam,
                    platform::LParam lParam, std::shared_ptr<HeldInput> held = nullptr);
    void RestartHover(LinuxWindow& w, platform::Point at);
    void StopTracking(LinuxWindow& w);
    void StartSystemDrag(platform::Hwnd hwnd, int edge);
    void FollowMoveDrag(double rootX, double rootY);
    void ForgetInput(platform::Hwnd hwnd);
    // Every press goes through the rule; window is what counts as the same window.
    bool DoubleClickFor(const void* window, bool classDoubleClicks, const GdkEventButton& event);

    std::map<std::wstring, platform::WindowClassInfo> classes_;
    std::map<platform::Hwnd, std::unique_ptr<LinuxWindow>> windows_;  // records outlive windows
    std::vector<platform::Hwnd> order_;                               // creation order
    platform::Hwnd foreground_ = nullptr;
    platform::Hwnd focus_ = nullptr;
    bool dragFullWindows_ = true;

    GtkMessageQueue queue_;

    // Input.
    // From GTK's settings, read at the first click: reading them loads the theme.
    std::optional<DoubleClickRule> doubleClick_;
    std::set<std::uint16_t> keysDown_;            // hardware keycodes, for the repeat bit
    std::set<platform::WParam> virtualKeysDown_;  // the same keys' virtual keys
    GdkEvent* lastButton_ = nullptr;
    platform::Hwnd pointerWindow_ = nullptr;  // the window under the pointer
    platform::Hwnd capture_ = nullptr;
    GtkMoveDrag drag_;  // our own system move or size, while it runs
    // Made when the pointer first needs one.
    std::array<GdkCursor*, 6> cursors_{};  // by CursorShape
    gulong compositedHandler_ = 0;
    FrameShapeNudge frameShapes_;  // shapes reach the screen under xcompmgr and a frame
    // The latest second start's launch, and until when (monotonic time) it is used.
    std::optional<LaunchIdentity> launch_;
    gint64 launchUntil_ = 0;
};

}  // namespace gtkbackend
