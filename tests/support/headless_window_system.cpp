/*
 * Runs window procedures against plain records instead of real windows: a handle is the address of
 * its HeadlessWindow, and state changes call the registered procedure directly through
 * SendToWindow. Posted messages wait in queue_ until WaitMessage or PumpPending takes them, while
 * paint messages are never stored but derived from each window's invalid rectangle. Nearly every
 * operation resolves its handle through Live, so calls on destroyed or unknown handles fall
 * through harmlessly. Procedures may re-enter while a method is still running, so methods update
 * their records before sending. Only the message queue is guarded by a mutex; the rest belongs to
 * one thread.
 */
#include "support/headless_window_system.h"

#include <algorithm>

#include "platform/win_constants.h"

namespace headless {
using namespace platform;

namespace {
// The address serves as the handle, so it stays unique and valid for as long as the record is
// kept. Records are not erased from windows_, even after DestroyWin.
Hwnd HandleOf(HeadlessWindow* w) {
    return reinterpret_cast<Hwnd>(w);
}
constexpr std::uint32_t kColorWindowArgb = 0xFFFFFFFF;  // COLOR_WINDOW: white
}  // namespace

HeadlessWindowSystem::HeadlessWindowSystem() = default;
HeadlessWindowSystem::~HeadlessWindowSystem() = default;

// The foreign record is made once and stays out of windows_, so Live answers null for its handle.
// Activate therefore sends it no deactivation, and no operation here can change it. The window
// that loses the foreground gets no message either.
void HeadlessWindowSystem::SetForeignForeground() {
    if (!foreign_) {
        foreign_ = std::make_unique<HeadlessWindow>();
        foreign_->className = L"ForeignProcessWindow";
    }
    foreground_ = HandleOf(foreign_.get());
}

// Also returns records of destroyed windows, so a test can still read their received messages and
// counters afterwards. Code that acts on a window goes through Live instead.
HeadlessWindow* HeadlessWindowSystem::Find(Hwnd hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

const HeadlessWindow* HeadlessWindowSystem::Find(Hwnd hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

HeadlessWindow* HeadlessWindowSystem::Live(Hwnd hwnd) {
    HeadlessWindow* w = Find(hwnd);
    return (w != nullptr && w->alive) ? w : nullptr;
}

std::vector<Hwnd> HeadlessWindowSystem::ZOrder() const {
    return zorder_;
}

// The order is that of the map's keys, the handles, and so neither creation order nor z-order. The
// result is a snapshot, which lets DestroyWin walk it while windows die.
std::vector<Hwnd> HeadlessWindowSystem::LiveWindows() const {
    std::vector<Hwnd> out;
    for (const auto& [h, w] : windows_) {
        if (w->alive)
            out.push_back(h);
    }
    return out;
}

// Counts posted messages only; a window waiting for a paint adds nothing. The lock is needed
// because another thread may be posting.
std::size_t HeadlessWindowSystem::QueuedCount() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

// An empty or already registered name is refused, and the first registration stays in force.
bool HeadlessWindowSystem::RegisterAppClass(const WindowClassInfo& info) {
    if (info.className.empty() || classes_.count(info.className) != 0)
        return false;
    classes_[info.className] = info;
    return true;
}

// A changed size or scale replaces the surface, so what was drawn before is lost and the window
// has to be painted again. With matching size and scale the pixels are kept.
void HeadlessWindowSystem::ResizeSurface(HeadlessWindow& w) {
    if (w.surface.LogicalWidth() != w.bounds.Width() ||
        w.surface.LogicalHeight() != w.bounds.Height() || w.surface.Scale() != deviceScale_) {
        w.surface = Surface::Logical(w.bounds.Width(), w.bounds.Height(), deviceScale_);
    }
}

Hwnd HeadlessWindowSystem::NewWindow(std::uint32_t exStyle, const std::wstring& className,
                                     const std::wstring& windowName, std::uint32_t style, int x,
                                     int y, int width, int height, Hwnd owner) {
    auto cls = classes_.find(className);
    if (cls == classes_.end())
        return nullptr;
    auto record = std::make_unique<HeadlessWindow>();
    record->id = nextId_++;
    record->className = className;
    record->title = windowName;
    // Visibility lives in the visible flag alone, and GetStyle adds the bit back. The window
    // starts hidden and is shown below through ShowWin, which also activates and invalidates it.
    record->style = style & ~ws::Visible;
    record->exStyle = exStyle;
    record->owner = (owner != nullptr && Live(owner) != nullptr) ? owner : nullptr;
    record->proc = cls->second.proc;
    record->bounds = Rect{x, y, x + width, y + height};
    ResizeSurface(*record);
    Hwnd h = HandleOf(record.get());
    windows_[h] = std::move(record);
    created_.push_back(h);
    zorder_.insert(zorder_.begin(), h);
    // The handle was just put at the very front; this moves it below the topmost band unless the
    // window is topmost itself.
    RaiseToTop(h);
    // The record is in windows_ and zorder_ before this send, since the procedure may call back
    // with the new handle while handling the message.
    SendToWindow(h, wm::Create, 0, 0);
    if ((style & ws::Visible) != 0)
        ShowWin(h, sw::Show);
    // The procedure may have destroyed the window during creation or showing, in which case the
    // caller gets null.
    return Live(h) != nullptr ? h : nullptr;
}

bool HeadlessWindowSystem::DestroyWin(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    // Owned windows go first, as on Windows.
    for (Hwnd other : LiveWindows()) {
        // Looked up again because destroying an earlier window in the snapshot may already have
        // destroyed this one. The recursion takes down whole ownership chains, the deepest windows
        // first.
        HeadlessWindow* o = Live(other);
        if (o != nullptr && o->owner == hwnd)
            DestroyWin(other);
    }
    w->visible = false;
    // The window stays alive through both messages, as SendToWindow drops messages to dead windows
    // and the procedure may still query its title or bounds. The pointer w remains valid
    // afterwards because the record is kept.
    SendToWindow(hwnd, wm::Destroy, 0, 0);
    SendToWindow(hwnd, wm::NcDestroy, 0, 0);
    w->alive = false;
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), hwnd), zorder_.end());
    // These handles are cleared without telling any window, and no other window is activated in
    // place of this one.
    if (foreground_ == hwnd)
        foreground_ = nullptr;
    if (focus_ == hwnd)
        focus_ = nullptr;
    if (capture_ == hwnd)
        capture_ = nullptr;
    return true;
}

