// GTK input to window messages. The canvas's own events become the form's mouse
// messages; every GDK event first passes OnGdkEvent, which holds input aimed at web views
// (and all keys) in the application's queue so the message filter sees it before GTK
// does. Mouse tracking, cursors, capture and the system move live here too.
#include <algorithm>
#include <cmath>

#include "platform/gtk/gtk_window_system.h"
#include "platform/gtk/gtk_x11_wm.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

constexpr int kHoverDistance = 2;  // SM_CXMOUSEHOVER / 2: the rectangle the pointer rests in
constexpr std::uint32_t kHoverDefault = 0xFFFFFFFF;  // HOVER_DEFAULT
constexpr std::uint32_t kSystemHoverMs = 400;        // SPI_GETMOUSEHOVERTIME's default
constexpr std::uint32_t kMouseHWheel = 0x020E;

constexpr const char* kInputTargetKey = "quentessal-input-target";

int SettingInt(const char* name, int fallback) {
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr)
        return fallback;
    int value = fallback;
    g_object_get(settings, name, &value, nullptr);
    return value;
}

// The widget registered with HoldInputFor that holds widget (itself or an ancestor below the
// toplevel), or null.
GtkWidget* RegisteredAncestor(GtkWidget* widget) {
    for (GtkWidget* w = widget; w != nullptr && !GTK_IS_WINDOW(w); w = gtk_widget_get_parent(w)) {
        if (g_object_get_data(G_OBJECT(w), kInputTargetKey) != nullptr)
            return w;
    }
    return nullptr;
}

Hwnd TargetOf(GtkWidget* registered) {
    return static_cast<Hwnd>(g_object_get_data(G_OBJECT(registered), kInputTargetKey));
}

// The widget's top-left corner on the screen.
platform::Point RootOrigin(GtkWidget* widget) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int ox = 0;
    int oy = 0;
    if (GdkWindow* gdk = gtk_widget_get_window(toplevel))
        gdk_window_get_origin(gdk, &ox, &oy);
    int wx = 0;
    int wy = 0;
    gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &wx, &wy);
    return platform::Point{ox + wx, oy + wy};
}

GdkSeat* DefaultSeat() {
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
}

int Floor(double v) {
    return static_cast<int>(std::floor(v));
}

bool IsPress(GdkEventType type) {
    return type == GDK_BUTTON_PRESS || type == GDK_2BUTTON_PRESS || type == GDK_3BUTTON_PRESS;
}

// The wheel message and delta of a scroll event; message 0 when it scrolls nothing.
std::pair<std::uint32_t, int> WheelOf(const GdkEventScroll& e) {
    switch (e.direction) {
        case GDK_SCROLL_UP:
            return {wm::MouseWheel, kWheelDelta};
        case GDK_SCROLL_DOWN:
            return {wm::MouseWheel, -kWheelDelta};
        case GDK_SCROLL_RIGHT:
            return {kMouseHWheel, kWheelDelta};
        case GDK_SCROLL_LEFT:
            return {kMouseHWheel, -kWheelDelta};
        case GDK_SCROLL_SMOOTH:
            if (e.delta_y != 0.0)
                return {wm::MouseWheel, static_cast<int>(std::lround(-e.delta_y * kWheelDelta))};
            if (e.delta_x != 0.0)
                return {kMouseHWheel, static_cast<int>(std::lround(e.delta_x * kWheelDelta))};
            return {0, 0};
    }
    return {0, 0};
}

}  // namespace

