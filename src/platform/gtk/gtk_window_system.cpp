// Windows, placement and z-order, showing, the message queue and painting. Presentation
// and shapes are in gtk_window_layered.cpp, input in gtk_window_input.cpp.
#include "platform/gtk/gtk_window_system.h"

#include <algorithm>

#include "platform/gtk/gtk_accessible.h"
#include "platform/gtk/gtk_icon_picture.h"
#include "platform/gtk/gtk_text.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/gtk/gtk_x11_wm.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

constexpr std::uint32_t kClassBrushArgb = 0xFFFFFFFF;  // COLOR_WINDOW: white
constexpr std::uint32_t kClassDoubleClicks = 0x0008;   // CS_DBLCLKS
// MoveTo drops the oldest entry beyond this number, so moves whose configure events never come
// cannot pile up.
constexpr std::size_t kMaxPendingMoves = 64;
constexpr gint64 kPendingMoveLifeUs = 500000;  // how long a move of ours may take to arrive

// GTK's own handler, which OnGdkEvent stands in front of while this object lives.
void GtkDefaultEventHandler(GdkEvent* event, gpointer) {
    gtk_main_do_event(event);
}

}  // namespace

GtkWindowSystem::GtkWindowSystem() {
    // GDK keeps a single event handler for the process, so a second object of this class would
    // take the events from the first.
    gdk_event_handler_set(OnGdkEvent, this, nullptr);
    if (GdkScreen* screen = gdk_screen_get_default()) {
        compositedHandler_ =
            g_signal_connect(screen, "composited-changed", G_CALLBACK(OnCompositedChanged), this);
    }
}

GtkWindowSystem::~GtkWindowSystem() {
    // GTK's handler goes back before any window is torn down, so that events no longer enter an
    // object that is being destroyed.
    gdk_event_handler_set(GtkDefaultEventHandler, nullptr, nullptr);
    if (compositedHandler_ != 0)
        g_signal_handler_disconnect(gdk_screen_get_default(), compositedHandler_);
    for (auto& [h, w] : windows_) {
        ForgetInput(h);
        if (w->alive && w->toplevel != nullptr)
            gtk_widget_destroy(w->toplevel);
        if (w->inputShape != nullptr)
            cairo_region_destroy(w->inputShape);
        if (w->boundingShape != nullptr)
            cairo_region_destroy(w->boundingShape);
        DropLayeredContent(*w);
    }
    if (lastButton_ != nullptr)
        gdk_event_free(lastButton_);
    for (GdkCursor* cursor : cursors_) {
        if (cursor != nullptr)
            g_object_unref(cursor);
    }
}

// Finds a living window without creating its GTK side, which is enough for queries and messages.
// Unknown and destroyed handles both give null.
LinuxWindow* GtkWindowSystem::Record(Hwnd hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || !it->second->alive)
        return nullptr;
    return it->second.get();
}

// Like Record, but the GTK window exists afterwards, so callers may use toplevel, fixed and
// canvas. The pointer outlasts DestroyWin, which keeps the record in the map; after running a
// window procedure, callers look the handle up again to learn whether the window still lives.
LinuxWindow* GtkWindowSystem::Live(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    if (w != nullptr && w->toplevel == nullptr)
        Build(*w);
    return w;
}

GtkFixed* GtkWindowSystem::ViewContainer(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? GTK_FIXED(w->fixed) : nullptr;
}

GtkWindow* GtkWindowSystem::ToplevelOf(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? GTK_WINDOW(w->toplevel) : nullptr;
}

bool GtkWindowSystem::RegisterAppClass(const WindowClassInfo& info) {
    // A second registration under the same name fails and leaves the first in force. Each window
    // copies the procedure when it is made, while Build looks the class up again for its icon.
    if (info.className.empty() || classes_.count(info.className) != 0)
        return false;
    classes_[info.className] = info;
    return true;
}

Hwnd GtkWindowSystem::NewWindow(std::uint32_t exStyle, const std::wstring& className,
                                const std::wstring& windowName, std::uint32_t style, int x, int y,
                                int width, int height, Hwnd owner) {
    auto cls = classes_.find(className);
    if (cls == classes_.end())
        return nullptr;
    auto record = std::make_unique<LinuxWindow>();
    LinuxWindow* w = record.get();
    w->system = this;
    w->className = className;
    w->proc = cls->second.proc;
    w->doubleClicks = (cls->second.classStyle & kClassDoubleClicks) != 0;
    w->title = windowName;
    // Visibility lives in the record's visible flag and GetStyle adds the bit back, so it is not
    // kept here. ShowWin below sets the flag when the caller asked for a visible window.
    w->style = style & ~ws::Visible;
    w->exStyle = exStyle;
    w->owner = Record(owner) != nullptr ? owner : nullptr;
    // Sizes are raised to at least 1, so 0 x 0 becomes 1 x 1 and the surface is never made with an
    // empty size.
    w->bounds = Rect{x, y, x + std::max(width, 1), y + std::max(height, 1)};
    w->scale = DeviceScale(nullptr);
    w->surface = Surface::Logical(w->bounds.Width(), w->bounds.Height(), w->scale);
    // Its GTK window comes with the first call that needs it (Live): a window that only
    // receives messages (the report starts' hidden login window) never loads the theme.

    Hwnd h = HandleOf(w);
    // The record must be in the map before Create is sent, because SendToWindow finds the
    // procedure through Record and would otherwise drop the message.
    windows_[h] = std::move(record);
    order_.push_back(h);
    SendToWindow(h, wm::Create, 0, 0);
    if ((style & ws::Visible) != 0)
        ShowWin(h, sw::Show);
    // The handlers run by Create or by showing may have destroyed the window already; the caller
    // then gets null instead of a dead handle.
    return Record(h) != nullptr ? h : nullptr;
}

