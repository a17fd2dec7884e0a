// Message boxes, pop-up menus from the menu resources, and the notification-area icon.
// Threads: UI thread, except ShowMessageBox, which may come from any thread (the update
// check asks from a worker); the Linux backend then runs it on the UI thread and waits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class ShellUi {
  public:
    virtual ~ShellUi() = default;

    // MessageBoxW with mb:: style bits; answers the mb::Id* of the pressed button.
    virtual int ShowMessageBox(Hwnd owner, const std::wstring& text, const std::wstring& caption,
                               std::uint32_t style) = 0;

    // LoadMenuW(menuId) + GetSubMenu(popupIndex) + CheckMenuItem for each checked command
    // + TrackPopupMenu(flags | TPM_RETURNCMD) at a screen point. Answers the chosen command,
    // or 0 when the menu was dismissed or does not exist.
    virtual int TrackMenu(Hwnd owner, int menuId, int popupIndex,
                          const std::vector<int>& checkedCommands, Point screen,
                          std::uint32_t flags) = 0;

    // Shell_NotifyIconW NIM_ADD / NIM_DELETE. Mouse events on the icon arrive at owner as
    // callbackMessage with wParam = id and lParam = the mouse message.
    virtual bool AddTrayIcon(Hwnd owner, std::uint32_t id, std::uint32_t callbackMessage,
                             int iconId, const std::wstring& tip) = 0;
    virtual bool RemoveTrayIcon(Hwnd owner, std::uint32_t id) = 0;
};

}  // namespace platform