void GtkWindowSystem::ConnectInput(LinuxWindow& w) {
    gtk_widget_add_events(w.canvas, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                        GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK |
                                        GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    g_signal_connect(w.canvas, "button-press-event", G_CALLBACK(OnCanvasButton), &w);
    g_signal_connect(w.canvas, "button-release-event", G_CALLBACK(OnCanvasButton), &w);
    g_signal_connect(w.canvas, "motion-notify-event", G_CALLBACK(OnCanvasMotion), &w);
    g_signal_connect(w.canvas, "scroll-event", G_CALLBACK(OnCanvasScroll), &w);
    g_signal_connect(w.canvas, "enter-notify-event", G_CALLBACK(OnCanvasCrossing), &w);
    g_signal_connect(w.canvas, "leave-notify-event", G_CALLBACK(OnCanvasCrossing), &w);
    g_signal_connect(w.canvas, "grab-broken-event", G_CALLBACK(OnCanvasGrabBroken), &w);
}

// --- every GDK event -----------------------------------------------------------------

void GtkWindowSystem::OnGdkEvent(GdkEvent* event, gpointer data) {
    auto* self = static_cast<GtkWindowSystem*>(data);
    if (!self->InterceptEvent(event))
        gtk_main_do_event(event);
}

LinuxWindow* GtkWindowSystem::WindowOfGdk(GdkWindow* gdk) {
    if (gdk == nullptr)
        return nullptr;
    GdkWindow* top = gdk_window_get_toplevel(gdk);
    for (Hwnd h : order_) {
        LinuxWindow* w = Live(h);
        if (w != nullptr && gtk_widget_get_window(w->toplevel) == top)
            return w;
    }
    return nullptr;
}

bool GtkWindowSystem::InterceptEvent(GdkEvent* event) {
    const GdkEventType type = event->type;
    if (type == GDK_BUTTON_PRESS || type == GDK_BUTTON_RELEASE) {
        if (lastButton_ != nullptr)
            gdk_event_free(lastButton_);
        lastButton_ = gdk_event_copy(event);
    }
    const bool key = type == GDK_KEY_PRESS || type == GDK_KEY_RELEASE;
    const bool pointer = IsPress(type) || type == GDK_BUTTON_RELEASE || type == GDK_MOTION_NOTIFY ||
                         type == GDK_SCROLL;
    if (!key && !pointer)
        return false;
    // A message box or a menu holds a GTK grab: GTK decides where input may go.
    if (gtk_grab_get_current() != nullptr)
        return false;
    LinuxWindow* w = WindowOfGdk(event->any.window);
    if (w == nullptr)
        return false;
    if (key) {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w->toplevel));
        if (focus == nullptr || focus == w->canvas) {
            QueueKey(*w, &event->key, nullptr);  // the form's own key
            return true;
        }
        GtkWidget* view = RegisteredAncestor(focus);
        if (view == nullptr)
            return false;  // a widget that takes its input from GTK directly
        QueueKey(*w, &event->key, view);
        return true;
    }
    if (event->any.window == gtk_widget_get_window(w->canvas) ||
        event->any.window == gtk_widget_get_window(w->toplevel) || drag_.Active()) {
        return false;  // the form's own input: the canvas's handlers queue it
    }
    gpointer owner = nullptr;
    gdk_window_get_user_data(event->any.window, &owner);
    GtkWidget* view = owner != nullptr ? RegisteredAncestor(GTK_WIDGET(owner)) : nullptr;
    if (view == nullptr)
        return false;
    return QueueHeldPointer(*w, event, view);
}

void GtkWindowSystem::HoldInputFor(GtkWidget* widget, Hwnd target) {
    g_object_set_data(G_OBJECT(widget), kInputTargetKey, target);
}

bool GtkWindowSystem::HoldsInput(GtkWidget* widget) {
    return RegisteredAncestor(widget) != nullptr;
}

void GtkWindowSystem::QueueKey(LinuxWindow& w, GdkEventKey* event, GtkWidget* view) {
    const bool press = event->type == GDK_KEY_PRESS;
    // The key's code comes from its base level, so Ctrl+c and Shift+1 keep theirs.
    guint base = event->keyval;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    if (!gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                             static_cast<GdkModifierType>(0), event->group, &base,
                                             nullptr, nullptr, nullptr)) {
        base = event->keyval;
    }
    WParam vk = VirtualKeyOf(base);
    if (vk == 0)
        vk = VirtualKeyOf(event->keyval);
    const bool wasDown = keysDown_.count(event->hardware_keycode) != 0;
    if (press) {
        keysDown_.insert(event->hardware_keycode);
        virtualKeysDown_.insert(vk);
    } else {
        keysDown_.erase(event->hardware_keycode);
        virtualKeysDown_.erase(vk);
    }
    const bool alt = (event->state & GDK_MOD1_MASK) != 0;
    const std::uint32_t message =
        press ? (alt ? wm::SysKeyDown : wm::KeyDown) : (alt ? wm::SysKeyUp : wm::KeyUp);
    // X keycodes are the evdev codes + 8, and evdev codes are the PC scan codes.
    const unsigned scan = event->hardware_keycode >= 8 ? event->hardware_keycode - 8u : 0u;
    const LParam lParam = KeyLParam(scan, !press, wasDown);

    auto held = std::make_shared<HeldInput>();
    Hwnd target = HandleOf(&w);
    if (view != nullptr) {
        held->events.push_back(gdk_event_copy(reinterpret_cast<GdkEvent*>(event)));
        target = TargetOf(view);
    } else {
        held->typedChar = press ? TypedCharOf(event->keyval, event->state) : 0;
        if (vk == 0 && held->typedChar == 0)
            return;  // a key the form has no message for
    }
    queue_.Queue(QueuedMessage{Message{target, message, vk, lParam}, std::move(held)});
}