// Makes the GTK side of a record from the state gathered so far: title, bounds, styles and owner.
// Setters called earlier only stored their values, so whatever they skipped for want of a toplevel
// has to be applied here.
void GtkWindowSystem::Build(LinuxWindow& w) {
    w.toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* win = GTK_WINDOW(w.toplevel);
    gtk_window_set_decorated(win, FALSE);
    gtk_widget_set_app_paintable(w.toplevel, TRUE);
    // The visual can only be chosen before the widget is realized. With an alpha channel the
    // window can have see-through pixels; a screen without such a visual keeps the default one.
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(w.toplevel))) {
        gtk_widget_set_visual(w.toplevel, rgba);
    }
    gtk_window_set_title(win, ToUtf8(w.title).c_str());
    auto cls = classes_.find(w.className);
    if (cls != classes_.end() && cls->second.iconId != 0) {
        if (GdkPixbuf* icon = LoadIconPicture(cls->second.iconId)) {
            gtk_window_set_icon(win, icon);
            g_object_unref(icon);
        }
    }
    gtk_window_set_default_size(win, w.bounds.Width(), w.bounds.Height());
    // The window's size is the system's alone: a web view reaching past the client area
    // must not grow the toplevel (GtkFixed asks for room for every child).
    GdkGeometry geometry{};
    // Equal minimum and maximum pin the size, so PlaceWindow has to replace these hints before
    // each resize.
    geometry.min_width = geometry.max_width = w.bounds.Width();
    geometry.min_height = geometry.max_height = w.bounds.Height();
    gtk_window_set_geometry_hints(
        win, nullptr, &geometry,
        static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    // Live builds the owner first if it has no GTK window yet, since the transient parent must be
    // a real GtkWindow. A window without an owner passes null and gets no parent.
    if (LinuxWindow* owner = Live(w.owner))
        gtk_window_set_transient_for(win, GTK_WINDOW(owner->toplevel));
    w.fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(w.toplevel), w.fixed);
    w.canvas = NewAccessibleCanvas();  // its accessible object shows the skinned controls
    gtk_widget_set_size_request(w.canvas, w.bounds.Width(), w.bounds.Height());
    gtk_widget_set_can_focus(w.canvas, TRUE);
    gtk_fixed_put(GTK_FIXED(w.fixed), w.canvas, 0, 0);
    gtk_widget_show_all(w.fixed);
    // The handlers receive the record's address, which stays put because the map holds it by
    // unique_ptr. They can still fire while the widget is being destroyed, which is why the ones
    // below test alive first.
    g_signal_connect(w.canvas, "draw", G_CALLBACK(OnDraw), &w);
    g_signal_connect(w.toplevel, "notify::scale-factor", G_CALLBACK(OnScaleFactor), &w);
    g_signal_connect_after(w.fixed, "size-allocate", G_CALLBACK(OnFixedAllocate), &w);
    g_signal_connect_after(w.toplevel, "map", G_CALLBACK(OnMapped), &w);
    g_signal_connect(w.toplevel, "configure-event", G_CALLBACK(OnConfigure), &w);
    g_signal_connect(w.toplevel, "delete-event", G_CALLBACK(OnDelete), &w);
    g_signal_connect(w.toplevel, "focus-in-event", G_CALLBACK(OnFocusIn), &w);
    g_signal_connect(w.toplevel, "focus-out-event", G_CALLBACK(OnFocusOut), &w);
    g_signal_connect(w.toplevel, "window-state-event", G_CALLBACK(OnWindowState), &w);
    ConnectInput(w);
    ApplyExStyle(w);
    MoveTo(w, w.bounds.left, w.bounds.top);
}

void GtkWindowSystem::ApplyExStyle(LinuxWindow& w) {
    if (w.toplevel == nullptr)
        return;  // applied when it is built
    GtkWindow* win = GTK_WINDOW(w.toplevel);
    // The taskbar rule of Windows: an app window has an entry; otherwise only a window with
    // no owner that is not a tool window has one.
    const bool app = (w.exStyle & wsx::AppWindow) != 0;
    const bool tool = (w.exStyle & wsx::ToolWindow) != 0;
    // An owned window is skipped unless it has the AppWindow bit; that bit wins over ToolWindow as
    // well.
    const bool skip = !app && (tool || w.owner != nullptr);
    gtk_window_set_skip_taskbar_hint(win, skip);
    gtk_window_set_skip_pager_hint(win, skip);
    gtk_window_set_keep_above(win, (w.exStyle & wsx::TopMost) != 0);
}