bool HeadlessWindowSystem::IsLiveWindow(Hwnd hwnd) {
    return Live(hwnd) != nullptr;
}

bool HeadlessWindowSystem::SetTitle(Hwnd hwnd, const std::wstring& text) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    w->title = text;
    return true;
}

std::wstring HeadlessWindowSystem::GetTitle(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    return w != nullptr ? w->title : std::wstring();
}

std::uint32_t HeadlessWindowSystem::GetStyle(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return 0;
    // The state bits are computed from the flags on each call. After SetStyle(hwnd, 0) on a
    // visible, maximized window this still reports Visible and Maximize.
    return w->style | (w->visible ? ws::Visible : 0) | (w->minimized ? ws::Minimize : 0) |
           (w->maximized ? ws::Maximize : 0);
}

void HeadlessWindowSystem::SetStyle(Hwnd hwnd, std::uint32_t style) {
    if (HeadlessWindow* w = Live(hwnd)) {
        // State bits are dropped, so a style write can't show, hide, minimize or maximize; ShowWin
        // and PlaceWindow do that.
        w->style = style & ~(ws::Visible | ws::Minimize | ws::Maximize);
    }
}

std::uint32_t HeadlessWindowSystem::GetExStyle(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    return w != nullptr ? w->exStyle : 0;
}

// Changing the TopMost bit here leaves the z-order as it is until the next RaiseToTop.
void HeadlessWindowSystem::SetExStyle(Hwnd hwnd, std::uint32_t exStyle) {
    if (HeadlessWindow* w = Live(hwnd))
        w->exStyle = exStyle;
}

