#include "platform/gtk/gtk_window_system.h"

#include <algorithm>

#include "platform/gtk/gtk_text.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

constexpr std::uint32_t kClassBrushArgb = 0xFFFFFFFF;  // COLOR_WINDOW: white

}  // namespace

GtkWindowSystem::GtkWindowSystem() = default;

GtkWindowSystem::~GtkWindowSystem() {
    for (auto& [h, w] : windows_) {
        if (w->alive && w->toplevel != nullptr)
            gtk_widget_destroy(w->toplevel);
    }
}

LinuxWindow* GtkWindowSystem::Live(Hwnd hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || !it->second->alive)
        return nullptr;
    return it->second.get();
}

bool GtkWindowSystem::RegisterAppClass(const WindowClassInfo& info) {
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
    w->title = windowName;
    w->style = style & ~ws::Visible;
    w->exStyle = exStyle;
    w->owner = Live(owner) != nullptr ? owner : nullptr;
    w->bounds = Rect{x, y, x + std::max(width, 1), y + std::max(height, 1)};
    w->surface = Surface(w->bounds.Width(), w->bounds.Height());

    w->toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* win = GTK_WINDOW(w->toplevel);
    gtk_window_set_decorated(win, FALSE);
    gtk_widget_set_app_paintable(w->toplevel, TRUE);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(w->toplevel))) {
        gtk_widget_set_visual(w->toplevel, rgba);
    }
    gtk_window_set_title(win, ToUtf8(windowName).c_str());
    gtk_window_set_default_size(win, w->bounds.Width(), w->bounds.Height());
    gtk_window_move(win, x, y);
    if (w->owner != nullptr)
        gtk_window_set_transient_for(win, GTK_WINDOW(Live(w->owner)->toplevel));
    w->fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(w->toplevel), w->fixed);
    w->canvas = gtk_drawing_area_new();
    gtk_widget_set_size_request(w->canvas, w->bounds.Width(), w->bounds.Height());
    gtk_fixed_put(GTK_FIXED(w->fixed), w->canvas, 0, 0);
    gtk_widget_show_all(w->fixed);
    g_signal_connect(w->canvas, "draw", G_CALLBACK(OnDraw), w);
    g_signal_connect(w->toplevel, "configure-event", G_CALLBACK(OnConfigure), w);
    g_signal_connect(w->toplevel, "delete-event", G_CALLBACK(OnDelete), w);
    g_signal_connect(w->toplevel, "focus-in-event", G_CALLBACK(OnFocusIn), w);
    g_signal_connect(w->toplevel, "focus-out-event", G_CALLBACK(OnFocusOut), w);
    g_signal_connect(w->toplevel, "window-state-event", G_CALLBACK(OnWindowState), w);
    ApplyExStyle(*w);

    Hwnd h = HandleOf(w);
    windows_[h] = std::move(record);
    SendToWindow(h, wm::Create, 0, 0);
    if ((style & ws::Visible) != 0)
        ShowWin(h, sw::Show);
    return Live(h) != nullptr ? h : nullptr;
}

void GtkWindowSystem::ApplyExStyle(LinuxWindow& w) {
    GtkWindow* win = GTK_WINDOW(w.toplevel);
    // A tool window stays off the taskbar unless it also asks to be an app window.
    const bool tool = (w.exStyle & wsx::ToolWindow) != 0 && (w.exStyle & wsx::AppWindow) == 0;
    gtk_window_set_skip_taskbar_hint(win, tool);
    gtk_window_set_skip_pager_hint(win, tool);
    gtk_window_set_keep_above(win, (w.exStyle & wsx::TopMost) != 0);
}

bool GtkWindowSystem::DestroyWin(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    for (auto& [h, other] : windows_) {
        if (other->alive && other->owner == hwnd)
            DestroyWin(h);
    }
    SendToWindow(hwnd, wm::Destroy, 0, 0);
    SendToWindow(hwnd, wm::NcDestroy, 0, 0);
    w->alive = false;
    w->visible = false;
    if (foreground_ == hwnd)
        foreground_ = nullptr;
    if (focus_ == hwnd)
        focus_ = nullptr;
    GtkWidget* toplevel = w->toplevel;
    w->toplevel = w->fixed = w->canvas = nullptr;
    gtk_widget_destroy(toplevel);
    return true;
}

bool GtkWindowSystem::SetTitle(Hwnd hwnd, const std::wstring& text) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    w->title = text;
    gtk_window_set_title(GTK_WINDOW(w->toplevel), ToUtf8(text).c_str());
    return true;
}

