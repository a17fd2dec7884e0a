// The notification-area icon at the platform boundary, on a private session bus
// (dbus-run-session) and display (with_xvfb.sh): no tray host means no icon; an X system
// tray takes a GtkStatusIcon; a StatusNotifierWatcher (status_notifier_watcher.py, started
// by the test) gets the item registered, and the host's middle click on it reaches the
// owner as the form's right click with the tray menu's first item chosen.
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/picture_ids.h"
#include "display_test_main.h"
#include "gtk/message_loop.h"
#include "platform/win_constants.h"

namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

constexpr std::uint32_t kCallback = 1228;  // the game form's tray message
constexpr std::uint32_t kIconId = 156;
std::vector<LParam> g_received;

LResult OwnerProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (message == kCallback && wParam == kIconId)
        g_received.push_back(lParam);
    return displaytest::Platform().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

// The client's loop, until done() or 10 s.
bool PumpUntil(const std::function<bool()>& done) {
    return gtktest::PumpUntil(displaytest::Platform().Windows(), done, std::chrono::seconds(10));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A string property of the registered item, which this process serves: asked without
// blocking, while the loop turns.
std::string ItemProperty(GDBusConnection* bus, const std::string& name, const std::string& path,
                         const char* property) {
    struct Answer {
        bool done = false;
        std::string text = "(no answer)";
    } answer;
    g_dbus_connection_call(
        bus, name.c_str(), path.c_str(), "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.kde.StatusNotifierItem", property), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* a = static_cast<Answer*>(data);
            GVariant* reply =
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            if (reply != nullptr) {
                GVariant* value = nullptr;
                g_variant_get(reply, "(v)", &value);
                a->text = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)
                              ? g_variant_get_string(value, nullptr)
                              : "(not a string)";
                g_variant_unref(value);
                g_variant_unref(reply);
            }
            a->done = true;
        },
        &answer);
    PumpUntil([&] { return answer.done; });
    return answer.text;
}

class TrayIcon : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::WindowSystem& windows = displaytest::Platform().Windows();
        windows.RegisterAppClass(platform::WindowClassInfo{L"TrayOwner", &OwnerProc});
        owner_ = windows.NewWindow(0, L"TrayOwner", L"Velmora", platform::ws::Popup, 0, 0, 100, 100,
                                   nullptr);
        ASSERT_NE(owner_, nullptr);
        g_received.clear();
    }
    void TearDown() override {
        ui().RemoveTrayIcon(owner_, kIconId);
        displaytest::Platform().Windows().DestroyWin(owner_);
    }
    platform::ShellUi& ui() { return displaytest::Platform().Ui(); }
    bool Add() {
        return ui().AddTrayIcon(owner_, kIconId, kCallback, picture::AppIcon, L"Velmora");
    }

    Hwnd owner_ = nullptr;
};

TEST_F(TrayIcon, WithoutATrayHostThereIsNoIcon) {
    EXPECT_FALSE(Add());
    EXPECT_FALSE(ui().RemoveTrayIcon(owner_, kIconId));
}

TEST_F(TrayIcon, AnXSystemTrayTakesTheIcon) {
    // The test stands in for a system tray: it owns the screen's tray selection.
    GtkWidget* tray = gtk_invisible_new();
    gtk_widget_realize(tray);
    GdkDisplay* display = gdk_display_get_default();
    const GdkAtom selection = gdk_atom_intern("_NET_SYSTEM_TRAY_S0", FALSE);
    ASSERT_TRUE(gdk_selection_owner_set_for_display(display, gtk_widget_get_window(tray), selection,
                                                    GDK_CURRENT_TIME, FALSE));
    EXPECT_TRUE(Add());
    EXPECT_FALSE(Add());  // NIM_ADD of an icon that exists fails
    EXPECT_TRUE(ui().RemoveTrayIcon(owner_, kIconId));
    gdk_selection_owner_set_for_display(display, nullptr, selection, GDK_CURRENT_TIME, FALSE);
    gtk_widget_destroy(tray);
    gdk_display_sync(display);
    EXPECT_FALSE(Add());
}

