#include "platform/win32/win32_shell_ui.h"

#include <shellapi.h>

#include <cwchar>

#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_handles.h"

namespace win32backend {

Win32ShellUi::~Win32ShellUi() {
    // Takes out icons that were not removed before; otherwise the shell could go on showing them
    // after the process has ended.
    for (auto& [key, icon] : trayIcons_) {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof(data);
        data.hWnd = key.first;
        data.uID = key.second;
        Shell_NotifyIconW(NIM_DELETE, &data);
        DestroyIcon(icon);
    }
}

int Win32ShellUi::ShowMessageBox(platform::Hwnd owner, const std::wstring& text,
                                 const std::wstring& caption, std::uint32_t style) {
    return MessageBoxW(ToHwnd(owner), text.c_str(), caption.c_str(), style);
}

int Win32ShellUi::TrackMenu(platform::Hwnd owner, int menuId, int popupIndex,
                            const std::vector<int>& checkedCommands, platform::Point screen,
                            std::uint32_t flags) {
    const HMENU menu = LoadMenuW(AppInstance(), MAKEINTRESOURCEW(menuId));
    if (menu == nullptr)
        return 0;
    int chosen = 0;
    const HMENU popup = GetSubMenu(menu, popupIndex);
    if (popup != nullptr) {
        for (const int command : checkedCommands)
            CheckMenuItem(popup, static_cast<UINT>(command), MF_BYCOMMAND | MF_CHECKED);
        const HWND window = ToHwnd(owner);
        SetForegroundWindow(window);
        const int scale = ScreenScale();  // the point is logical
        chosen = static_cast<int>(TrackPopupMenu(popup, flags | TPM_RETURNCMD, screen.x * scale,
                                                 screen.y * scale, 0, window, nullptr));
        PostMessageW(window, WM_NULL, 0, 0);
    }
    DestroyMenu(menu);
    return chosen;
}

bool Win32ShellUi::AddTrayIcon(platform::Hwnd owner, std::uint32_t id,
                               std::uint32_t callbackMessage, int iconId, const std::wstring& tip) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = ToHwnd(owner);
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage;
    // Loaded at the small icon size of the system and without LR_SHARED, so this class has to
    // destroy the handle itself.
    data.hIcon = static_cast<HICON>(LoadImageW(AppInstance(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    // wcsncpy adds no terminator when it cuts the text; the last element is left out of the copy
    // and stays zero from the initialisation.
    std::wcsncpy(data.szTip, tip.c_str(), sizeof(data.szTip) / sizeof(data.szTip[0]) - 1);
    // The shell also refuses a window and id that already have an icon. The new handle is not in
    // the map yet, so it is destroyed here and the earlier entry stays as it was.
    if (Shell_NotifyIconW(NIM_ADD, &data) == FALSE) {
        if (data.hIcon != nullptr)
            DestroyIcon(data.hIcon);
        return false;
    }
    const auto key = std::make_pair(data.hWnd, id);
    auto it = trayIcons_.find(key);
    // Reached when the shell has lost an icon that the map still holds, as after a restart of
    // Explorer; the old handle would otherwise leak.
    if (it != trayIcons_.end())
        DestroyIcon(it->second);
    trayIcons_[key] = data.hIcon;
    return true;
}

bool Win32ShellUi::RemoveTrayIcon(platform::Hwnd owner, std::uint32_t id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = ToHwnd(owner);
    data.uID = id;
    const bool removed = Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
    auto it = trayIcons_.find(std::make_pair(data.hWnd, id));
    // The handle is released even if the shell reports a failure; the return value speaks only for
    // the shell's part.
    if (it != trayIcons_.end()) {
        if (it->second != nullptr)
            DestroyIcon(it->second);
        trayIcons_.erase(it);
    }
    return removed;
}

}  // namespace win32backend
