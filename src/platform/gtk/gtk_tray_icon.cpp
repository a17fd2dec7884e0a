// Notification-area icons as GtkStatusIcon. It is deprecated in GTK 3 but still present,
// and it works with the XEmbed tray hosts X desktops offer; without a host it stays
// unembedded and silent, which is why every tray action is also reachable from a window.
#include "platform/gtk/gtk_icon_picture.h"
#include "platform/gtk/gtk_shell_ui.h"
#include "platform/gtk/gtk_text.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

struct GtkShellUi::TrayIcon {
    GtkWindowSystem* windows = nullptr;
    Hwnd owner = nullptr;
    std::uint32_t id = 0;
    std::uint32_t callbackMessage = 0;
    GtkStatusIcon* icon = nullptr;
};

namespace {

constexpr const char* kFallbackIconName = "applications-games";

// Shell_NotifyIconW's callback: wParam the icon's id, lParam the mouse message.
void OnTrayActivate(GtkStatusIcon*, gpointer data) {
    auto* tray = static_cast<GtkShellUi::TrayIcon*>(data);
    tray->windows->PostToWindow(tray->owner, tray->callbackMessage, tray->id, wm::LButtonUp);
}

void OnTrayPopup(GtkStatusIcon*, guint, guint, gpointer data) {
    auto* tray = static_cast<GtkShellUi::TrayIcon*>(data);
    tray->windows->PostToWindow(tray->owner, tray->callbackMessage, tray->id, wm::RButtonUp);
}

}  // namespace

bool GtkShellUi::AddTrayIcon(Hwnd owner, std::uint32_t id, std::uint32_t callbackMessage,
                             int iconId, const std::wstring& tip) {
    const auto key = std::make_pair(owner, id);
    if (windows_.Live(owner) == nullptr || trayIcons_.count(key) != 0)
        return false;  // NIM_ADD of an icon that exists fails
    auto* tray = new TrayIcon{&windows_, owner, id, callbackMessage, nullptr};
    GdkPixbuf* picture = LoadIconPicture(iconId);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    tray->icon = picture != nullptr ? gtk_status_icon_new_from_pixbuf(picture)
                                    : gtk_status_icon_new_from_icon_name(kFallbackIconName);
    gtk_status_icon_set_tooltip_text(tray->icon, ToUtf8(tip).c_str());
    gtk_status_icon_set_title(tray->icon, ToUtf8(tip).c_str());
    gtk_status_icon_set_visible(tray->icon, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (picture != nullptr)
        g_object_unref(picture);
    g_signal_connect(tray->icon, "activate", G_CALLBACK(OnTrayActivate), tray);
    g_signal_connect(tray->icon, "popup-menu", G_CALLBACK(OnTrayPopup), tray);
    trayIcons_[key] = tray;
    return true;
}

bool GtkShellUi::RemoveTrayIcon(Hwnd owner, std::uint32_t id) {
    auto it = trayIcons_.find(std::make_pair(owner, id));
    if (it == trayIcons_.end())
        return false;
    TrayIcon* tray = it->second;
    trayIcons_.erase(it);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_status_icon_set_visible(tray->icon, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_signal_handlers_disconnect_by_data(tray->icon, tray);
    g_object_unref(tray->icon);
    delete tray;
    return true;
}

GtkShellUi::~GtkShellUi() {
    while (!trayIcons_.empty()) {
        const auto key = trayIcons_.begin()->first;
        RemoveTrayIcon(key.first, key.second);
    }
}

}  // namespace gtkbackend