std::wstring GtkWindowSystem::GetTitle(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? w->title : std::wstring();
}

std::uint32_t GtkWindowSystem::GetStyle(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return 0;
    return w->style | (w->visible ? ws::Visible : 0) | (w->minimized ? ws::Minimize : 0) |
           (w->maximized ? ws::Maximize : 0);
}

void GtkWindowSystem::SetStyle(Hwnd hwnd, std::uint32_t style) {
    if (LinuxWindow* w = Live(hwnd))
        w->style = style & ~(ws::Visible | ws::Minimize | ws::Maximize);
}

std::uint32_t GtkWindowSystem::GetExStyle(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? w->exStyle : 0;
}

void GtkWindowSystem::SetExStyle(Hwnd hwnd, std::uint32_t exStyle) {
    if (LinuxWindow* w = Live(hwnd)) {
        w->exStyle = exStyle;
        ApplyExStyle(*w);
    }
}

Hwnd GtkWindowSystem::GetOwner(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? w->owner : nullptr;
}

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
    w->bounds = next;
    if (next.left != old.left || next.top != old.top) {
        gtk_window_move(win, next.left, next.top);
        SendToWindow(hwnd, wm::Move, 0,
                     MakeLParam(static_cast<std::uint16_t>(next.left),
                                static_cast<std::uint16_t>(next.top)));
    }
    if (next.Width() != old.Width() || next.Height() != old.Height()) {
        gtk_window_resize(win, next.Width(), next.Height());
        gtk_widget_set_size_request(w->canvas, next.Width(), next.Height());
        w->surface = Surface(next.Width(), next.Height());
        InvalidateArea(hwnd, nullptr, true);
        SendToWindow(hwnd, wm::Size, 0,
                     MakeLParam(static_cast<std::uint16_t>(next.Width()),
                                static_cast<std::uint16_t>(next.Height())));
    }
    if ((flags & swp::ShowWindow) != 0 && !w->visible) {
        w->visible = true;
        gtk_widget_show(w->toplevel);
        InvalidateArea(hwnd, nullptr, true);
    }
    if ((flags & swp::HideWindow) != 0 && w->visible) {
        w->visible = false;
        gtk_widget_hide(w->toplevel);
    }
    if ((flags & swp::NoZOrder) == 0 && w->visible && insertAfter != kHwndBottom) {
        // Raise without stealing focus unless activation is asked for.
        if (GdkWindow* gdk = gtk_widget_get_window(w->toplevel))
            gdk_window_raise(gdk);
    }
    if ((flags & swp::NoActivate) == 0 && w->visible)
        Activate(hwnd);
    return true;
}

bool GtkWindowSystem::MoveWin(Hwnd hwnd, int x, int y, int width, int height, bool repaint) {
    return PlaceWindow(hwnd, nullptr, x, y, width, height,
                       swp::NoZOrder | swp::NoActivate | (repaint ? 0 : swp::NoRedraw));
}

void GtkWindowSystem::Activate(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return;
    gtk_window_present(GTK_WINDOW(w->toplevel));
    if (foreground_ != hwnd) {
        Hwnd previous = foreground_;
        foreground_ = hwnd;
        if (Live(previous) != nullptr)
            SendToWindow(previous, wm::Activate, 0, 0);
        SendToWindow(hwnd, wm::Activate, 1, 0);
    }
}

