#include "skin/zr_form.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/win_constants.h"
#include "skin/focus_ring.h"
#include "skin/work_area.h"

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::Point;
using platform::Rect;
using platform::Windows;
using platform::WParam;

namespace {

// Client points of mouse messages: x the low word, y the high word, each unsigned.
Point ClientPointOf(LParam lParam) {
    const auto v = static_cast<std::uintptr_t>(lParam);
    return Point{platform::LoWord(v), platform::HiWord(v)};
}

// The wheel's point is in screen coordinates, which are negative on a monitor left of or
// above the primary one: sign-extend the words, or the wheel misses its control there.
Point ScreenPointOf(LParam lParam) {
    // A low word of 0xFF38 becomes x = -200; taken unsigned it would be 65336, far off to the
    // right.
    const auto v = static_cast<std::uintptr_t>(lParam);
    return Point{static_cast<std::int16_t>(platform::LoWord(v)),
                 static_cast<std::int16_t>(platform::HiWord(v))};
}

constexpr std::uint32_t kHoverTimeMs = 300;
constexpr int kRoundCornerRadius = 4;

}  // namespace

CZRForm::~CZRForm() {
    m_controls.clear();
}

bool CZRForm::OnLButtonDown(WParam, const Point&) {
    Windows().SetKeyboardFocus(m_wnd);
    return true;
}

bool CZRForm::OnMouseMove(WParam keyFlags, const Point& point) {
    TrackMouse();
    // Controls the pointer has left drop their hover look first.
    for (std::size_t i = m_controls.size(); i-- > 0;) {
        // A control's handler may remove controls from the list. If the handler at index 4 of five
        // removes two, index 3 is out of range and skipped, and the walk goes on at 2.
        if (i >= m_controls.size())
            continue;
        CZRBaseControl* control = m_controls[i];
        if (!control->HitTest(point))
            control->OnMouseMove(keyFlags, point);
    }
    CZRBaseControl* target = FindControlAt(point);
    return target != nullptr ? target->OnMouseMove(keyFlags, point) : false;
}

bool CZRForm::OnMouseWheel(WParam wheel, const Point& point) {
    CZRBaseControl* target = FindControlAt(point);
    return target != nullptr ? target->OnMouseWheel(wheel, point) : false;
}

void CZRForm::Paint(platform::DrawTarget& target) {
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        m_controls[i]->Paint(target);
    // The keyboard's control, over everything, so that it shows where Tab has got to.
    CZRBaseControl* focused = m_access.Focused();
    if (focused != nullptr && focused->m_visible &&
        std::find(m_controls.begin(), m_controls.end(), focused) != m_controls.end()) {
        DrawFocusRing(target, focused->m_rect);
    }
}

void CZRForm::Relayout(std::optional<Point> offset) {
    for (std::size_t i = m_controls.size(); i-- > 0;)
        m_controls[i]->Relayout(offset);
}

bool CZRForm::AddControl(CZRBaseControl* control) {
    // A copy of the handle as it is now: a control added before Create keeps a null host, and its
    // Invalidate does nothing. Adding the same control twice lists it twice, and RemoveControl
    // takes out just the first entry.
    control->m_hostWnd = m_wnd;
    control->SetOwner(this);
    m_controls.push_back(control);
    return true;
}

bool CZRForm::RemoveControl(CZRBaseControl* control) {
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it == m_controls.end())
        return false;
    m_controls.erase(it);
    return true;
}

bool CZRForm::OnMouseLeave(WParam keyFlags, const Point& point) {
    // OnMouseMove runs TrackMouse first; with the flag raised and no hover seen, that returns
    // without arming tracking again. The move then serves to drop hover looks, and clearing the
    // flag lets the next real move arm tracking.
    m_tracking = true;
    OnMouseMove(keyFlags, point);
    m_tracking = false;
    return true;
}

bool CZRForm::OnMouseHover(WParam, const Point&) {
    m_hoverSeen = true;
    return true;
}

void CZRForm::OnSize() {
    Relayout();
    UpdateRegion();
}

void CZRForm::OnMove() {}

void CZRForm::OnActivate() {}

void CZRForm::TrackMouse() {
    // Windows sends a requested hover or leave message once, so a seen hover makes the next move
    // ask again.
    if (m_tracking && !m_hoverSeen)
        return;
    Windows().TrackMouse(m_wnd, platform::tme::Leave | platform::tme::Hover, kHoverTimeMs);
    m_tracking = true;
    m_hoverSeen = false;
}

void CZRForm::SysCommandWithoutFullDrag(int offset, Hwnd window) {
    if (window == nullptr)
        window = m_wnd;
    platform::WindowSystem& windows = Windows();
    // The setting belongs to the whole system, so it is switched off just for the sizing and put
    // back only if it was on. Offset 8, for example, sends 0xF008, which sizes from the bottom
    // right corner.
    const bool fullDrag = windows.GetDragFullWindows();
    if (fullDrag)
        windows.SetDragFullWindows(false);
    windows.SendToWindow(window, platform::wm::SysCommand,
                         platform::sc::Size + static_cast<WParam>(offset), 0);
    if (fullDrag)
        windows.SetDragFullWindows(true);
}

