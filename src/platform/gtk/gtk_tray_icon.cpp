// Notification-area icons. Where a StatusNotifierWatcher is on the session bus (KDE,
// GNOME with its extension, most panels) the icon is a StatusNotifierItem
// (gtk_tray_indicator.cpp); where an X system tray takes XEmbed icons, a GtkStatusIcon;
// where there is neither, NIM_ADD fails, so the caller never hides a window behind an
// icon nobody shows.
#include <gio/gio.h>

#include <string>

#include "platform/gtk/gtk_icon_picture.h"
#include "platform/gtk/gtk_shell_ui.h"
#include "platform/gtk/gtk_text.h"
#include "platform/gtk/gtk_tray_parts.h"
#include "platform/gtk/gtk_x11_wm.h"
#include "platform/gtk/linux_app_id.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

// The last resort, used when the theme lacks the application's icon and the picture cannot be
// loaded either.
constexpr const char* kFallbackIconName = "applications-games";

// Shell_NotifyIconW's callback: wParam the icon's id, lParam the mouse message.
void OnStatusIconActivate(GtkStatusIcon*, gpointer data) {
    PostTrayMouse(*static_cast<GtkShellUi::TrayIcon*>(data), wm::LButtonUp);
}

void OnStatusIconPopup(GtkStatusIcon*, guint, guint, gpointer data) {
    PostTrayMouse(*static_cast<GtkShellUi::TrayIcon*>(data), wm::RButtonUp);
}

// Picks the image in order: the theme's icon by name, the picture for iconId, the stock name. The
// picture is loaded only when the theme has no icon, and the reference taken here is dropped once
// the status icon holds its own. Both signal handlers keep the address of tray, so it must stay in
// place until StopStatusIcon.
bool StartStatusIcon(GtkShellUi::TrayIcon& tray, int iconId, const std::wstring& tip) {
    const bool named = ThemeHasAppIcon();
    GdkPixbuf* picture = named ? nullptr : LoadIconPicture(iconId);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    tray.statusIcon = named                ? gtk_status_icon_new_from_icon_name(kAppId)
                      : picture != nullptr ? gtk_status_icon_new_from_pixbuf(picture)
                                           : gtk_status_icon_new_from_icon_name(kFallbackIconName);
    gtk_status_icon_set_tooltip_text(tray.statusIcon, ToUtf8(tip).c_str());
    gtk_status_icon_set_title(tray.statusIcon, ToUtf8(tip).c_str());
    gtk_status_icon_set_visible(tray.statusIcon, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (picture != nullptr)
        g_object_unref(picture);
    g_signal_connect(tray.statusIcon, "activate", G_CALLBACK(OnStatusIconActivate), &tray);
    g_signal_connect(tray.statusIcon, "popup-menu", G_CALLBACK(OnStatusIconPopup), &tray);
    return true;
}

// Needs a non-null statusIcon. The handlers are disconnected before the reference is dropped,
// because RemoveTrayIcon deletes tray soon afterwards and a late signal would reach freed memory
// if something else still held the icon.
void StopStatusIcon(GtkShellUi::TrayIcon& tray) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_status_icon_set_visible(tray.statusIcon, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_signal_handlers_disconnect_by_data(tray.statusIcon, &tray);
    g_object_unref(tray.statusIcon);
    tray.statusIcon = nullptr;
}

}  // namespace

bool ThemeHasAppIcon() {
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    return theme != nullptr && gtk_icon_theme_has_icon(theme, kAppId);
}

// Both kinds of icon report through here. A right click on an icon with id 7 posts the owner's
// callbackMessage with 7 and wm::RButtonUp. The indicator stores its menu choice before calling
// this, so the choice is waiting when the owner calls TrackMenu.
void PostTrayMouse(GtkShellUi::TrayIcon& tray, std::uint32_t mouseMessage) {
    tray.windows->PostToWindow(tray.owner, tray.callbackMessage, tray.id, mouseMessage);
}

// Asks the bus daemon who owns the name rather than calling the watcher, so the question does not
// start one. No bus, an error or no reply within 2000 ms all count as no watcher. The call blocks
// its thread meanwhile.
bool HasStatusNotifierWatcher() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr)
        return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", kStatusNotifierWatcher), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned != FALSE;
}

// An icon is known by owner and id together, so two windows may use the same id. The TrayIcon
// lives on the heap because signal handlers keep its address, and it enters the map only once an
// icon has been made.
bool GtkShellUi::AddTrayIcon(Hwnd owner, std::uint32_t id, std::uint32_t callbackMessage,
                             int iconId, const std::wstring& tip) {
    const auto key = std::make_pair(owner, id);
    if (windows_.Live(owner) == nullptr || trayIcons_.count(key) != 0)
        return false;  // NIM_ADD of an icon that exists fails
    auto* tray = new TrayIcon;
    tray->ui = this;
    tray->windows = &windows_;
    tray->owner = owner;
    tray->id = id;
    tray->callbackMessage = callbackMessage;
    bool shown = false;
    // The indicator comes first; the status icon is tried when there is no watcher, and also when
    // the watcher runs but StartIndicator fails, for example without its library.
    if (HasStatusNotifierWatcher())
        shown = StartIndicator(*tray, iconId, tip);
    if (!shown && HasSystemTray())
        shown = StartStatusIcon(*tray, iconId, tip);
    if (!shown) {
        // A plain delete is enough: StartIndicator returns false only before it has created
        // anything, and StartStatusIcon does not fail.
        delete tray;
        return false;  // no tray host: nobody would ever show the icon
    }
    trayIcons_[key] = tray;
    return true;
}

// Returns false for an icon that was not added or is already gone. Both kinds are taken down
// before the delete, since their handlers point at tray.
bool GtkShellUi::RemoveTrayIcon(Hwnd owner, std::uint32_t id) {
    auto it = trayIcons_.find(std::make_pair(owner, id));
    if (it == trayIcons_.end())
        return false;
    TrayIcon* tray = it->second;
    trayIcons_.erase(it);
    if (tray->statusIcon != nullptr)
        StopStatusIcon(*tray);
    StopIndicator(*tray);
    // A choice not yet collected would otherwise answer this owner's next TrackMenu of the tray
    // menu with a command from the removed icon.
    if (pendingTrayChoice_.owner == owner)
        pendingTrayChoice_ = PendingTrayChoice{};
    delete tray;
    return true;
}

GtkShellUi::~GtkShellUi() {
    while (!trayIcons_.empty()) {
        // The key is copied because RemoveTrayIcon erases the map entry it comes from. Each pass
        // removes one entry, so the loop ends.
        const auto key = trayIcons_.begin()->first;
        RemoveTrayIcon(key.first, key.second);
    }
}

}  // namespace gtkbackend
