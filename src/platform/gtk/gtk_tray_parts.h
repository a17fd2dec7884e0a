// The pieces of the notification-area icon that its two kinds share (gtk_tray_icon.cpp,
// gtk_tray_indicator.cpp).
#pragma once

#include <libayatana-appindicator/app-indicator.h>

#include <cstdint>
#include <string>

#include "platform/gtk/gtk_shell_ui.h"

namespace gtkbackend {

inline constexpr const char* kStatusNotifierWatcher = "org.kde.StatusNotifierWatcher";

struct GtkShellUi::TrayIcon {
    GtkShellUi* ui = nullptr;
    GtkWindowSystem* windows = nullptr;
    platform::Hwnd owner = nullptr;
    std::uint32_t id = 0;
    std::uint32_t callbackMessage = 0;
    GtkStatusIcon* statusIcon = nullptr;  // the XEmbed icon, or null
    AppIndicator* indicator = nullptr;    // the StatusNotifierItem, or null
    GtkWidget* menu = nullptr;            // the item's menu (ours)
    std::string iconFolder;               // where the item's picture lies, or empty
};

// Whether the icon theme has the application's own icon (the package installs it under
// the application id): the tray then names it instead of carrying a picture of its own.
bool ThemeHasAppIcon();

// Posts the callback message of a mouse message on the icon to its owner.
void PostTrayMouse(GtkShellUi::TrayIcon& tray, std::uint32_t mouseMessage);

// Whether a StatusNotifierWatcher owns its name on the session bus.
bool HasStatusNotifierWatcher();

// The StatusNotifierItem: false when it cannot be made. Stop does nothing for other icons.
bool StartIndicator(GtkShellUi::TrayIcon& tray, int iconId, const std::wstring& tip);
void StopIndicator(GtkShellUi::TrayIcon& tray);

}  // namespace gtkbackend