bool GtkWindowSystem::QueueHeldPointer(LinuxWindow& w, GdkEvent* event, GtkWidget* view) {
    const Hwnd h = HandleOf(&w);
    const Hwnd target = TargetOf(view);
    if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) {
        // GTK's own double-click event follows the second press: it travels with that
        // press's message when it is still queued, else it goes to GTK now, in order.
        const std::shared_ptr<HeldInput> press = queue_.FindHeld(target, [](const HeldInput& h) {
            return !h.events.empty() && IsPress(h.events.back()->type);
        });
        if (press != nullptr) {
            press->events.push_back(gdk_event_copy(event));
            return true;
        }
        return false;  // the press went on already: GTK takes this one now, in order
    }
    double rootX = 0;
    double rootY = 0;
    gdk_event_get_root_coords(event, &rootX, &rootY);
    // Points in the view's own client coordinates, as for the child window on Windows.
    const Point origin = RootOrigin(view);
    const int x = Floor(rootX) - origin.x;
    const int y = Floor(rootY) - origin.y;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = PointLParam(x, y);
    switch (event->type) {
        case GDK_MOTION_NOTIFY:
            message = wm::MouseMove;
            wParam = MouseKeyFlags(event->motion.state, 0, false);
            break;
        case GDK_BUTTON_PRESS: {
            // A click on a web view activates its window, as on a child window on Windows.
            if (!HasWindowManager() && foreground_ != h)
                Activate(h);
            // The view is a window of its own for the double-click rule, one whose class
            // takes double clicks (as the browser's does on Windows).
            const bool dbl = DoubleClickFor(view, true, event->button);
            message = ButtonMessage(event->button.button, true, dbl);
            wParam = MouseKeyFlags(event->button.state, event->button.button, true);
            break;
        }
        case GDK_BUTTON_RELEASE:
            message = ButtonMessage(event->button.button, false, false);
            wParam = MouseKeyFlags(event->button.state, event->button.button, false);
            break;
        case GDK_SCROLL: {
            const auto [wheel, delta] = WheelOf(event->scroll);
            message = wheel;
            wParam = WheelWParam(delta, MouseKeyFlags(event->scroll.state, 0, false));
            lParam = PointLParam(Floor(rootX), Floor(rootY));  // wheel points are on screen
            break;
        }
        default:
            break;
    }
    if (message == 0)
        return false;  // nothing for the filter to see
    auto held = std::make_shared<HeldInput>();
    held->events.push_back(gdk_event_copy(event));
    queue_.Queue(QueuedMessage{Message{target, message, wParam, lParam}, std::move(held)});
    return true;
}

void GtkWindowSystem::QueueMouse(LinuxWindow& w, std::uint32_t message, WParam wParam,
                                 LParam lParam, std::shared_ptr<HeldInput> held) {
    // Mouse messages are posted, so the filter sees them before they are dispatched.
    queue_.Queue(QueuedMessage{Message{HandleOf(&w), message, wParam, lParam}, std::move(held)});
}

bool GtkWindowSystem::DoubleClickFor(const void* window, bool classDoubleClicks,
                                     const GdkEventButton& event) {
    if (!doubleClick_) {
        doubleClick_.emplace(static_cast<std::uint32_t>(SettingInt("gtk-double-click-time", 500)),
                             SettingInt("gtk-double-click-distance", 4) / 2);
    }
    const bool dbl = doubleClick_->OnPress(window, event.button, event.time, Floor(event.x_root),
                                           Floor(event.y_root));
    return dbl && classDoubleClicks;
}