TEST_F(TrayIcon, AStatusNotifierItemRegistersAndItsMenuChoiceReachesTheOwner) {
    const std::string folder = g_get_tmp_dir() + std::string("/tray-test-XXXXXX");
    std::string dir = folder;
    ASSERT_NE(g_mkdtemp(dir.data()), nullptr);
    const std::string log = dir + "/items";
    const std::string ready = dir + "/ready";
    const gchar* argv[] = {"/usr/bin/python3", QUENTESSAL_WATCHER_SCRIPT, log.c_str(),
                           ready.c_str(), nullptr};
    GPid watcher = 0;
    ASSERT_TRUE(g_spawn_async(nullptr, const_cast<gchar**>(argv), nullptr,
                              G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &watcher, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return g_file_test(ready.c_str(), G_FILE_TEST_EXISTS); }));

    ASSERT_TRUE(Add());
    ASSERT_TRUE(PumpUntil([&] { return !ReadFile(log).empty(); }));
    std::istringstream line(ReadFile(log));
    std::string sender;
    std::string service;
    line >> sender >> service;
    EXPECT_FALSE(sender.empty());
    const std::string path = service.starts_with("/") ? service : "/StatusNotifierItem";
    const std::string name = service.starts_with("/") ? sender : service;

    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    // Hosts show its title when the pointer rests on it: the game's name. No theme icon is
    // installed here, so it carries the client's own picture.
    EXPECT_EQ(ItemProperty(bus, name, path, "Title"), "Velmora");
    EXPECT_EQ(ItemProperty(bus, name, path, "IconName"), "quentessal-tray");

    // The host's middle click on the item.
    g_dbus_connection_call(bus, name.c_str(), path.c_str(), "org.kde.StatusNotifierItem",
                           "SecondaryActivate", g_variant_new("(ii)", 10, 10), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !g_received.empty(); }));
    EXPECT_EQ(g_received, std::vector<LParam>{platform::wm::RButtonUp});
    // The form then tracks its tray menu: the item chosen in the host's menu is its answer.
    const std::vector<platform::MenuPopup> menu =
        displaytest::Platform().Res().LoadMenuPopups(kIconId);
    ASSERT_FALSE(menu.empty());
    ASSERT_FALSE(menu.front().items.empty());
    EXPECT_EQ(ui().TrackMenu(owner_, 156, 0, {}, platform::Point{0, 0}, 0),
              menu.front().items.front().command);
    EXPECT_TRUE(ui().RemoveTrayIcon(owner_, kIconId));

    // With the package's theme icon installed, the item names it.
    const std::string icons = dir + "/icons";
    const std::string apps = icons + "/hicolor/16x16/apps";
    g_mkdir_with_parents(apps.c_str(), 0700);
    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
    gdk_pixbuf_fill(picture, 0x3366ccff);
    const std::string themeIcon = apps + "/" + QUENTESSAL_APP_ID + ".png";
    ASSERT_TRUE(gdk_pixbuf_save(picture, themeIcon.c_str(), "png", nullptr, nullptr));
    g_object_unref(picture);
    gtk_icon_theme_append_search_path(gtk_icon_theme_get_default(), icons.c_str());
    ASSERT_TRUE(gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), QUENTESSAL_APP_ID));
    const std::size_t registered = ReadFile(log).size();
    ASSERT_TRUE(Add());
    ASSERT_TRUE(PumpUntil([&] { return ReadFile(log).size() > registered; }));
    std::istringstream second(ReadFile(log).substr(registered));
    second >> sender >> service;
    const std::string path2 = service.starts_with("/") ? service : "/StatusNotifierItem";
    const std::string name2 = service.starts_with("/") ? sender : service;
    EXPECT_EQ(ItemProperty(bus, name2, path2, "IconName"), QUENTESSAL_APP_ID);
    EXPECT_EQ(ItemProperty(bus, name2, path2, "Title"), "Velmora");
    EXPECT_TRUE(ui().RemoveTrayIcon(owner_, kIconId));
    g_unlink(themeIcon.c_str());
    for (const std::string& folder : {apps, icons + "/hicolor/16x16", icons + "/hicolor", icons})
        g_rmdir(folder.c_str());

    g_object_unref(bus);
    kill(watcher, SIGTERM);
    g_spawn_close_pid(watcher);
    g_unlink(log.c_str());
    g_unlink(ready.c_str());
    g_rmdir(dir.c_str());
}

}  // namespace
