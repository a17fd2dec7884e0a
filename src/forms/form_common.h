// What the forms share: the system command that moves a window with the mouse, the links
// to the platform's pages with the player's ids, and the keys the login and QQ-login
// forms hand to their page before normal dispatch. UI thread only.
#pragma once

#include <string>

#include "platform/types.h"

class FormHost;

namespace forms {

// WM_SYSCOMMAND: move the window with the mouse (SC_MOVE + 1, not the caption drag 0xF012).
inline constexpr platform::WParam kMoveByMouse = 0xF011;

// A platform web host page with the player's ids in its query:
// path + "?gid=1091&sid=<server id>&uid=<user id>&role_id=".
std::wstring PlatformLink(const FormHost& host, const wchar_t* path);

// The key rule of the pages that take typing: every key-up, and key-downs (and the other
// keyboard messages) of Tab, Enter and Delete, and of C, V, X and Z while Ctrl is held,
// go to the page's accelerator handling first; other keys are left to normal dispatch.
// True for a keyboard message (IsKeyMessage) the rule hands to the page.
bool IsPageEditingKey(const platform::Message& message);

// Esc pressed: the pop-ups close on it, as dialogs do.
inline bool IsEscapePress(const platform::Message& message) {
    return message.message == 0x0100 && message.wParam == 0x1B;  // WM_KEYDOWN, VK_ESCAPE
}

}  // namespace forms