Hwnd HeadlessWindowSystem::GetOwner(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    return w != nullptr ? w->owner : nullptr;
}

// With topmost T1 and T2 above A and B, raising B gives T1, T2, B, A, while raising T2 gives T2,
// T1, A, B. The handle is erased before the scan because erasing invalidates iterators into
// zorder_.
void HeadlessWindowSystem::RaiseToTop(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return;
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), hwnd), zorder_.end());
    // Topmost windows form a band above the others.
    auto pos = zorder_.begin();
    if ((w->exStyle & wsx::TopMost) == 0) {
        while (pos != zorder_.end()) {
            HeadlessWindow* o = Live(*pos);
            if (o == nullptr || (o->exStyle & wsx::TopMost) == 0)
                break;
            ++pos;
        }
    }
    zorder_.insert(pos, hwnd);
}

// The new foreground is stored before either message goes out, so both procedures already see it.
// The old window hears of its loss (wParam 0) before the new one hears of its gain (wParam 1).
// Repeated calls for the same window send nothing.
void HeadlessWindowSystem::Activate(Hwnd hwnd) {
    if (foreground_ == hwnd)
        return;
    Hwnd previous = foreground_;
    foreground_ = hwnd;
    if (Live(previous) != nullptr)
        SendToWindow(previous, wm::Activate, 0, 0);
    SendToWindow(hwnd, wm::Activate, 1, 0);
}

bool HeadlessWindowSystem::PlaceWindow(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width,
                                       int height, std::uint32_t flags) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    const Rect old = w->bounds;
    Rect next = old;
    // Moving comes before sizing because the size is measured from the new corner. Bounds
    // 10,10,110,60 moved to 30,40 become 30,40,130,90; a size of 200 by 100 then gives
    // 30,40,230,140.
    if ((flags & swp::NoMove) == 0)
        next = Rect{x, y, x + old.Width(), y + old.Height()};
    if ((flags & swp::NoSize) == 0)
        next.right = next.left + width, next.bottom = next.top + height;
    // Any insertAfter other than the three special values, null included, just raises the window
    // within its band. The TopMost bit is changed first because RaiseToTop reads it to pick the
    // band.
    if ((flags & swp::NoZOrder) == 0) {
        if (insertAfter == kHwndTopMost) {
            w->exStyle |= wsx::TopMost;
        } else if (insertAfter == kHwndNoTopMost) {
            w->exStyle &= ~wsx::TopMost;
        }
        if (insertAfter == kHwndBottom) {
            zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), hwnd), zorder_.end());
            zorder_.push_back(hwnd);
        } else {
            RaiseToTop(hwnd);
        }
    }
    // Bounds and visibility are stored before the messages below, so a handler asking for them
    // gets the new values.
    w->bounds = next;
    if ((flags & swp::ShowWindow) != 0)
        w->visible = true;
    if ((flags & swp::HideWindow) != 0)
        w->visible = false;
    if (next.left != old.left || next.top != old.top) {
        // Coordinates are cut to 16 bits, so a left edge of -8 travels as 65528 and the receiver
        // must read it back as signed.
        SendToWindow(hwnd, wm::Move, 0,
                     MakeLParam(static_cast<std::uint16_t>(next.left),
                                static_cast<std::uint16_t>(next.top)));
    }
    if (next.Width() != old.Width() || next.Height() != old.Height()) {
        // The resize may replace the surface, so the whole window is invalidated before the
        // handler hears of its new size.
        ResizeSurface(*w);
        InvalidateArea(hwnd, nullptr, true);
        SendToWindow(hwnd, wm::Size, 0,
                     MakeLParam(static_cast<std::uint16_t>(next.Width()),
                                static_cast<std::uint16_t>(next.Height())));
    }
    if ((flags & swp::ShowWindow) != 0 && (flags & swp::NoRedraw) == 0) {
        InvalidateArea(hwnd, nullptr, true);
    }
    // Visibility is read again after the sends: a handler that destroyed or hid the window
    // meanwhile has cleared it, and no activation follows.
    if ((flags & swp::NoActivate) == 0 && w->visible)
        Activate(hwnd);
    return true;
}