// Takes a window down in a fixed order: owned windows, then the messages to its procedure, then
// the bookkeeping, then the GTK widgets and the drawn content. False means the handle was unknown
// or already destroyed.
bool GtkWindowSystem::DestroyWin(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    if (w == nullptr)
        return false;
    // The loop walks a copy because each nested call erases from order_. Record is asked again for
    // every entry, as a handler may have destroyed a later one in the meantime.
    for (Hwnd other : std::vector<Hwnd>(order_)) {
        LinuxWindow* o = Record(other);
        if (o != nullptr && o->owner == hwnd)
            DestroyWin(other);
    }
    // Both messages go out while alive is still true; SendToWindow ignores dead records, so
    // clearing the flag earlier would silence them.
    SendToWindow(hwnd, wm::Destroy, 0, 0);
    SendToWindow(hwnd, wm::NcDestroy, 0, 0);
    w->alive = false;
    w->visible = false;
    if (foreground_ == hwnd)
        foreground_ = nullptr;
    if (focus_ == hwnd)
        focus_ = nullptr;
    ForgetInput(hwnd);
    order_.erase(std::remove(order_.begin(), order_.end(), hwnd), order_.end());
    GtkWidget* toplevel = w->toplevel;
    // The record's pointers are cleared before the widget goes, so signals raised by the
    // destruction find a dead record and no half-destroyed widgets.
    w->toplevel = w->fixed = w->canvas = nullptr;
    if (toplevel != nullptr)
        gtk_widget_destroy(toplevel);
    ReleaseContent(*w);
    return true;
}

void GtkWindowSystem::ReleaseContent(LinuxWindow& w) {
    // The record stays, so that a handle is never reused; what it drew does not: a game
    // window's surfaces alone are megabytes, and the client opens one per game.
    w.surface = platform::Surface();
    DropLayeredContent(w);
    w.solid = SolidMask();
    w.opaque = SolidMask();
    w.region.clear();
    w.region.shrink_to_fit();
    w.pendingMoves.clear();
    // The record owns these regions. Setting them to null keeps the destructor, which still visits
    // dead records, from freeing them a second time.
    for (cairo_region_t** shape : {&w.inputShape, &w.boundingShape}) {
        if (*shape != nullptr)
            cairo_region_destroy(*shape);
        *shape = nullptr;
    }
}

bool GtkWindowSystem::SetTitle(Hwnd hwnd, const std::wstring& text) {
    LinuxWindow* w = Record(hwnd);
    if (w == nullptr)
        return false;
    w->title = text;
    // Before the GTK window exists only the record changes; Build reads the title from there.
    if (w->toplevel != nullptr)
        gtk_window_set_title(GTK_WINDOW(w->toplevel), ToUtf8(text).c_str());
    return true;
}

std::wstring GtkWindowSystem::GetTitle(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr ? w->title : std::wstring();
}

std::uint32_t GtkWindowSystem::GetStyle(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    if (w == nullptr)
        return 0;
    // The three state bits are derived from the flags on each call, since the window manager can
    // change minimized and maximized through OnWindowState.
    return w->style | (w->visible ? ws::Visible : 0) | (w->minimized ? ws::Minimize : 0) |
           (w->maximized ? ws::Maximize : 0);
}

void GtkWindowSystem::SetStyle(Hwnd hwnd, std::uint32_t style) {
    // The state bits are dropped, so setting a style cannot show, hide, minimise or maximise a
    // window. Those changes go through ShowWin.
    if (LinuxWindow* w = Record(hwnd))
        w->style = style & ~(ws::Visible | ws::Minimize | ws::Maximize);
}

std::uint32_t GtkWindowSystem::GetExStyle(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr ? w->exStyle : 0;
}

void GtkWindowSystem::SetExStyle(Hwnd hwnd, std::uint32_t exStyle) {
    if (LinuxWindow* w = Record(hwnd)) {
        w->exStyle = exStyle;
        ApplyExStyle(*w);
    }
}

Hwnd GtkWindowSystem::GetOwner(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr ? w->owner : nullptr;
}

// Moves a built window, keeping its size. The bounds are written first because SyncMapped decides
// from them whether the window is on a screen, and the move is noted before GTK is asked so that
// OnConfigure can recognise its echo.
void GtkWindowSystem::MoveTo(LinuxWindow& w, int x, int y) {
    w.bounds = Rect{x, y, x + w.bounds.Width(), y + w.bounds.Height()};
    // The configure events of these moves come later; they must not read as moves made by
    // a window manager (a stale one would pull the window back during a drag).
    w.pendingMoves.push_back(PendingMove{Point{x, y}, g_get_monotonic_time()});
    if (w.pendingMoves.size() > kMaxPendingMoves)
        w.pendingMoves.pop_front();
    gtk_window_move(GTK_WINDOW(w.toplevel), x, y);
    SyncMapped(w);  // a move from the parking place onto a screen maps it
}

// Tests for overlap with half-open edges, so a window that only touches a monitor is not on it. An
// 800 x 600 window at (-2000, -2000) ends at x = -1200 and misses a monitor starting at 0. Without
// a display the answer is true, so nothing counts as parked.
bool GtkWindowSystem::OnSomeMonitor(const Rect& r) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return true;
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkRectangle m;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &m);
        if (r.left < m.x + m.width && r.right > m.x && r.top < m.y + m.height && r.bottom > m.y)
            return true;
    }
    return false;
}

void GtkWindowSystem::SyncMapped(LinuxWindow& w) {
    // A window parked off every screen (the system shows its windows at (-2000, -2000)
    // until their page is ready) stays unmapped: a window manager would pull it back into
    // view. It counts as visible all the same, as it does on Windows.
    const bool map = w.visible && !w.unmappedMinimized && OnSomeMonitor(w.bounds);
    // A parked window comes on screen later in one move (the login pair, when its page has
    // loaded): its X window is made now, so that the move only maps it.
    if (!map && w.visible)
        gtk_widget_realize(w.toplevel);
    // Comparing with the widget's own state makes repeated calls harmless: show and hide run only
    // on a real change.
    if (map == (gtk_widget_get_visible(w.toplevel) != 0))
        return;
    if (map) {
        gtk_window_move(GTK_WINDOW(w.toplevel), w.bounds.left, w.bounds.top);
        gtk_widget_show(w.toplevel);
    } else {
        gtk_widget_hide(w.toplevel);
    }
}

