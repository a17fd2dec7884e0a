/*
 * Stands in for message boxes, menus and the tray without showing anything. Each call is recorded
 * first and then answered from the test's script, all under one mutex, so records and answers keep
 * the same order across threads.
 */
#include "support/headless_shell_ui.h"

namespace headless {

int HeadlessShellUi::ShowMessageBox(platform::Hwnd owner, const std::wstring& text,
                                    const std::wstring& caption, std::uint32_t style) {
    std::lock_guard<std::mutex> lock(mutex_);
    messageBoxes.push_back(MessageBoxCall{owner, text, caption, style});
    if (messageBoxAnswers.empty())
        return defaultAnswer;
    // Each answer is used once; the default returns when the queue is empty.
    const int answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return answer;
}

int HeadlessShellUi::TrackMenu(platform::Hwnd owner, int menuId, int popupIndex,
                               const std::vector<int>& checkedCommands, platform::Point screen,
                               std::uint32_t flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    menus.push_back(MenuCall{owner, menuId, popupIndex, checkedCommands, screen, flags});
    if (menuAnswers.empty())
        return 0;
    const int answer = menuAnswers.front();
    menuAnswers.pop_front();
    return answer;
}

bool HeadlessShellUi::AddTrayIcon(platform::Hwnd owner, std::uint32_t id,
                                  std::uint32_t callbackMessage, int iconId,
                                  const std::wstring& tip) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A refused add is recorded too, but does not raise the icon count.
    trayCalls.push_back(TrayCall{true, owner, id, callbackMessage, iconId, tip});
    if (trayAddSucceeds)
        ++trayIcons;
    return trayAddSucceeds;
}

bool HeadlessShellUi::RemoveTrayIcon(platform::Hwnd owner, std::uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    trayCalls.push_back(TrayCall{false, owner, id, 0, 0, L""});
    // Only the count decides, not owner or id: after one successful add, the first removal
    // succeeds and a second fails.
    if (trayIcons == 0)
        return false;
    --trayIcons;
    return true;
}

}  // namespace headless
