// A borderless top-level window that paints an ordered list of skin controls and routes
// mouse input to the topmost control under the pointer, with hover tracking. Derived forms
// add their creation operation, act on clicks in their button handlers and extend the
// window procedure. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "skin/form_access.h"
#include "skin/zr_base_control.h"

class CZRForm : public CZRBaseControl {
  public:
    CZRForm() = default;

    // Slots 0 to 17 are the control's; the form replaces these.
    ~CZRForm() override;                                                                   // 0
    bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point) override;  // 1
    bool OnMouseMove(platform::WParam keyFlags, const platform::Point& point) override;    // 3
    bool OnMouseWheel(platform::WParam wheel, const platform::Point& point) override;      // 5
    void Paint(platform::DrawTarget& target) override;                                     // 6
    void Relayout(std::optional<platform::Point> offset = std::nullopt) override;          // 11

    // Its own, in slot order.
    virtual bool AddControl(CZRBaseControl* control);                                    // 18
    virtual bool RemoveControl(CZRBaseControl* control);                                 // 19
    virtual bool OnMouseLeave(platform::WParam keyFlags, const platform::Point& point);  // 20
    virtual bool OnMouseHover(platform::WParam keyFlags, const platform::Point& point);  // 21
    virtual void OnSize();                                                               // 22
    virtual void OnMove();                                                               // 23
    virtual void OnActivate();                                                           // 24
    virtual void TrackMouse();                                                           // 25
    // WM_SYSCOMMAND with SC_SIZE + offset (1 to 8 pick the edge), without full-window drag.
    virtual void SysCommandWithoutFullDrag(int offset, platform::Hwnd window = nullptr);  // 26
    // Creates the hidden WS_POPUP window at x = m_rect.left, y = m_rect.right (sic: the
    // right value), width m_rect.right, height m_rect.bottom, titled "Velmora". The module
    // instance of the system's call is implicit: the platform's own resources.
    virtual bool Create(const std::wstring& className, const std::wstring& windowName,
                        platform::Hwnd owner);         // 27
    virtual bool ShowCentered(int showCommand);        // 28
    virtual void Hide();                               // 29
    virtual void Minimize();                           // 30
    virtual void BringToFront();                       // 31
    virtual bool Close();                              // 32
    virtual void InvalidateControls(bool onlyMarked);  // 33
    virtual void Reserved();                           // 34: keeps its slot
    virtual platform::Hwnd GetHwnd();                  // 35
    // 0: handled; 1: not handled, left to the derived form or the default procedure.
    virtual platform::LResult WindowProc(platform::Hwnd window, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam);  // 36
    // Nonzero: consumed. The message filter consults only forms that replace it.
    virtual int PreTranslate(const platform::Message& message);  // 37

    // The last control whose hit test passes, or none.
    CZRBaseControl* FindControlAt(const platform::Point& point);
    // The window region: the client rectangle, one pixel larger, with 4-pixel round corners
    // when m_roundCorners is set.
    void UpdateRegion();

    bool m_tracking = false;   // leave and hover tracking is armed
    bool m_hoverSeen = false;  // a hover notification arrived since tracking was armed
    bool m_roundCorners = false;
    platform::Hwnd m_wnd = nullptr;
    // Non-owning; list order is paint order, the last control has mouse priority.
    std::vector<CZRBaseControl*> m_controls;
    // The controls as a screen reader sees them, and the keyboard's way to them; given to
    // the window system with the window (skin/form_access.h).
    CFormAccess m_access{*this};
};