// Applies position, size, stacking, visibility and activation in that order, each unless its flag
// rules it out. Geometry is complete before Move and Size are sent, so a handler that asks for the
// bounds gets the new ones.
bool GtkWindowSystem::PlaceWindow(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width, int height,
                                  std::uint32_t flags) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    GtkWindow* win = GTK_WINDOW(w->toplevel);
    const Rect old = w->bounds;
    Rect next = old;
    if ((flags & swp::NoMove) == 0)
        next = Rect{x, y, x + old.Width(), y + old.Height()};
    if ((flags & swp::NoSize) == 0) {
        // The size counts from next.left and next.top, so it combines with a move or the lack of
        // one. With NoMove, (10, 10)-(110, 60) resized to 200 x 80 becomes (10, 10)-(210, 90).
        next.right = next.left + std::max(width, 1);
        next.bottom = next.top + std::max(height, 1);
    }
    if ((flags & swp::NoZOrder) == 0) {
        if (insertAfter == kHwndTopMost)
            w->exStyle |= wsx::TopMost;
        if (insertAfter == kHwndNoTopMost)
            w->exStyle &= ~wsx::TopMost;
        ApplyExStyle(*w);
    }
    if (next.Width() != old.Width() || next.Height() != old.Height()) {
        GdkGeometry geometry{};
        geometry.min_width = geometry.max_width = next.Width();
        geometry.min_height = geometry.max_height = next.Height();
        // The new hints come before the resize, as the old equal minimum and maximum would hold
        // the window at its former size.
        gtk_window_set_geometry_hints(
            win, nullptr, &geometry,
            static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
        gtk_window_resize(win, next.Width(), next.Height());
        gtk_widget_set_size_request(w->canvas, next.Width(), next.Height());
        // The new size is stored at the old place first. MoveTo below takes its width and height
        // from the bounds, and InvalidateArea its client area, so both need the size already in
        // them.
        w->bounds = Rect{old.left, old.top, old.left + next.Width(), old.top + next.Height()};
        w->surface = Surface::Logical(next.Width(), next.Height(), w->scale);
        ResizeSurfaces(*w);
        InvalidateArea(hwnd, nullptr, true);
    }
    if (next.left != old.left || next.top != old.top) {
        MoveTo(*w, next.left, next.top);
        SendToWindow(hwnd, wm::Move, 0, PointLParam(next.left, next.top));
    }
    if (next.Width() != old.Width() || next.Height() != old.Height())
        SendToWindow(hwnd, wm::Size, 0, PointLParam(next.Width(), next.Height()));
    if (Live(hwnd) == nullptr)
        return true;  // a handler destroyed it
    if ((flags & swp::ShowWindow) != 0 && !w->visible) {
        w->visible = true;
        w->hiddenWithOwner = false;
        SyncMapped(*w);
        InvalidateArea(hwnd, nullptr, true);
    }
    if ((flags & swp::HideWindow) != 0 && w->visible) {
        w->visible = false;
        SyncMapped(*w);
    }
    if ((flags & swp::NoZOrder) == 0 && w->visible) {
        if (insertAfter == kHwndBottom) {
            // A window that was never realized has no GdkWindow yet and so nothing to lower.
            if (GdkWindow* gdk = gtk_widget_get_window(w->toplevel))
                gdk_window_lower(gdk);
        } else {
            Restack(hwnd);
        }
    }
    // Activation comes after the showing above, because Activate presents only a widget that is
    // already visible.
    if ((flags & swp::NoActivate) == 0 && w->visible)
        Activate(hwnd);
    return true;
}

bool GtkWindowSystem::MoveWin(Hwnd hwnd, int x, int y, int width, int height, bool repaint) {
    return PlaceWindow(hwnd, nullptr, x, y, width, height,
                       swp::NoZOrder | swp::NoActivate | (repaint ? 0 : swp::NoRedraw));
}

// Raises the window and then, depth first, the visible windows it owns, so each lands above its
// owner. Among siblings the one created last ends on top, because order_ is in creation order. A
// hidden window ends its branch.
void GtkWindowSystem::RaiseWithOwned(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr || !w->visible)
        return;
    if (GdkWindow* gdk = gtk_widget_get_window(w->toplevel))
        gdk_window_raise(gdk);
    // Owned windows stay above their owner, as on Windows.
    for (Hwnd other : order_) {
        LinuxWindow* o = Live(other);
        if (o != nullptr && o->owner == hwnd)
            RaiseWithOwned(other);
    }
}

void GtkWindowSystem::Restack(Hwnd raised) {
    RaiseWithOwned(raised);
    LinuxWindow* w = Live(raised);
    if (w == nullptr || (w->exStyle & wsx::TopMost) != 0 || HasWindowManager())
        return;
    // Without a window manager nobody honours keep-above: put the topmost windows back on
    // top of the one just raised.
    for (Hwnd other : order_) {
        LinuxWindow* o = Live(other);
        if (o != nullptr && other != raised && (o->exStyle & wsx::TopMost) != 0)
            RaiseWithOwned(other);
    }
}

