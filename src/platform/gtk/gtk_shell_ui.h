// Message boxes, pop-up menus and notification-area icons on GTK 3.
//
// Checklist (implemented): MessageBoxW as a modal GtkMessageDialog with the OK, OK/Cancel
// and Yes/No button sets, DefButton2, the icon styles, MB_TOPMOST, the caption as title,
// callable from any thread; TrackPopupMenu(TPM_RETURNCMD) of a menu resource's pop-up with
// check marks, separators and '&' mnemonics; Shell_NotifyIconW add / delete as a
// GtkStatusIcon whose left click and right click reach the owner as the callback message
// with lParam WM_LBUTTONUP / WM_RBUTTONUP, as a StatusNotifierItem where a watcher runs
// (gtk_tray_indicator.cpp says how its menu maps onto those clicks), and failing where no
// tray host exists. Not implemented: nested pop-ups (the menu
// resources have none), balloon tips, other MessageBox button sets (treated as OK).
//
// While a box or a menu is open its modal loop keeps dispatching posted messages and
// paints, as Windows' modal loops do (GtkWindowSystem::RunModalLoop); input waits.
// Threads: ShowMessageBox from any thread (it runs on the UI thread and waits; once the
// message loop has ended it answers as if the box had been closed: No, Cancel or OK);
// everything else on the UI thread.
#pragma once

#include <map>
#include <utility>

#include "platform/gtk/gtk_window_system.h"
#include "platform/shell_ui.h"

namespace gtkbackend {

class GtkShellUi final : public platform::ShellUi {
  public:
    explicit GtkShellUi(GtkWindowSystem& windows) : windows_(windows) {}
    ~GtkShellUi() override;
    GtkShellUi(const GtkShellUi&) = delete;
    GtkShellUi& operator=(const GtkShellUi&) = delete;

    int ShowMessageBox(platform::Hwnd owner, const std::wstring& text, const std::wstring& caption,
                       std::uint32_t style) override;
    int TrackMenu(platform::Hwnd owner, int menuId, int popupIndex,
                  const std::vector<int>& checkedCommands, platform::Point screen,
                  std::uint32_t flags) override;
    bool AddTrayIcon(platform::Hwnd owner, std::uint32_t id, std::uint32_t callbackMessage,
                     int iconId, const std::wstring& tip) override;
    bool RemoveTrayIcon(platform::Hwnd owner, std::uint32_t id) override;

    // The answer of a box that was closed without a choice (or could not be shown).
    static int DismissedAnswer(std::uint32_t style);
    // A menu text with Windows '&' mnemonics in GTK's '_' form.
    static std::string MnemonicLabel(const std::wstring& text);

    struct TrayIcon;  // one notification-area icon (gtk_tray_parts.h)

    // The tray icon's menu, which the owner tracks when its icon is right-clicked.
    static constexpr int kTrayMenuId = 156;
    // An item of the tray menu was chosen in the tray host's own menu: the owner's next
    // TrackMenu of kTrayMenuId answers command at once, without opening the menu again.
    void ReplayTrayChoice(platform::Hwnd owner, int command) {
        pendingTrayChoice_ = PendingTrayChoice{owner, command};
    }

  private:
    int RunMessageBox(platform::Hwnd owner, const std::wstring& text, const std::wstring& caption,
                      std::uint32_t style);

    struct PendingTrayChoice {
        platform::Hwnd owner = nullptr;
        int command = 0;
    };

    GtkWindowSystem& windows_;
    std::map<std::pair<platform::Hwnd, std::uint32_t>, TrayIcon*> trayIcons_;
    PendingTrayChoice pendingTrayChoice_;
};

}  // namespace gtkbackend
