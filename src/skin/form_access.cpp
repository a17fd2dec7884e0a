#include "skin/form_access.h"

#include "platform/platform.h"
#include "platform/win_constants.h"
#include "skin/zr_button.h"
#include "skin/zr_form.h"
#include "skin/zr_label.h"

using platform::AccessibleItem;
using platform::AccessibleRole;
using platform::Point;
using platform::WParam;

namespace {

bool IsButton(CZRBaseControl* control) {
    return dynamic_cast<CZRButton*>(control) != nullptr;
}

CZRLabel* AsLabel(CZRBaseControl* control) {
    return dynamic_cast<CZRLabel*>(control);
}

std::wstring NameOf(CZRBaseControl* control) {
    if (CZRButton* button = dynamic_cast<CZRButton*>(control)) {
        if (button->m_checked && !button->m_accessibleCheckedName.empty())
            return button->m_accessibleCheckedName;
    }
    if (CZRLabel* label = AsLabel(control)) {
        std::wstring text = label->GetText();
        if (!text.empty())
            return text;
    }
    return control->m_accessibleName;
}

// Buttons, and labels that show the hand cursor (a line that acts on a click).
bool IsPressable(CZRBaseControl* control) {
    if (control->m_accessibleRole == AccessibleRole::PushButton)
        return true;
    if (control->m_accessibleRole.has_value())
        return false;
    return IsButton(control) ||
           (AsLabel(control) != nullptr && control->m_cursor == platform::CursorShape::Hand);
}

Point CentreOf(const platform::Rect& r) {
    return Point{r.left + r.Width() / 2, r.top + r.Height() / 2};
}

}  // namespace

std::vector<CZRBaseControl*> CFormAccess::Shown() {
    std::vector<CZRBaseControl*> shown;
    for (CZRBaseControl* control : m_form.m_controls) {
        if (!control->m_visible)
            continue;
        const bool kind = IsButton(control) || AsLabel(control) != nullptr ||
                          control->m_accessibleRole.has_value();
        if (kind && !NameOf(control).empty())
            shown.push_back(control);
    }
    return shown;
}

std::size_t CFormAccess::IndexOf(const CZRBaseControl* control) {
    const std::vector<CZRBaseControl*> shown = Shown();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == control)
            return i;
    }
    return shown.size();
}

AccessibleItem CFormAccess::Item(std::size_t index) {
    const std::vector<CZRBaseControl*> shown = Shown();
    AccessibleItem item;
    if (index >= shown.size())
        return item;
    CZRBaseControl* control = shown[index];
    const bool pressable = IsPressable(control);
    item.role = control->m_accessibleRole.value_or(pressable ? AccessibleRole::PushButton
                                                             : AccessibleRole::Label);
    item.name = NameOf(control);
    item.bounds = control->m_rect;
    item.enabled = control->m_enabled;
    item.pressable = pressable && control->m_enabled;
    item.focusable = item.pressable;
    item.focused = control == m_focused;
    if (CZRButton* button = dynamic_cast<CZRButton*>(control)) {
        item.pressed = button->m_state == 2;
        // Only a button with a checked look of its own has two states to tell apart.
        item.checkable = button->m_checkedNormalImage.HasBitmap();
        item.checked = item.checkable && button->m_checked;
    }
    return item;
}

bool CFormAccess::Press(std::size_t index) {
    const std::vector<CZRBaseControl*> shown = Shown();
    if (index >= shown.size() || !IsPressable(shown[index]))
        return false;
    CZRBaseControl* control = shown[index];
    const Point at = CentreOf(control->m_rect);
    // A click at the centre must reach this control, not one above it or beneath it.
    if (m_form.FindControlAt(at) != control)
        return false;
    const platform::Hwnd hwnd = m_form.m_wnd;
    platform::WindowSystem& windows = platform::Windows();
    const platform::LParam lParam =
        platform::MakeLParam(static_cast<std::uint16_t>(at.x), static_cast<std::uint16_t>(at.y));
    windows.SendToWindow(hwnd, platform::wm::LButtonDown, platform::mk::LButton, lParam);
    // The button-up may close the window and end the form: nothing of it is touched after.
    windows.SendToWindow(hwnd, platform::wm::LButtonUp, 0, lParam);
    return true;
}

bool CFormAccess::Focus(std::size_t index) {
    const std::vector<CZRBaseControl*> shown = Shown();
    if (index >= shown.size() || !IsPressable(shown[index]) || !shown[index]->m_enabled)
        return false;
    SetFocused(shown[index]);
    platform::WindowSystem& windows = platform::Windows();
    if (m_form.m_wnd != nullptr) {
        windows.SetKeyboardFocus(m_form.m_wnd);
        windows.AccessibleFocusMoved(m_form.m_wnd, index);
    }
    return true;
}

void CFormAccess::MoveFocus(bool forward) {
    const std::vector<CZRBaseControl*> shown = Shown();
    std::vector<std::size_t> stops;
    std::size_t at = 0;
    bool none = true;  // from the page, or from nowhere yet
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!IsPressable(shown[i]) || !shown[i]->m_enabled)
            continue;
        if (shown[i] == m_focused) {
            at = stops.size();
            none = false;
        }
        stops.push_back(i);
    }
    if (stops.empty() || (!none && (forward ? at + 1 == stops.size() : at == 0) && m_toPage)) {
        SetFocused(nullptr);
        if (m_toPage)
            m_toPage();
        return;
    }
    std::size_t next = 0;
    if (none)
        next = forward ? 0 : stops.size() - 1;
    else
        next = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
    Focus(stops[next]);
}

void CFormAccess::SetFocused(CZRBaseControl* control) {
    if (control == m_focused)
        return;
    CZRBaseControl* previous = m_focused;
    m_focused = control;
    // Repaint both places; a control that left the form is not drawn again.
    for (CZRBaseControl* c : {previous, control}) {
        if (c != nullptr && IndexOf(c) != ItemCount())
            c->Invalidate();
    }
}

void CFormAccess::OnFocusLost() {
    SetFocused(nullptr);
}

bool CFormAccess::OnKeyDown(WParam key) {
    if (key == platform::vk::Tab) {
        MoveFocus(!platform::Windows().IsKeyDown(platform::vk::Shift));
        return true;
    }
    if (key == platform::vk::Return || key == platform::vk::Space) {
        if (m_focused == nullptr)
            return false;
        const std::size_t index = IndexOf(m_focused);
        if (index == ItemCount())
            return false;
        Press(index);  // may end the form
        return true;
    }
    return false;
}