// Presents the window if it is mapped, fixes the stacking and records it as foreground. A parked
// window skips only the first step. MarkForeground comes last because it runs window procedures,
// after which the record may be dead.
void GtkWindowSystem::Activate(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return;
    if (gtk_widget_get_visible(w->toplevel)) {  // it would map a parked window
        GtkWindow* win = GTK_WINDOW(w->toplevel);
        // For a short while after TakeLaunch the window is presented with the startup id and time
        // of that launch. Window managers that guard against focus stealing compare such times
        // with the user's last action.
        if (launch_ && g_get_monotonic_time() < launchUntil_) {
            if (!launch_->startupId.empty())
                gtk_window_set_startup_id(win, launch_->startupId.c_str());
            gtk_window_present_with_time(win, launch_->time);
        } else {
            gtk_window_present(win);
        }
    }
    Restack(hwnd);
    MarkForeground(hwnd);
}

void GtkWindowSystem::TakeLaunch(const LaunchIdentity& launch) {
    // The request that follows it is handled within moments; later activations are the
    // player's own again.
    constexpr gint64 kLaunchLifeUs = 2000000;
    // Two seconds in microseconds, measured on the monotonic clock so that setting the system time
    // cannot stretch or cut the period.
    launch_ = launch;
    launchUntil_ = g_get_monotonic_time() + kLaunchLifeUs;
}

void GtkWindowSystem::MarkForeground(Hwnd hwnd) {
    // Activating the current foreground window again sends nothing, so the focus event that
    // follows our own present does not repeat the message.
    if (foreground_ != hwnd) {
        Hwnd previous = foreground_;
        // The new value is stored before either message goes out, so a handler that asks for the
        // foreground window gets the new one. The old window hears of its loss before the new one
        // of its gain.
        foreground_ = hwnd;
        if (Live(previous) != nullptr)
            SendToWindow(previous, wm::Activate, 0, 0);
        SendToWindow(hwnd, wm::Activate, 1, 0);
    }
}

void GtkWindowSystem::HideOwnedForMinimize(Hwnd owner) {
    for (Hwnd other : order_) {
        LinuxWindow* o = Live(other);
        if (o == nullptr || o->owner != owner || !o->visible)
            continue;
        o->visible = false;
        // Only windows visible at this moment get the mark, so the restore does not bring back one
        // that the program had hidden itself.
        o->hiddenWithOwner = true;
        SyncMapped(*o);
        if (foreground_ == other)
            foreground_ = nullptr;
    }
}

void GtkWindowSystem::ShowOwnedAfterRestore(Hwnd owner) {
    for (Hwnd other : order_) {
        LinuxWindow* o = Live(other);
        if (o == nullptr || o->owner != owner || !o->hiddenWithOwner)
            continue;
        o->hiddenWithOwner = false;
        o->visible = true;
        SyncMapped(*o);
        InvalidateArea(other, nullptr, true);
    }
    // Raising from the owner down puts the windows just shown back above it.
    RaiseWithOwned(owner);
}

bool GtkWindowSystem::ShowWin(Hwnd hwnd, int command) {
    if (OnUiThread())
        return ShowWinHere(hwnd, command);
    // The update check hides windows from a worker; GTK is touched on the UI thread only.
    bool wasVisible = false;
    // The result is captured by reference, so this relies on RunOnUiThread having finished the
    // lambda when it returns.
    RunOnUiThread([&] { wasVisible = ShowWinHere(hwnd, command); });
    return wasVisible;
}

// Carries out a show command and returns whether the window was visible before it, as ShowWindow
// does. Each case sets the flags first and then lets SyncMapped map or unmap the widget from them.
bool GtkWindowSystem::ShowWinHere(Hwnd hwnd, int command) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    GtkWindow* win = GTK_WINDOW(w->toplevel);
    const bool wasVisible = w->visible;
    const bool wasMinimized = w->minimized;
    // Undoes minimising the way it was done: a window taken off the screen only loses its mark and
    // is mapped by the SyncMapped that follows, while an iconified one is handed back to the
    // window manager.
    auto restoreFromMinimized = [&] {
        if (!w->minimized)
            return;
        w->minimized = false;
        if (w->unmappedMinimized)
            w->unmappedMinimized = false;
        else
            gtk_window_deiconify(win);
    };
    // An explicit command replaces the state remembered from the owner's minimising, so a later
    // restore of the owner does not show a window hidden here.
    w->hiddenWithOwner = false;
    switch (command) {
        case sw::Hide:
            w->visible = false;
            SyncMapped(*w);
            if (foreground_ == hwnd)
                foreground_ = nullptr;
            return wasVisible;
        case sw::Minimize:
        case sw::ShowMinimized:
        case sw::ShowMinNoActive:
            w->visible = true;
            w->minimized = true;
            // Without a window manager nobody would iconify it: it leaves the screen as a
            // minimised window does.
            w->unmappedMinimized = !HasWindowManager();
            // With a window manager this maps the window before it is iconified; without one,
            // unmappedMinimized makes the same call hide it.
            SyncMapped(*w);
            if (!w->unmappedMinimized)
                gtk_window_iconify(win);
            HideOwnedForMinimize(hwnd);
            if (foreground_ == hwnd)
                foreground_ = nullptr;
            return wasVisible;
        case sw::ShowMaximized:
            w->visible = true;
            restoreFromMinimized();
            w->maximized = true;
            gtk_window_maximize(win);
            SyncMapped(*w);
            Activate(hwnd);
            break;
        case sw::ShowNormal:
        case sw::Restore:
            w->visible = true;
            restoreFromMinimized();
            if (w->maximized)
                gtk_window_unmaximize(win);
            w->maximized = false;
            SyncMapped(*w);
            Activate(hwnd);
            break;
        case sw::Show:
            // SW_SHOW keeps a minimised window minimised.
            w->visible = true;
            SyncMapped(*w);
            if (!w->minimized)
                Activate(hwnd);
            break;
        default:  // SW_SHOWNA, SW_SHOWNOACTIVATE and the rest: show without activating
            w->visible = true;
            restoreFromMinimized();
            // Focus on map is switched off just for the mapping inside SyncMapped and is back on
            // for later shows.
            gtk_window_set_focus_on_map(win, FALSE);
            SyncMapped(*w);
            gtk_window_set_focus_on_map(win, TRUE);
            Restack(hwnd);
            break;
    }
    // The cases above have already cleared minimized, so OnWindowState will not see the change
    // from minimised to restored; the owned windows have to be brought back here.
    if (wasMinimized && !w->minimized)
        ShowOwnedAfterRestore(hwnd);
    if (!wasVisible || wasMinimized)
        InvalidateArea(hwnd, nullptr, true);
    return wasVisible;
}