bool HeadlessWindowSystem::MoveWin(Hwnd hwnd, int x, int y, int width, int height, bool repaint) {
    return PlaceWindow(hwnd, nullptr, x, y, width, height,
                       swp::NoZOrder | swp::NoActivate | (repaint ? 0 : swp::NoRedraw));
}

// The result is the visibility before the call, not success, so showing a hidden window answers
// false.
bool HeadlessWindowSystem::ShowWin(Hwnd hwnd, int command) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    const bool wasVisible = w->visible;
    switch (command) {
        case sw::Hide:
            w->visible = false;
            if (foreground_ == hwnd)
                foreground_ = nullptr;
            break;
        // The maximized flag is left alone here, while Restore clears both flags. The window gives
        // up the foreground without a deactivation message.
        case sw::Minimize:
        case sw::ShowMinimized:
        case sw::ShowMinNoActive:
            w->visible = true;
            w->minimized = true;
            if (foreground_ == hwnd)
                foreground_ = nullptr;
            break;
        case sw::ShowMaximized:
            w->visible = true;
            w->minimized = false;
            w->maximized = true;
            Activate(hwnd);
            break;
        case sw::ShowNormal:
        case sw::Restore:
            w->visible = true;
            w->minimized = false;
            w->maximized = false;
            Activate(hwnd);
            break;
        case sw::Show:
            w->visible = true;
            Activate(hwnd);
            break;
        case sw::ShowNa:
        case sw::ShowNoActivate:
            w->visible = true;
            break;
        default:
            w->visible = true;
            break;
    }
    // Only a change from hidden to visible invalidates; showing a visible window again causes no
    // repaint.
    if (w->visible && !wasVisible)
        InvalidateArea(hwnd, nullptr, true);
    return wasVisible;
}

bool HeadlessWindowSystem::IsVisible(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    return w != nullptr && w->visible;
}

bool HeadlessWindowSystem::IsMinimized(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    return w != nullptr && w->minimized;
}

bool HeadlessWindowSystem::IsMaximized(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    return w != nullptr && w->maximized;
}

Rect HeadlessWindowSystem::GetWindowBounds(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    return w != nullptr ? w->bounds : Rect{};
}

Rect HeadlessWindowSystem::GetClientArea(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    return w != nullptr ? Rect{0, 0, w->bounds.Width(), w->bounds.Height()} : Rect{};
}

// Client and window share one origin, so only the top-left corner is added: with bounds starting
// at 100,50 the client point 10,20 becomes 110,70. A dead handle returns the point unchanged.
Point HeadlessWindowSystem::ClientToScreenPoint(Hwnd hwnd, Point p) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return p;
    return Point{p.x + w->bounds.left, p.y + w->bounds.top};
}

Point HeadlessWindowSystem::ScreenToClientPoint(Hwnd hwnd, Point p) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return p;
    return Point{p.x - w->bounds.left, p.y - w->bounds.top};
}

bool HeadlessWindowSystem::SetForeground(Hwnd hwnd) {
    if (Live(hwnd) == nullptr)
        return false;
    // Raising is separate from activating, as Activate returns early for the window already in
    // front, which may still have to move up.
    RaiseToTop(hwnd);
    Activate(hwnd);
    return true;
}

// A dead or null handle clears the focus. No focus messages are sent, so tests must send them if
// the code under test relies on them.
Hwnd HeadlessWindowSystem::SetKeyboardFocus(Hwnd hwnd) {
    Hwnd previous = focus_;
    focus_ = Live(hwnd) != nullptr ? hwnd : nullptr;
    return previous;
}

// The handle isn't checked here, because windows_ has no lock and the caller may be on another
// thread. A message to a dead window is dropped later, when SendToWindow finds no live record.
bool HeadlessWindowSystem::PostToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                        LParam lParam) {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.push_back(Message{hwnd, message, wParam, lParam});
    }
    queueChanged_.notify_all();
    return true;
}

