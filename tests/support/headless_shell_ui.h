// Scripted message boxes and menus, and a recorded tray, for unit tests.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/shell_ui.h"

namespace headless {

struct MessageBoxCall {
    platform::Hwnd owner = nullptr;
    std::wstring text;
    std::wstring caption;
    std::uint32_t style = 0;
};

struct MenuCall {
    platform::Hwnd owner = nullptr;
    int menuId = 0;
    int popupIndex = 0;
    std::vector<int> checked;
    platform::Point at;
    std::uint32_t flags = 0;
};

struct TrayCall {
    bool add = false;
    platform::Hwnd owner = nullptr;
    std::uint32_t id = 0;
    std::uint32_t callbackMessage = 0;
    int iconId = 0;
    std::wstring tip;
};

class HeadlessShellUi final : public platform::ShellUi {
  public:
    // Answers given in order; when they run out, message boxes answer defaultAnswer and
    // menus answer 0 (dismissed).
    std::deque<int> messageBoxAnswers;
    int defaultAnswer = 0;
    std::deque<int> menuAnswers;
    bool trayAddSucceeds = true;

    std::vector<MessageBoxCall> messageBoxes;
    std::vector<MenuCall> menus;
    std::vector<TrayCall> trayCalls;
    int trayIcons = 0;  // icons currently shown

    int ShowMessageBox(platform::Hwnd owner, const std::wstring& text, const std::wstring& caption,
                       std::uint32_t style) override;
    int TrackMenu(platform::Hwnd owner, int menuId, int popupIndex,
                  const std::vector<int>& checkedCommands, platform::Point screen,
                  std::uint32_t flags) override;
    bool AddTrayIcon(platform::Hwnd owner, std::uint32_t id, std::uint32_t callbackMessage,
                     int iconId, const std::wstring& tip) override;
    bool RemoveTrayIcon(platform::Hwnd owner, std::uint32_t id) override;

  private:
    std::mutex mutex_;  // message boxes may come from worker threads
};

}  // namespace headless
