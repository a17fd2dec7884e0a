// Message boxes, pop-up menus and the notification-area icon on Win32.
//
// Checklist (implemented): MessageBoxW with the mb:: styles as given (from any thread, as
// on Windows); LoadMenuW + GetSubMenu + CheckMenuItem + TrackPopupMenu(TPM_RETURNCMD) at a
// screen point, with the owner made foreground first and a WM_NULL posted after, so the
// menu closes when the user clicks elsewhere (the documented pop-up menu rule); the tray
// icon by Shell_NotifyIconW NIM_ADD / NIM_DELETE with the small icon from the resources,
// the callback message and the tip (cut to the 127 characters the shell keeps).
// Not here: balloon notifications, NOTIFYICON_VERSION_4 (the callback's lParam is the
// mouse message itself, as the core expects).
#pragma once

#include <windows.h>

#include <map>
#include <utility>

#include "platform/shell_ui.h"

namespace win32backend {

class Win32ShellUi final : public platform::ShellUi {
  public:
    Win32ShellUi() = default;
    ~Win32ShellUi() override;
    Win32ShellUi(const Win32ShellUi&) = delete;
    Win32ShellUi& operator=(const Win32ShellUi&) = delete;

    int ShowMessageBox(platform::Hwnd owner, const std::wstring& text, const std::wstring& caption,
                       std::uint32_t style) override;
    int TrackMenu(platform::Hwnd owner, int menuId, int popupIndex,
                  const std::vector<int>& checkedCommands, platform::Point screen,
                  std::uint32_t flags) override;
    bool AddTrayIcon(platform::Hwnd owner, std::uint32_t id, std::uint32_t callbackMessage,
                     int iconId, const std::wstring& tip) override;
    bool RemoveTrayIcon(platform::Hwnd owner, std::uint32_t id) override;

  private:
    // The icon handle of each tray icon, destroyed when its icon is removed.
    std::map<std::pair<HWND, std::uint32_t>, HICON> trayIcons_;
};

}  // namespace win32backend