LResult HeadlessWindowSystem::SendToWindow(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                           LParam lParam) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr || w->proc == nullptr)
        return 0;
    // Recorded before the call, so nested sends come after their cause: a close passed to
    // DefaultProc reads Close, Destroy, NcDestroy.
    w->received.push_back(message);
    return w->proc(hwnd, message, wParam, lParam);
}

void HeadlessWindowSystem::PostQuit(int exitCode) {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Quit queues like any post, so messages posted earlier are still delivered first.
        queue_.push_back(Message{nullptr, wm::Quit, static_cast<WParam>(exitCode), 0});
    }
    queueChanged_.notify_all();
}

// Leaves the invalid area in place, so the same window is returned again until EndPainting clears
// it. Hidden windows are skipped but keep their invalid area.
bool HeadlessWindowSystem::TakePaintMessage(Message& out) {
    for (Hwnd h : zorder_) {
        HeadlessWindow* w = Live(h);
        if (w != nullptr && w->visible && !w->invalid.IsEmpty()) {
            out = Message{h, wm::Paint, 0, 0};
            return true;
        }
    }
    return false;
}

// Returns 1 with a message to dispatch and 0 to end the loop. Posted messages come before paints,
// and an empty queue with nothing to paint yields a made-up quit carrying kIdleExitCode. That one
// leaves quitPosted_ untouched, so a test can tell it from a real quit.
int HeadlessWindowSystem::WaitMessage(Message& out) {
    {
        std::unique_lock<std::mutex> lock(queueMutex_);
        // A pending paint skips the wait, since there is already something to return.
        // HasInvalidWindow doesn't take queueMutex_, so calling it with the lock held can't
        // deadlock.
        if (queue_.empty() && idleWaitMs > 0 && !HasInvalidWindow()) {
            queueChanged_.wait_for(lock, std::chrono::milliseconds(idleWaitMs),
                                   [&] { return !queue_.empty(); });
        }
        if (!queue_.empty()) {
            out = queue_.front();
            queue_.pop_front();
            if (out.message == wm::Quit) {
                quitPosted_ = true;
                quitCode_ = static_cast<int>(out.wParam);
                return 0;
            }
            return 1;
        }
    }
    if (TakePaintMessage(out))
        return 1;
    out = Message{nullptr, wm::Quit, static_cast<WParam>(kIdleExitCode), 0};
    return 0;
}

bool HeadlessWindowSystem::HasInvalidWindow() {
    Message ignored;
    return TakePaintMessage(ignored);
}