bool CZRForm::Create(const std::wstring& className, const std::wstring& windowName, Hwnd owner) {
    platform::WindowSystem& windows = Windows();
    if (m_wnd != nullptr && windows.IsLiveWindow(m_wnd))
        return true;
    m_wnd = windows.NewWindow(0, className, windowName, platform::ws::Popup, m_rect.left,
                              m_rect.right, m_rect.right, m_rect.bottom, owner);
    if (m_wnd == nullptr)
        return false;
    windows.SetTitle(m_wnd, L"Velmora");
    windows.SetAccessibleContent(m_wnd, &m_access);
    return true;
}

bool CZRForm::ShowCentered(int showCommand) {
    if (m_wnd == nullptr)
        return false;
    platform::WindowSystem& windows = Windows();
    const Rect work = windows.GetWorkArea();
    const Rect client = windows.GetClientArea(m_wnd);
    const Point at = skin::CentredOn(work, client.Width(), client.Height());
    windows.PlaceWindow(m_wnd, platform::kHwndTop, at.x, at.y, 0, 0,
                        platform::swp::NoSize | platform::swp::ShowWindow);
    windows.ShowWin(m_wnd, showCommand);
    windows.UpdateNow(m_wnd);
    return true;
}

void CZRForm::Hide() {
    Windows().ShowWin(m_wnd, platform::sw::Hide);
}

void CZRForm::Minimize() {
    Windows().ShowWin(m_wnd, platform::sw::Minimize);
}

void CZRForm::BringToFront() {
    platform::WindowSystem& windows = Windows();
    if (windows.IsMinimized(m_wnd))
        windows.ShowWin(m_wnd, platform::sw::Restore);
    windows.ShowWin(m_wnd, platform::sw::Show);
    windows.PlaceWindow(m_wnd, platform::kHwndTop, 0, 0, 0, 0,
                        platform::swp::NoSize | platform::swp::NoMove | platform::swp::ShowWindow);
    windows.SetForeground(m_wnd);
}

bool CZRForm::Close() {
    platform::WindowSystem& windows = Windows();
    if (m_hostWnd != nullptr)
        windows.SetKeyboardFocus(m_hostWnd);
    if (m_wnd != nullptr && windows.IsLiveWindow(m_wnd)) {
        windows.SetAccessibleContent(m_wnd, nullptr);
        windows.DestroyWin(m_wnd);
    }
    m_wnd = nullptr;
    return true;
}

void CZRForm::InvalidateControls(bool onlyMarked) {
    for (std::size_t i = m_controls.size(); i-- > 0;) {
        // The marks are not cleared here, so a marked control is redrawn by each such call until
        // its mark is reset.
        if (!onlyMarked || m_controls[i]->m_redrawMark)
            m_controls[i]->Invalidate();
    }
}

void CZRForm::Reserved() {}

Hwnd CZRForm::GetHwnd() {
    return m_wnd;
}

LResult CZRForm::WindowProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
    namespace wm = platform::wm;
    switch (message) {
        case wm::Move:
            OnMove();
            return 0;
        case wm::Size:
            OnSize();
            return 0;
        case wm::Activate:
            if (platform::LoWord(wParam) != 0)
                OnActivate();
            return 0;
        case wm::Paint: {
            platform::WindowSystem& windows = Windows();
            platform::DrawTarget target = windows.BeginPainting(window);
            Paint(target);
            windows.EndPainting(window);
            return 0;
        }
        case wm::Close:
            Close();
            return 0;
        case wm::NcDestroy:
            // The window is gone, also when it went with its owner: the form forgets it,
            // and the default procedure still sees the message.
            m_wnd = nullptr;
            return 1;
        case wm::MouseMove:
            OnMouseMove(wParam, ClientPointOf(lParam));
            return 0;
        case wm::LButtonDown:
            OnLButtonDown(wParam, ClientPointOf(lParam));
            return 0;
        case wm::LButtonUp:
            OnLButtonUp(wParam, ClientPointOf(lParam));
            return 0;
        case wm::LButtonDblClk:
            OnLButtonDblClk(wParam, ClientPointOf(lParam));
            return 0;
        case wm::MouseWheel:
            OnMouseWheel(wParam, Windows().ScreenToClientPoint(m_wnd, ScreenPointOf(lParam)));
            return 0;
        case wm::MouseHover:
            OnMouseHover(wParam, ClientPointOf(lParam));
            return 0;
        case wm::KillFocus:
            m_access.OnFocusLost();
            return 1;  // the default procedure's too
        case wm::KeyDown:
            // Tab, Enter and Space on the form's own window reach its controls.
            return m_access.OnKeyDown(wParam) ? 0 : 1;
        case wm::MouseLeave:
            // The leave notification carries no point: the form routes one at (0, 0).
            OnMouseLeave(wParam, Point{});
            return 0;
        default:
            return 1;
    }
}

int CZRForm::PreTranslate(const platform::Message&) {
    return 1;
}

CZRBaseControl* CZRForm::FindControlAt(const Point& point) {
    // Backwards, against the paint order, so that of two overlapping controls the one drawn on top
    // is found.
    for (std::size_t i = m_controls.size(); i-- > 0;) {
        if (m_controls[i]->HitTest(point))
            return m_controls[i];
    }
    return nullptr;
}

void CZRForm::UpdateRegion() {
    platform::WindowSystem& windows = Windows();
    const Rect client = windows.GetClientArea(m_wnd);
    const int r = m_roundCorners ? kRoundCornerRadius : 0;
    windows.SetRoundRegion(m_wnd, Rect{0, 0, client.right + 1, client.bottom + 1}, r, r, true);
}
