// A form's skinned controls as a screen reader sees them (platform/accessible.h), and the
// keyboard's way to them: Tab and Shift+Tab move the focus from control to control (and
// into the form's page after the last one, where the form has a page), Enter and Space
// press the focused one. The focused control carries a dotted mark (skin/focus_ring.h).
//
// What is shown: every visible button, every visible label with a text, and any control
// the form gave a role, in the form's list order. A button is named by its text, else by
// the name the form gave it (from the string table); a label by its text. Buttons, and
// labels with the hand cursor, can be pressed and take the focus.
//
// A press is a click: the form gets the button-down and button-up of a click at the
// control's centre, so its own comparison of the control under the cursor with its
// members decides what happens, as for the mouse. UI thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/accessible.h"
#include "platform/types.h"

class CZRBaseControl;
class CZRForm;

class CFormAccess final : public platform::AccessibleContent {
  public:
    explicit CFormAccess(CZRForm& form) : m_form(form) {}

    std::size_t ItemCount() override { return Shown().size(); }
    platform::AccessibleItem Item(std::size_t index) override;
    bool Press(std::size_t index) override;
    bool Focus(std::size_t index) override;

    // A key press on the form's own window: true when Tab, Enter or Space was used here.
    bool OnKeyDown(platform::WParam key);
    // The form's window lost the keyboard (to its page, another window, a message box):
    // no control keeps the focus, and its mark goes.
    void OnFocusLost();
    // The focused control, or none (the keyboard is on the page, or nowhere yet).
    CZRBaseControl* Focused() const { return m_focused; }
    // The item a control is shown as, or ItemCount() when it is not shown.
    std::size_t IndexOf(const CZRBaseControl* control);

    // Where the form has a page: it takes the keyboard when Tab passes the last control
    // (or Shift+Tab the first). Without it, the focus wraps around the controls.
    std::function<void()> m_toPage;

  private:
    std::vector<CZRBaseControl*> Shown();
    void MoveFocus(bool forward);
    // Moves the focus (and its mark) to control, or to none.
    void SetFocused(CZRBaseControl* control);

    CZRForm& m_form;
    CZRBaseControl* m_focused = nullptr;
};