// --- the canvas: the form's own mouse input -------------------------------------------

gboolean GtkWindowSystem::OnCanvasButton(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (!w->alive || event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS)
        return TRUE;  // Windows' double-click rule decides, on the second press itself
    GtkWindowSystem& s = *w->system;
    const Hwnd h = HandleOf(w);
    const bool press = event->type == GDK_BUTTON_PRESS;
    if (s.drag_.Active()) {
        // The move loop eats the release that ends it, as DefWindowProc's does.
        if (!press && event->button == 1)
            s.drag_.End();
        return TRUE;
    }
    // X gives the pressed window the release wherever it happens; Windows gives it to the
    // window under the pointer, so a release outside is not this window's.
    if (!press && !w->pointerInside && s.capture_ != h)
        return TRUE;
    bool dbl = false;
    if (press) {
        // Without a window manager nobody activates the window that is clicked.
        if (!HasWindowManager() && s.foreground_ != h)
            s.Activate(h);
        dbl = s.DoubleClickFor(w, w->doubleClicks, *event);
    }
    const std::uint32_t message = ButtonMessage(event->button, press, dbl);
    if (message == 0 || !w->alive)
        return TRUE;
    s.QueueMouse(*w, message, MouseKeyFlags(event->state, event->button, press),
                 PointLParam(Floor(event->x), Floor(event->y)));
    return TRUE;
}

gboolean GtkWindowSystem::OnCanvasMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (!w->alive)
        return TRUE;
    GtkWindowSystem& s = *w->system;
    const Hwnd h = HandleOf(w);
    if (s.drag_.Active()) {
        s.FollowMoveDrag(event->x_root, event->y_root);
        return TRUE;
    }
    if (!w->pointerInside && s.capture_ != h)
        return TRUE;  // outside the window while a button is held: another window's move
    const Point p{Floor(event->x), Floor(event->y)};
    if (w->trackHover && (std::abs(p.x - w->hoverAnchor.x) > kHoverDistance ||
                          std::abs(p.y - w->hoverAnchor.y) > kHoverDistance)) {
        s.RestartHover(*w, p);
    }
    s.QueueMouse(*w, wm::MouseMove, MouseKeyFlags(event->state, 0, false), PointLParam(p.x, p.y));
    return TRUE;
}

gboolean GtkWindowSystem::OnCanvasScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (!w->alive)
        return TRUE;
    const auto [message, delta] = WheelOf(*event);
    if (message == 0)
        return TRUE;
    w->system->QueueMouse(*w, message, WheelWParam(delta, MouseKeyFlags(event->state, 0, false)),
                          PointLParam(Floor(event->x_root), Floor(event->y_root)));
    return TRUE;
}

gboolean GtkWindowSystem::OnCanvasCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (!w->alive)
        return FALSE;
    GtkWindowSystem& s = *w->system;
    const Hwnd h = HandleOf(w);
    if (event->type == GDK_ENTER_NOTIFY) {
        w->pointerInside = true;
        s.pointerWindow_ = h;
        return FALSE;
    }
    if (event->detail == GDK_NOTIFY_INFERIOR)
        return FALSE;
    // Our own grabs (the move drag, capture) do not take the pointer out of the window.
    const bool grabCrossing =
        event->mode == GDK_CROSSING_GRAB || event->mode == GDK_CROSSING_UNGRAB ||
        event->mode == GDK_CROSSING_GTK_GRAB || event->mode == GDK_CROSSING_GTK_UNGRAB;
    if (grabCrossing && (s.drag_.Window() == h || s.capture_ == h))
        return FALSE;
    w->pointerInside = false;
    if (s.pointerWindow_ == h)
        s.pointerWindow_ = nullptr;
    if (w->trackLeave) {
        s.StopTracking(*w);
        s.QueueMouse(*w, wm::MouseLeave, 0, 0);
    }
    return FALSE;
}

