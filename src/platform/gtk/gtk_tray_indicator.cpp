// The notification-area icon as a StatusNotifierItem (libayatana-appindicator3).
//
// How the form's clicks map onto it: an indicator has no click of its own (the host shows
// its menu on a click), and always carries a menu. Its menu is the form's tray menu
// (resource kTrayMenuId, first pop-up); choosing an item replays the right click the form
// expects (WM_RBUTTONUP), and the form's own TrackMenu of that menu then answers the chosen
// item at once instead of opening a second menu, so the form does exactly what it does for
// that item ("打开" shows the window, "退出" asks and closes). The host's middle click
// (SecondaryActivate) chooses the menu's first item.
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include "platform/gtk/appindicator_library.h"
#include "platform/gtk/gtk_icon_picture.h"
#include "platform/gtk/gtk_text.h"
#include "platform/gtk/gtk_tray_parts.h"
#include "platform/gtk/linux_app_id.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

constexpr const char* kIconName = "quentessal-tray";
constexpr const char* kCommandKey = "quentessal-command";

void OnItemChosen(GtkMenuItem* item, gpointer data) {
    auto* tray = static_cast<GtkShellUi::TrayIcon*>(data);
    const int command = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kCommandKey));
    tray->ui->ReplayTrayChoice(tray->owner, command);
    PostTrayMouse(*tray, wm::RButtonUp);
}

// The item's picture as a PNG file in a folder of this process: an indicator names its
// icon, it cannot carry pixels. Empty when the picture is missing.
std::string WriteIconFolder(int iconId) {
    GdkPixbuf* picture = LoadIconPicture(iconId);
    if (picture == nullptr)
        return std::string();
    const std::string folder = std::string(g_get_user_runtime_dir()) + "/quentessal-tray-" +
                               std::to_string(getpid()) + "-" + std::to_string(iconId);
    const std::string file = folder + "/" + kIconName + ".png";
    const bool saved = g_mkdir_with_parents(folder.c_str(), 0700) == 0 &&
                       gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
    return saved ? folder : std::string();
}

}  // namespace

bool StartIndicator(GtkShellUi::TrayIcon& tray, int iconId, const std::wstring& tip) {
    const AppIndicatorLibrary* library = IndicatorLibrary();
    if (library == nullptr)
        return false;
    const std::vector<MenuPopup> popups = Current().Res().LoadMenuPopups(GtkShellUi::kTrayMenuId);
    if (popups.empty())
        return false;  // an indicator always needs its menu
    const std::string id = "quentessal-" + std::to_string(tray.id);
    // The installed theme icon by its name; else the client's own picture from a folder of
    // this process; else a stock one.
    const bool named = ThemeHasAppIcon();
    if (!named)
        tray.iconFolder = WriteIconFolder(iconId);
    tray.indicator =
        named ? library->make(id.c_str(), kAppId, APP_INDICATOR_CATEGORY_APPLICATION_STATUS)
        : tray.iconFolder.empty()
            ? library->make(id.c_str(), "applications-games",
                            APP_INDICATOR_CATEGORY_APPLICATION_STATUS)
            : library->make_with_path(id.c_str(), kIconName,
                                      APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                      tray.iconFolder.c_str());
    // The item's title is what hosts show when the pointer rests on it (the library has
    // no tooltip of its own).
    library->set_title(tray.indicator, ToUtf8(tip).c_str());

    tray.menu = gtk_menu_new();
    g_object_ref_sink(tray.menu);
    GtkWidget* first = nullptr;
    for (const MenuItem& item : popups.front().items) {
        GtkWidget* entry =
            item.command == 0
                ? gtk_separator_menu_item_new()
                : gtk_menu_item_new_with_mnemonic(GtkShellUi::MnemonicLabel(item.text).c_str());
        if (item.command != 0) {
            g_object_set_data(G_OBJECT(entry), kCommandKey, GINT_TO_POINTER(item.command));
            g_signal_connect(entry, "activate", G_CALLBACK(OnItemChosen), &tray);
            if (first == nullptr)
                first = entry;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(tray.menu), entry);
    }
    gtk_widget_show_all(tray.menu);
    library->set_menu(tray.indicator, GTK_MENU(tray.menu));
    if (first != nullptr)
        library->set_secondary_activate_target(tray.indicator, first);
    library->set_status(tray.indicator, APP_INDICATOR_STATUS_ACTIVE);
    return true;
}

void StopIndicator(GtkShellUi::TrayIcon& tray) {
    if (tray.indicator != nullptr) {
        // An indicator exists only when the library was opened.
        IndicatorLibrary()->set_status(tray.indicator, APP_INDICATOR_STATUS_PASSIVE);
        g_object_unref(tray.indicator);  // leaves the bus
        tray.indicator = nullptr;
    }
    if (tray.menu != nullptr) {
        gtk_widget_destroy(tray.menu);
        g_object_unref(tray.menu);
        tray.menu = nullptr;
    }
    if (!tray.iconFolder.empty()) {
        g_unlink((tray.iconFolder + "/" + kIconName + ".png").c_str());
        g_rmdir(tray.iconFolder.c_str());
        tray.iconFolder.clear();
    }
}

}  // namespace gtkbackend