LResult HeadlessWindowSystem::DispatchToWindow(const Message& msg) {
    return SendToWindow(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool HeadlessWindowSystem::PumpPending() {
    for (;;) {
        Message msg;
        {
            // The lock covers only the removal. Dispatching under it would deadlock as soon as a
            // procedure posts a message, since the mutex isn't recursive.
            std::lock_guard<std::mutex> lock(queueMutex_);
            if (queue_.empty())
                break;
            msg = queue_.front();
            queue_.pop_front();
        }
        if (msg.message == wm::Quit) {
            quitPosted_ = true;
            quitCode_ = static_cast<int>(msg.wParam);
            return true;
        }
        DispatchToWindow(msg);
    }
    Message paint;
    // This ends only when each paint handler clears its window's invalid area, through
    // BeginPainting and EndPainting or by passing the message to DefaultProc.
    while (TakePaintMessage(paint))
        DispatchToWindow(paint);
    return false;
}

LResult HeadlessWindowSystem::DefaultProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return 0;
    w->defaulted.push_back(message);
    switch (message) {
        case wm::Close:
            DestroyWin(hwnd);
            return 0;
        case wm::Paint:
            // An empty paint cycle still erases the background if asked and clears the invalid
            // area, so a window without its own paint code isn't offered for painting forever.
            BeginPainting(hwnd);
            EndPainting(hwnd);
            return 0;
        case wm::SysCommand:
            // The low four bits carry a detail such as the sizing edge and are masked off to get
            // the command: 0xF008 splits into command 0xF000 and edge 8.
            switch (wParam & 0xFFF0) {
                case sc::Move:
                    ++w->systemMoves;
                    return 0;
                case sc::Size:
                    w->systemSizes.push_back(static_cast<int>(wParam & 0xF));
                    return 0;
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
                    // Sent through the window's own procedure rather than destroying directly, so
                    // the window can refuse or delay the close.
                    SendToWindow(hwnd, wm::Close, 0, 0);
                    return 0;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

// A null rect means the whole client area, and a given one is clipped to it. Areas add up until
// the next paint, and a pending erase stays pending even if later calls pass erase as false.
void HeadlessWindowSystem::InvalidateArea(Hwnd hwnd, const Rect* rect, bool erase) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return;
    const Rect client{0, 0, w->bounds.Width(), w->bounds.Height()};
    const Rect area = rect != nullptr ? platform::Intersection(*rect, client) : client;
    w->invalid = platform::BoundingUnion(w->invalid, area);
    if (erase)
        w->erasePending = true;
}

void HeadlessWindowSystem::UpdateNow(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    if (w != nullptr && w->visible && !w->invalid.IsEmpty())
        SendToWindow(hwnd, wm::Paint, 0, 0);
}

// Unlike UpdateNow, this paints hidden windows too, and doesn't ask for a background erase.
void HeadlessWindowSystem::RedrawNow(Hwnd hwnd, const Rect* rect) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return;
    InvalidateArea(hwnd, rect, false);
    if (!w->invalid.IsEmpty())
        SendToWindow(hwnd, wm::Paint, 0, 0);
}

DrawTarget HeadlessWindowSystem::BeginPainting(Hwnd hwnd) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return DrawTarget{};
    // Picks up a device scale set since the surface was made.
    ResizeSurface(*w);
    if (w->erasePending && !w->invalid.IsEmpty()) {
        // The invalid area is kept in client units while the erase loop walks device pixels, hence
        // the conversion. Only that area is whitened; pixels outside it keep their content.
        const Rect r = platform::ToDevice(w->invalid, w->surface.Scale());
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                w->surface.At(x, y) = kColorWindowArgb;
            }
        }
    }
    w->erasePending = false;
    return DrawTarget{&w->surface, w->invalid};
}

void HeadlessWindowSystem::EndPainting(Hwnd hwnd) {
    if (HeadlessWindow* w = Live(hwnd)) {
        w->invalid = Rect{};
        ++w->paints;
    }
}

// Fails unless the window has the Layered extended style, as does UpdateLayeredContent. Both write
// layeredAlpha, so the later call wins.
bool HeadlessWindowSystem::SetLayeredAttributes(Hwnd hwnd, ColorRef key, std::uint8_t alpha,
                                                std::uint32_t flags) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr || (w->exStyle & wsx::Layered) == 0)
        return false;
    w->layeredKey = key;
    w->layeredAlpha = alpha;
    w->layeredFlags = flags;
    return true;
}

bool HeadlessWindowSystem::UpdateLayeredContent(Hwnd hwnd, const Surface& content,
                                                std::uint8_t constantAlpha) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr || (w->exStyle & wsx::Layered) == 0)
        return false;
    w->layeredContent = content;
    w->layeredAlpha = constantAlpha;
    ++w->layeredUpdates;
    return true;
}

// The region is only stored for tests to read; painting and the invalid area aren't clipped to it.
bool HeadlessWindowSystem::SetRoundRegion(Hwnd hwnd, const Rect& rect, int ellipseWidth,
                                          int ellipseHeight, bool redraw) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    w->hasRegion = true;
    w->regionRect = rect;
    w->regionEllipseWidth = ellipseWidth;
    w->regionEllipseHeight = ellipseHeight;
    if (redraw)
        InvalidateArea(hwnd, nullptr, true);
    return true;
}

// Just records the request. No hover or leave message follows, so a test has to send those itself.
bool HeadlessWindowSystem::TrackMouse(Hwnd hwnd, std::uint32_t flags, std::uint32_t hoverMs) {
    HeadlessWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    ++w->trackRequests;
    w->trackFlags = flags;
    w->trackHoverMs = hoverMs;
    return true;
}

}  // namespace headless