gboolean GtkWindowSystem::OnCanvasGrabBroken(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    GtkWindowSystem& s = *w->system;
    const Hwnd h = HandleOf(w);
    if (s.drag_.Window() == h)
        s.drag_.Forget();
    if (s.capture_ == h)
        s.capture_ = nullptr;
    return FALSE;
}

// --- tracking, cursors, capture --------------------------------------------------------

void GtkWindowSystem::RestartHover(LinuxWindow& w, Point at) {
    w.hoverAnchor = at;
    if (w.hoverTimer != 0)
        g_source_remove(w.hoverTimer);
    w.hoverTimer = g_timeout_add(w.hoverMs, OnHoverTimer, &w);
}

gboolean GtkWindowSystem::OnHoverTimer(gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    w->hoverTimer = 0;
    if (!w->alive || !w->trackHover)
        return G_SOURCE_REMOVE;
    w->trackHover = false;  // WM_MOUSEHOVER arrives once per request
    int x = w->hoverAnchor.x;
    int y = w->hoverAnchor.y;
    GdkModifierType mask = static_cast<GdkModifierType>(0);
    GdkSeat* seat = DefaultSeat();
    GdkWindow* gdk = gtk_widget_get_window(w->canvas);
    if (seat != nullptr && gdk != nullptr)
        gdk_window_get_device_position(gdk, gdk_seat_get_pointer(seat), &x, &y, &mask);
    w->system->QueueMouse(*w, wm::MouseHover, MouseKeyFlags(mask, 0, false), PointLParam(x, y));
    g_main_context_wakeup(nullptr);
    return G_SOURCE_REMOVE;
}

void GtkWindowSystem::StopTracking(LinuxWindow& w) {
    w.trackLeave = false;
    w.trackHover = false;
    if (w.hoverTimer != 0) {
        g_source_remove(w.hoverTimer);
        w.hoverTimer = 0;
    }
}

bool GtkWindowSystem::TrackMouse(Hwnd hwnd, std::uint32_t flags, std::uint32_t hoverMs) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    if ((flags & tme::Cancel) != 0) {
        if ((flags & tme::Leave) != 0)
            w->trackLeave = false;
        if ((flags & tme::Hover) != 0) {
            w->trackHover = false;
            if (w->hoverTimer != 0) {
                g_source_remove(w->hoverTimer);
                w->hoverTimer = 0;
            }
        }
        return true;
    }
    if (!w->pointerInside) {
        // _TrackMouseEvent for a window the pointer is not over posts the leave at once.
        StopTracking(*w);
        if ((flags & tme::Leave) != 0)
            QueueMouse(*w, wm::MouseLeave, 0, 0);
        return true;
    }
    if ((flags & tme::Leave) != 0)
        w->trackLeave = true;
    if ((flags & tme::Hover) != 0) {
        w->trackHover = true;
        w->hoverMs =
            hoverMs == kHoverDefault ? kSystemHoverMs : std::max<std::uint32_t>(hoverMs, 1);
        const Point screen = GetCursorPosition();
        RestartHover(*w, Point{screen.x - w->bounds.left, screen.y - w->bounds.top});
    }
    return true;
}

void GtkWindowSystem::SetCursorShape(CursorShape shape) {
    LinuxWindow* w = Live(capture_ != nullptr ? capture_ : pointerWindow_);
    if (w == nullptr || w->cursor == shape)
        return;
    w->cursor = shape;
    GdkWindow* gdk = gtk_widget_get_window(w->canvas);
    if (gdk == nullptr)
        return;
    // The CSS cursor names, in the order of CursorShape.
    static constexpr std::array<const char*, 6> kNames = {
        "default", "pointer", "ew-resize", "ns-resize", "nwse-resize", "nesw-resize"};
    static_assert(kNames.size() == std::tuple_size_v<decltype(cursors_)>);
    const auto index = static_cast<std::size_t>(shape);
    if (index >= cursors_.size())
        return;
    if (cursors_[index] == nullptr)
        cursors_[index] = gdk_cursor_new_from_name(gdk_window_get_display(gdk), kNames[index]);
    gdk_window_set_cursor(gdk, cursors_[index]);
}

