/*
 * Supplies the default behaviour that controls inherit: mouse handlers that set the cursor shape
 * or do nothing and report false, a paint that draws nothing, and layout, hit testing and redraw
 * around m_rect. The rectangle is in client coordinates of m_hostWnd, and until that handle is set
 * a redraw request does nothing.
 */
#include "skin/zr_base_control.h"

#include "platform/platform.h"

using platform::Point;
using platform::Rect;
using platform::WParam;

CZRBaseControl::~CZRBaseControl() = default;

void CZRBaseControl::ShowCursor() const {
    platform::Current().Windows().SetCursorShape(m_cursor);
}

bool CZRBaseControl::OnLButtonDown(WParam, const Point&) {
    ShowCursor();
    return false;
}

bool CZRBaseControl::OnLButtonUp(WParam, const Point&) {
    ShowCursor();
    return false;
}

bool CZRBaseControl::OnMouseMove(WParam, const Point& point) {
    if (HitTest(point))
        ShowCursor();
    return false;
}

bool CZRBaseControl::OnLButtonDblClk(WParam, const Point&) {
    return false;
}

bool CZRBaseControl::OnMouseWheel(WParam, const Point&) {
    return false;
}

void CZRBaseControl::Paint(platform::DrawTarget&) {}

void CZRBaseControl::SetRect(const Rect& rect) {
    m_rect = rect;
}

void CZRBaseControl::SetAnchorMargins(const Rect& margins) {
    m_anchorMargins = margins;
    Relayout();
}

Rect CZRBaseControl::GetRect() {
    return m_rect;
}

std::wstring CZRBaseControl::GetTypeName() {
    return m_typeName;
}

void CZRBaseControl::Relayout(std::optional<Point> offset) {
    // With a client width of 800 and margins left 100 and right 20, the rectangle runs from 700 to
    // 780, so it follows the right edge as the window is resized.
    if (m_anchor == L"right") {
        const int width = platform::Current().Windows().GetClientArea(m_hostWnd).Width();
        SetRect(Rect{width - m_anchorMargins.left, m_anchorMargins.top,
                     width - m_anchorMargins.right, m_anchorMargins.bottom});
    }
    // Added straight to m_rect: a right-anchored control was just rebuilt from its margins, while
    // for others repeated offsets add up.
    if (offset) {
        m_rect.left += offset->x;
        m_rect.right += offset->x;
        m_rect.top += offset->y;
        m_rect.bottom += offset->y;
    }
}

bool CZRBaseControl::HitTest(const Point& point) {
    return m_visible && m_enabled && m_rect.Contains(point.x, point.y);
}

void CZRBaseControl::SetOwner(CZRForm* form) {
    m_owner = form;
}

void CZRBaseControl::SetVisible(bool visible, bool repaint) {
    if (visible == m_visible)
        return;
    // The flag changes before the redraw, because Invalidate repaints at once.
    m_visible = visible;
    if (repaint)
        Invalidate();
}

void CZRBaseControl::SetEnabled(bool enabled, bool repaint) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (repaint)
        Invalidate();
}

void CZRBaseControl::Invalidate() {
    if (m_hostWnd == nullptr)
        return;
    platform::Current().Windows().RedrawNow(m_hostWnd, &m_rect);
}

bool CZRBaseControl::ReservedHook(WParam, WParam, WParam, WParam, WParam) {
    return false;
}