bool GtkWindowSystem::IsVisible(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr && w->visible;
}

bool GtkWindowSystem::IsMinimized(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr && w->minimized;
}

bool GtkWindowSystem::IsMaximized(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr && w->maximized;
}

Rect GtkWindowSystem::GetWindowBounds(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr ? w->bounds : Rect{};
}

Rect GtkWindowSystem::GetClientArea(Hwnd hwnd) {
    LinuxWindow* w = Record(hwnd);
    // The windows are undecorated, so the client area is the whole window moved to the origin, and
    // the two conversions below need only add or subtract its corner: client (5, 5) in a window at
    // (100, 50) is screen (105, 55).
    return w != nullptr ? Rect{0, 0, w->bounds.Width(), w->bounds.Height()} : Rect{};
}

Point GtkWindowSystem::ClientToScreenPoint(Hwnd hwnd, Point p) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr ? Point{p.x + w->bounds.left, p.y + w->bounds.top} : p;
}

Point GtkWindowSystem::ScreenToClientPoint(Hwnd hwnd, Point p) {
    LinuxWindow* w = Record(hwnd);
    return w != nullptr ? Point{p.x - w->bounds.left, p.y - w->bounds.top} : p;
}

Hwnd GtkWindowSystem::GetForeground() {
    return Record(foreground_) != nullptr ? foreground_ : nullptr;
}

bool GtkWindowSystem::SetForeground(Hwnd hwnd) {
    if (Live(hwnd) == nullptr)
        return false;
    Activate(hwnd);
    return true;
}

// Returns the handle that had the focus before, even when hwnd is unknown and nothing changes.
// Within the toplevel it is the canvas that takes the focus.
Hwnd GtkWindowSystem::SetKeyboardFocus(Hwnd hwnd) {
    Hwnd previous = focus_;
    if (LinuxWindow* w = Live(hwnd)) {
        focus_ = hwnd;
        gtk_widget_grab_focus(w->canvas);
    }
    return previous;
}

int GtkWindowSystem::DeviceScale(Hwnd hwnd) {
    if (LinuxWindow* w = Record(hwnd))
        return w->scale;
    // GDK_SCALE, or the primary monitor's scale factor; positions and sizes stay logical.
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    // GDK may name no primary monitor, so the first one stands in.
    if (monitor == nullptr && display != nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    // The scale is held to 1 or 2: a monitor factor of 3 gives 2.
    return monitor != nullptr && gdk_monitor_get_scale_factor(monitor) >= 2 ? 2 : 1;
}

Rect GtkWindowSystem::GetWorkArea() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    if (monitor == nullptr && display != nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr)
        return Rect{};
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return Rect{area.x, area.y, area.x + area.width, area.y + area.height};
}

Rect GtkWindowSystem::GetWorkAreaNearest(const Rect& r) {
    GdkDisplay* display = gdk_display_get_default();
    // The monitor is picked by the rectangle's centre, so a window across two monitors belongs to
    // the one holding its middle. GDK gives a nearby monitor for a point outside them.
    GdkMonitor* monitor = display != nullptr
                              ? gdk_display_get_monitor_at_point(display, r.left + r.Width() / 2,
                                                                 r.top + r.Height() / 2)
                              : nullptr;
    if (monitor == nullptr)
        return GetWorkArea();
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return Rect{area.x, area.y, area.x + area.width, area.y + area.height};
}

Point GtkWindowSystem::GetCursorPosition() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr)
        return Point{};
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return Point{x, y};
}

// --- the message queue ---------------------------------------------------------------

bool GtkWindowSystem::PostToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    // The handle is not checked here. A message whose window dies while it waits is dropped by
    // SendToWindow when its turn comes.
    queue_.Post(QueuedMessage{Message{hwnd, message, wParam, lParam}, nullptr});
    return true;
}