void GtkWindowSystem::CaptureMouse(Hwnd hwnd) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr || capture_ == hwnd)
        return;
    ReleaseMouse();
    capture_ = hwnd;
    GdkSeat* seat = DefaultSeat();
    GdkWindow* gdk = gtk_widget_get_window(w->canvas);
    if (seat != nullptr && gdk != nullptr && gdk_window_is_viewable(gdk)) {
        gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, lastButton_,
                      nullptr, nullptr);
    }
}

void GtkWindowSystem::ReleaseMouse() {
    if (capture_ == nullptr)
        return;
    capture_ = nullptr;
    if (GdkSeat* seat = DefaultSeat())
        gdk_seat_ungrab(seat);
}

// --- the system move ------------------------------------------------------------------

void GtkWindowSystem::StartSystemDrag(Hwnd hwnd, int edge) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr || !w->visible || drag_.Active() || edge < 0 || edge > 8)
        return;
    const Point pointer = GetCursorPosition();
    if (edge == 0 && WmSupports("_NET_WM_MOVERESIZE")) {
        const guint32 time = lastButton_ != nullptr ? gdk_event_get_time(lastButton_)
                                                    : static_cast<guint32>(GDK_CURRENT_TIME);
        gtk_window_begin_move_drag(GTK_WINDOW(w->toplevel), 1, pointer.x, pointer.y, time);
        return;
    }
    // No window manager to move it, or a size (the window manager would fight the fixed
    // size hints): the window follows the pointer until the left button is released.
    GdkSeat* seat = DefaultSeat();
    GdkWindow* gdk = gtk_widget_get_window(w->canvas);
    if (seat == nullptr || gdk == nullptr || !gdk_window_is_viewable(gdk))
        return;
    GdkModifierType mask = static_cast<GdkModifierType>(0);
    gdk_window_get_device_position(gdk, gdk_seat_get_pointer(seat), nullptr, nullptr, &mask);
    if ((mask & GDK_BUTTON1_MASK) == 0)
        return;  // the button is already up (or it is the keyboard's move): nothing to follow
    ReleaseMouse();
    drag_.Start(hwnd, edge, pointer, w->bounds, seat, gdk, lastButton_);
}

void GtkWindowSystem::FollowMoveDrag(double rootX, double rootY) {
    LinuxWindow* w = Live(drag_.Window());
    if (w == nullptr) {
        drag_.End();
        return;
    }
    const Rect r = drag_.BoundsAt(Point{Floor(rootX), Floor(rootY)});
    if (drag_.Moves()) {
        if (r.left == w->bounds.left && r.top == w->bounds.top)
            return;
        MoveTo(*w, r.left, r.top);
        SendToWindow(drag_.Window(), wm::Move, 0, PointLParam(r.left, r.top));
        return;
    }
    if (r == w->bounds)
        return;
    PlaceWindow(drag_.Window(), nullptr, r.left, r.top, r.Width(), r.Height(),
                swp::NoZOrder | swp::NoActivate);
}

void GtkWindowSystem::ForgetInput(Hwnd hwnd) {
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) {
        LinuxWindow& w = *it->second;
        StopTracking(w);
        w.pointerInside = false;
    }
    if (capture_ == hwnd)
        ReleaseMouse();
    if (drag_.Window() == hwnd)
        drag_.End();
    if (pointerWindow_ == hwnd)
        pointerWindow_ = nullptr;
}

bool GtkWindowSystem::IsKeyDown(WParam virtualKey) {
    GdkDisplay* display = gdk_display_get_default();
    GdkKeymap* keymap = display != nullptr ? gdk_keymap_get_for_display(display) : nullptr;
    GdkModifierType modifier = static_cast<GdkModifierType>(0);
    if (virtualKey == vk::Shift)
        modifier = GDK_SHIFT_MASK;
    else if (virtualKey == vk::Control)
        modifier = GDK_CONTROL_MASK;
    else if (virtualKey == vk::Menu)
        modifier = GDK_MOD1_MASK;
    // The keyboard's own state: right even when the key went down in another program.
    if (modifier != 0 && keymap != nullptr)
        return (gdk_keymap_get_modifier_state(keymap) & modifier) != 0;
    return virtualKeysDown_.count(virtualKey) != 0;
}

}  // namespace gtkbackend