bool GtkWindowSystem::ShowWin(Hwnd hwnd, int command) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    GtkWindow* win = GTK_WINDOW(w->toplevel);
    const bool wasVisible = w->visible;
    switch (command) {
        case sw::Hide:
            w->visible = false;
            gtk_widget_hide(w->toplevel);
            if (foreground_ == hwnd)
                foreground_ = nullptr;
            return wasVisible;
        case sw::Minimize:
        case sw::ShowMinimized:
        case sw::ShowMinNoActive:
            w->visible = true;
            w->minimized = true;
            gtk_widget_show(w->toplevel);
            gtk_window_iconify(win);
            if (foreground_ == hwnd)
                foreground_ = nullptr;
            break;
        case sw::ShowMaximized:
            w->visible = true;
            w->minimized = false;
            w->maximized = true;
            gtk_window_deiconify(win);
            gtk_window_maximize(win);
            gtk_widget_show(w->toplevel);
            Activate(hwnd);
            break;
        case sw::ShowNormal:
        case sw::Restore:
            w->visible = true;
            if (w->minimized)
                gtk_window_deiconify(win);
            if (w->maximized)
                gtk_window_unmaximize(win);
            w->minimized = w->maximized = false;
            gtk_widget_show(w->toplevel);
            Activate(hwnd);
            break;
        case sw::Show:
            w->visible = true;
            gtk_widget_show(w->toplevel);
            Activate(hwnd);
            break;
        default:  // SW_SHOWNA, SW_SHOWNOACTIVATE and the rest: show without activating
            w->visible = true;
            gtk_window_set_focus_on_map(win, FALSE);
            gtk_widget_show(w->toplevel);
            gtk_window_set_focus_on_map(win, TRUE);
            break;
    }
    // GTK may map at its own idea of the position; keep the system's.
    gtk_window_move(win, w->bounds.left, w->bounds.top);
    if (!wasVisible)
        InvalidateArea(hwnd, nullptr, true);
    return wasVisible;
}

bool GtkWindowSystem::IsVisible(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr && w->visible;
}

bool GtkWindowSystem::IsMinimized(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr && w->minimized;
}

bool GtkWindowSystem::IsMaximized(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr && w->maximized;
}

Rect GtkWindowSystem::GetWindowBounds(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? w->bounds : Rect{};
}

Rect GtkWindowSystem::GetClientArea(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? Rect{0, 0, w->bounds.Width(), w->bounds.Height()} : Rect{};
}

Point GtkWindowSystem::ClientToScreenPoint(Hwnd hwnd, Point p) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? Point{p.x + w->bounds.left, p.y + w->bounds.top} : p;
}

Point GtkWindowSystem::ScreenToClientPoint(Hwnd hwnd, Point p) {
    LinuxWindow* w = Live(hwnd);
    return w != nullptr ? Point{p.x - w->bounds.left, p.y - w->bounds.top} : p;
}

Hwnd GtkWindowSystem::GetForeground() {
    return Live(foreground_) != nullptr ? foreground_ : nullptr;
}

bool GtkWindowSystem::SetForeground(Hwnd hwnd) {
    if (Live(hwnd) == nullptr)
        return false;
    Activate(hwnd);
    return true;
}

Hwnd GtkWindowSystem::SetKeyboardFocus(Hwnd hwnd) {
    Hwnd previous = focus_;
    if (LinuxWindow* w = Live(hwnd)) {
        focus_ = hwnd;
        gtk_widget_grab_focus(w->canvas);
    }
    return previous;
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

bool GtkWindowSystem::PostToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.push_back(Message{hwnd, message, wParam, lParam});
    }
    g_main_context_wakeup(nullptr);
    return true;
}

void GtkWindowSystem::Enqueue(const Message& msg) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(msg);
}

LResult GtkWindowSystem::SendToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                      LParam lParam) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr || w->proc == nullptr)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

void GtkWindowSystem::PostQuit(int exitCode) {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.push_back(Message{nullptr, wm::Quit, static_cast<WParam>(exitCode), 0});
    }
    g_main_context_wakeup(nullptr);
}

bool GtkWindowSystem::TakePaintMessage(Message& out) {
    for (auto& [h, w] : windows_) {
        if (w->alive && w->visible && !w->invalid.IsEmpty()) {
            out = Message{h, wm::Paint, 0, 0};
            return true;
        }
    }
    return false;
}

int GtkWindowSystem::WaitMessage(Message& out) {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            if (!queue_.empty()) {
                out = queue_.front();
                queue_.pop_front();
                if (out.message != wm::Quit)
                    return 1;
                // The loop ends here: workers must stop waiting on it.
                CloseUiThread();
                return 0;
            }
        }
        // Pending GTK events first: they may queue input or invalidate windows.
        if (g_main_context_pending(nullptr)) {
            g_main_context_iteration(nullptr, FALSE);
            continue;
        }
        if (TakePaintMessage(out))
            return 1;
        g_main_context_iteration(nullptr, TRUE);
    }
}

