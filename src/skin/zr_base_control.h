// The root of the skin toolkit: a rectangle inside its form's window that the form paints
// and feeds with mouse input. Controls never message their form; the form compares the
// control under the cursor with its members (the control's address is its identity).
// UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/accessible.h"
#include "platform/surface.h"
#include "platform/types.h"
#include "platform/window_system.h"

class CZRForm;

class CZRBaseControl {
  public:
    CZRBaseControl() = default;
    CZRBaseControl(const CZRBaseControl&) = delete;
    CZRBaseControl& operator=(const CZRBaseControl&) = delete;

    // The virtual operations, in their fixed slot order; derived classes append theirs.
    virtual ~CZRBaseControl();                                                              // 0
    virtual bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point);    // 1
    virtual bool OnLButtonUp(platform::WParam keyFlags, const platform::Point& point);      // 2
    virtual bool OnMouseMove(platform::WParam keyFlags, const platform::Point& point);      // 3
    virtual bool OnLButtonDblClk(platform::WParam keyFlags, const platform::Point& point);  // 4
    virtual bool OnMouseWheel(platform::WParam wheel, const platform::Point& point);        // 5
    virtual void Paint(platform::DrawTarget& target);                                       // 6
    virtual void SetRect(const platform::Rect& rect);                                       // 7
    virtual void SetAnchorMargins(const platform::Rect& margins);                           // 8
    virtual platform::Rect GetRect();                                                       // 9
    virtual std::wstring GetTypeName();                                                     // 10
    virtual void Relayout(std::optional<platform::Point> offset = std::nullopt);            // 11
    virtual bool HitTest(const platform::Point& point);                                     // 12
    virtual void SetOwner(CZRForm* form);                                                   // 13
    virtual void SetVisible(bool visible, bool repaint);                                    // 14
    virtual void SetEnabled(bool enabled, bool repaint);                                    // 15
    // Repaints m_rect of the host window at once, with whatever lies beneath it.
    virtual void Invalidate();  // 16
    // Keeps its slot in the table; nothing calls it.
    virtual bool ReservedHook(platform::WParam, platform::WParam, platform::WParam,
                              platform::WParam, platform::WParam);  // 17

    platform::Rect m_rect;
    platform::Hwnd m_hostWnd = nullptr;
    platform::CursorShape m_cursor = platform::CursorShape::Arrow;
    CZRForm* m_owner = nullptr;
    std::wstring m_typeName = L"CZRBaseControl";
    std::wstring m_anchor;  // "right": anchored to the host window's right edge
    // For a right-anchored control: left and right are distances from the host's right
    // edge, top and bottom are absolute.
    platform::Rect m_anchorMargins;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_redrawMark = false;  // selected by CZRForm::InvalidateControls(true)
    // What a screen reader is told of the control (skin/form_access.h): the name of a
    // control that shows no text of its own (a picture-only button), the name it takes
    // while checked (when it differs), and a role other than its kind's (a title bar's text).
    std::wstring m_accessibleName;
    std::wstring m_accessibleCheckedName;
    std::optional<platform::AccessibleRole> m_accessibleRole;

  protected:
    void ShowCursor() const;
};