LResult GtkWindowSystem::SendToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                      LParam lParam) {
    // The procedure runs at once, inside this call, and may destroy the window or others. Callers
    // that go on using the window afterwards must look it up again.
    LinuxWindow* w = Record(hwnd);
    if (w == nullptr || w->proc == nullptr)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

void GtkWindowSystem::PostQuit(int exitCode) {
    queue_.PostQuit(exitCode);
}

// Paint messages are not queued but made from the invalid areas when the queue asks, so many
// invalidations end in one paint. The area is not cleared here: a window stays due until
// EndPainting empties it.
bool GtkWindowSystem::TakePaintMessage(Message& out) {
    for (Hwnd h : order_) {
        LinuxWindow* w = Record(h);
        if (w != nullptr && w->visible && !w->invalid.IsEmpty()) {
            out = Message{h, wm::Paint, 0, 0};
            return true;
        }
    }
    return false;
}

int GtkWindowSystem::WaitMessage(Message& out) {
    if (!queue_.Wait(out, [this](Message& paint) { return TakePaintMessage(paint); })) {
        // The loop ends here: workers must stop waiting on it.
        CloseUiThread();
        return 0;
    }
    return 1;
}

bool GtkWindowSystem::RunModalLoop(const std::function<bool()>& finished) {
    // The modal loop uses the same paint source as WaitMessage, so windows behind a dialog can go
    // on repainting.
    return queue_.RunModal(
        finished,
        [this](const Message& msg) { SendToWindow(msg.hwnd, msg.message, msg.wParam, msg.lParam); },
        [this](Message& paint) { return TakePaintMessage(paint); });
}

// The event still belongs to the queue's held input, so the caller must not free it, and the
// pointer is dead once DeliverHeldInput has run for the message.
const GdkEvent* GtkWindowSystem::HeldEventOf(const Message& msg) {
    HeldInput* held = queue_.HeldBehind(msg);
    if (held == nullptr || held->events.empty())
        return nullptr;
    return held->events.front();
}

bool GtkWindowSystem::DeliverHeldInput(const Message& msg) {
    if (HeldEventOf(msg) == nullptr)
        return false;
    // The events move into a local list before any is dispatched, since GTK handlers may run code
    // that comes back here. This function then owns them and frees each after its last use.
    std::vector<GdkEvent*> events;
    events.swap(queue_.HeldBehind(msg)->events);  // once: a second dispatch finds nothing
    for (GdkEvent* e : events) {
        gtk_main_do_event(e);
        if (e->type == GDK_BUTTON_PRESS)
            FollowViewFocus(e);
        gdk_event_free(e);
    }
    return true;
}

void GtkWindowSystem::TranslateKeys(const Message& msg) {
    // A character follows only a KeyDown that has one and holds no GTK events. Held events mean
    // the key is for a web view, where GTK makes the text itself.
    HeldInput* held = queue_.HeldBehind(msg);
    if (held == nullptr || !held->events.empty() || held->typedChar == 0 ||
        msg.message != wm::KeyDown) {
        return;
    }
    // TranslateMessage: the character comes next, before anything queued after the key.
    queue_.PostFront(
        QueuedMessage{Message{msg.hwnd, wm::Char, held->typedChar, msg.lParam}, nullptr});
}

LResult GtkWindowSystem::DispatchToWindow(const Message& msg) {
    if (DeliverHeldInput(msg))
        return 0;  // input for a web view goes to GTK, not to the form
    return SendToWindow(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Supplies the answers for messages a window procedure does not handle itself. Anything not
// listed, and any message to a dead window, yields 0.
LResult GtkWindowSystem::DefaultProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam) {
    LinuxWindow* w = Record(hwnd);
    if (w == nullptr)
        return 0;
    switch (message) {
        case wm::Close:
            DestroyWin(hwnd);
            return 0;
        case wm::Paint:
            // The empty pair still erases if that is due and clears the invalid area; without it
            // TakePaintMessage would offer the same window again and again.
            BeginPainting(hwnd);
            EndPainting(hwnd);
            return 0;
        case wm::EraseBkgnd:
            // Nonzero tells the sender that the background is dealt with; the real fill happens in
            // BeginPainting.
            return 1;
        case wm::SysCommand:
            // The low four bits are not part of the command: 0xF008 is command 0xF000 with 8 left
            // over. For Size they say which edge or corner is dragged.
            switch (wParam & 0xFFF0) {
                case sc::Minimize:
                    ShowWin(hwnd, sw::Minimize);
                    return 0;
                case sc::Maximize:
                    ShowWin(hwnd, sw::ShowMaximized);
                    return 0;
                case sc::Restore:
                    ShowWin(hwnd, sw::Restore);
                    return 0;
                case sc::Close:
                    // Close is sent through the window's own procedure instead of destroying here,
                    // so the window can refuse or ask first.
                    SendToWindow(hwnd, wm::Close, 0, 0);
                    return 0;
                case sc::Move:
                    StartSystemDrag(hwnd, 0);
                    return 0;
                case sc::Size:
                    StartSystemDrag(hwnd, static_cast<int>(wParam & 0xF));
                    return 0;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

// --- painting ------------------------------------------------------------------------

void GtkWindowSystem::InvalidateArea(Hwnd hwnd, const Rect* rect, bool erase) {
    LinuxWindow* w = Live(hwnd);
    // A window showing layered content is never painted (UpdateLayeredWindow's rule).
    if (w == nullptr || w->hasLayeredContent)
        return;
    const Rect client{0, 0, w->bounds.Width(), w->bounds.Height()};
    // The invalid area is one bounding box: (0, 0)-(10, 10) and (50, 50)-(60, 60) become (0,
    // 0)-(60, 60). Clipping to the client area keeps BeginPainting's fill inside the surface.
    w->invalid = platform::BoundingUnion(
        w->invalid, rect != nullptr ? platform::Intersection(*rect, client) : client);
    if (erase)
        w->erasePending = true;
    // Nothing was queued, so a loop asleep in the default main context has to be woken to find the
    // new paint work.
    g_main_context_wakeup(nullptr);
}

void GtkWindowSystem::UpdateNow(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    // The message goes straight to the procedure, ahead of whatever is queued. If nothing is
    // invalid, nothing is sent.
    if (w != nullptr && !w->invalid.IsEmpty())
        SendToWindow(hwnd, wm::Paint, 0, 0);
}

// Does not ask for an erase, so the old pixels stay under the new drawing unless an earlier call
// already asked for one.
void GtkWindowSystem::RedrawNow(Hwnd hwnd, const Rect* rect) {
    InvalidateArea(hwnd, rect, false);
    UpdateNow(hwnd);
}

DrawTarget GtkWindowSystem::BeginPainting(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return DrawTarget{};
    if (w->surface.IsEmpty())
        w->surface = Surface::Logical(w->bounds.Width(), w->bounds.Height(), w->scale);
    if (w->erasePending) {
        // The invalid area is in logical pixels, while the surface's rows and columns are device
        // pixels, so it is converted before the fill.
        const Rect erase = platform::ToDevice(w->invalid, w->surface.Scale());
        for (int y = erase.top; y < erase.bottom; ++y) {
            std::fill(w->surface.Row(y) + erase.left, w->surface.Row(y) + erase.right,
                      kClassBrushArgb);
        }
        w->erasePending = false;
    }
    return DrawTarget{&w->surface, w->invalid};
}

void GtkWindowSystem::EndPainting(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return;
    const Rect r = w->invalid;
    w->invalid = Rect{};
    if (r.IsEmpty())
        return;
    w->painted = true;
    // The key mask is brought up to date for the painted area before the canvas is asked to
    // redraw, so the draw that follows works from the new pixels.
    if (w->keyed)
        UpdateKeyed(*w, r);
    gtk_widget_queue_draw_area(w->canvas, r.left, r.top, r.Width(), r.Height());
}

// --- GTK window signals --------------------------------------------------------------

gboolean GtkWindowSystem::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    // Only a window manager moves windows behind our back (a drag it runs, or keeping a
    // window on the screen); without one, configure events only echo our own moves.
    if (!w->alive || !w->visible || !HasWindowManager())
        return FALSE;
    GdkWindow* gdk = gtk_widget_get_window(w->toplevel);
    if (gdk == nullptr)
        return FALSE;
    // The window's real place: the synthetic events window managers send do not always
    // carry it (openbox reports (0, 0) for undecorated windows).
    Point at;
    gdk_window_get_origin(gdk, &at.x, &at.y);
    auto asked = std::find_if(w->pendingMoves.begin(), w->pendingMoves.end(),
                              [&](const PendingMove& m) { return m.at == at; });
    if (asked != w->pendingMoves.end()) {
        // Older moves go together with the matched one, since their events may never come. With A,
        // B and C pending, arriving at B leaves only C.
        w->pendingMoves.erase(w->pendingMoves.begin(), asked + 1);
        return FALSE;
    }
    // A move of ours still on its way: this event shows an older place.
    if (!w->pendingMoves.empty() &&
        g_get_monotonic_time() - w->pendingMoves.back().time < kPendingMoveLifeUs)
        return FALSE;
    // The pending moves have outlived their time, so they are given up and the place reported now
    // counts as the window manager's.
    w->pendingMoves.clear();
    if (at.x != w->bounds.left || at.y != w->bounds.top) {
        const int width = w->bounds.Width();
        const int height = w->bounds.Height();
        // The bounds are set directly and not through MoveTo, which would send the window
        // manager's own move back to it.
        w->bounds = Rect{at.x, at.y, at.x + width, at.y + height};
        w->system->SendToWindow(HandleOf(w), wm::Move, 0, PointLParam(at.x, at.y));
    }
    return FALSE;
}

gboolean GtkWindowSystem::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    // Posted, not sent, so the procedure runs later from the message loop and not inside GTK's
    // signal emission.
    if (w->alive)
        w->system->PostToWindow(HandleOf(w), wm::Close, 0, 0);
    return TRUE;  // the window procedure decides
}

gboolean GtkWindowSystem::OnFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    // The focus came from X (a window manager, or our own present): only the bookkeeping
    // and WM_ACTIVATE follow; presenting again would pull the focus back and forth.
    if (w->alive)
        w->system->MarkForeground(HandleOf(w));
    return FALSE;
}

gboolean GtkWindowSystem::OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    // When one of our windows takes over from another through MarkForeground, foreground_ has
    // already moved on and the old window has had its message, so this test keeps it from getting
    // a second one.
    if (w->alive && w->system->foreground_ == HandleOf(w)) {
        w->system->foreground_ = nullptr;
        w->system->SendToWindow(HandleOf(w), wm::Activate, 0, 0);
    }
    return FALSE;
}

gboolean GtkWindowSystem::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    // A window minimised by unmapping is not iconified as far as GDK knows, so its state events
    // would wrongly clear minimized.
    if (!w->alive || w->unmappedMinimized)
        return FALSE;
    const bool wasMinimized = w->minimized;
    w->minimized = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    w->maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    // Only a restore that did not begin in ShowWinHere gets here with minimized still set, so the
    // owned windows are not brought back twice.
    if (wasMinimized && !w->minimized && w->visible) {
        // Restored by the window manager (the taskbar): owned windows come back with it.
        w->system->ShowOwnedAfterRestore(HandleOf(w));
        w->system->InvalidateArea(HandleOf(w), nullptr, true);
    }
    return FALSE;
}

}  // namespace gtkbackend