LResult GtkWindowSystem::DispatchToWindow(const Message& msg) {
    return SendToWindow(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

LResult GtkWindowSystem::DefaultProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return 0;
    switch (message) {
        case wm::Close:
            DestroyWin(hwnd);
            return 0;
        case wm::Paint:
            BeginPainting(hwnd);
            EndPainting(hwnd);
            return 0;
        case wm::EraseBkgnd:
            return 1;
        case wm::SysCommand:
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
                    SendToWindow(hwnd, wm::Close, 0, 0);
                    return 0;
                case sc::Move:
                    platform::NotImplemented("GtkWindowSystem system move");
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

void GtkWindowSystem::InvalidateArea(Hwnd hwnd, const Rect* rect, bool erase) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return;
    const Rect client{0, 0, w->bounds.Width(), w->bounds.Height()};
    w->invalid = Union(w->invalid, rect != nullptr ? Intersect(*rect, client) : client);
    if (erase)
        w->erasePending = true;
    g_main_context_wakeup(nullptr);
}

void GtkWindowSystem::UpdateNow(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w != nullptr && !w->invalid.IsEmpty())
        SendToWindow(hwnd, wm::Paint, 0, 0);
}

void GtkWindowSystem::RedrawNow(Hwnd hwnd, const Rect* rect) {
    InvalidateArea(hwnd, rect, false);
    UpdateNow(hwnd);
}

DrawTarget GtkWindowSystem::BeginPainting(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return DrawTarget{};
    if (w->erasePending) {
        for (int y = w->invalid.top; y < w->invalid.bottom; ++y) {
            std::fill(w->surface.Row(y) + w->invalid.left, w->surface.Row(y) + w->invalid.right,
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
    if (!r.IsEmpty())
        gtk_widget_queue_draw_area(w->canvas, r.left, r.top, r.Width(), r.Height());
}

gboolean GtkWindowSystem::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (!w->alive || w->surface.IsEmpty())
        return TRUE;
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(w->surface.Data()), CAIRO_FORMAT_ARGB32,
        w->surface.Width(), w->surface.Height(), w->surface.PitchBytes());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(image);
    return TRUE;
}

gboolean GtkWindowSystem::OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (!w->alive || !w->visible)
        return FALSE;
    // The window manager moved the window (a drag): report it like Windows does.
    if (event->x != w->bounds.left || event->y != w->bounds.top) {
        const int width = w->bounds.Width();
        const int height = w->bounds.Height();
        w->bounds = Rect{event->x, event->y, event->x + width, event->y + height};
        w->system->SendToWindow(
            GtkWindowSystem::HandleOf(w), wm::Move, 0,
            MakeLParam(static_cast<std::uint16_t>(event->x), static_cast<std::uint16_t>(event->y)));
    }
    return FALSE;
}

gboolean GtkWindowSystem::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (w->alive)
        w->system->PostToWindow(GtkWindowSystem::HandleOf(w), wm::Close, 0, 0);
    return TRUE;  // the window procedure decides
}

gboolean GtkWindowSystem::OnFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (w->alive && w->system->foreground_ != HandleOf(w))
        w->system->Activate(HandleOf(w));
    return FALSE;
}

gboolean GtkWindowSystem::OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (w->alive && w->system->foreground_ == HandleOf(w)) {
        w->system->foreground_ = nullptr;
        w->system->SendToWindow(HandleOf(w), wm::Activate, 0, 0);
    }
    return FALSE;
}

gboolean GtkWindowSystem::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (!w->alive)
        return FALSE;
    w->minimized = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    w->maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    return FALSE;
}

bool GtkWindowSystem::SetLayeredAttributes(Hwnd, ColorRef, std::uint8_t, std::uint32_t) {
    platform::NotImplemented("GtkWindowSystem::SetLayeredAttributes");
}

bool GtkWindowSystem::UpdateLayeredContent(Hwnd, const Surface&, std::uint8_t) {
    platform::NotImplemented("GtkWindowSystem::UpdateLayeredContent");
}

bool GtkWindowSystem::SetRoundRegion(Hwnd, const Rect&, int, int, bool) {
    platform::NotImplemented("GtkWindowSystem::SetRoundRegion");
}

bool GtkWindowSystem::TrackMouse(Hwnd, std::uint32_t, std::uint32_t) {
    platform::NotImplemented("GtkWindowSystem::TrackMouse");
}

void GtkWindowSystem::SetCursorShape(CursorShape) {
    platform::NotImplemented("GtkWindowSystem::SetCursorShape");
}

void GtkWindowSystem::CaptureMouse(Hwnd) {
    platform::NotImplemented("GtkWindowSystem::CaptureMouse");
}

void GtkWindowSystem::ReleaseMouse() {
    platform::NotImplemented("GtkWindowSystem::ReleaseMouse");
}

}  // namespace gtkbackend
