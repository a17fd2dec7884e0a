#include "platform/gtk/launch_identity.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>

namespace gtkbackend {
namespace {

bool IsDigits(const std::string& s) {
    return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The X server's time now: a property change on a window of our own, which X stamps.
std::uint32_t ServerTimeNow(GdkDisplay* display) {
    GdkWindowAttr attributes{};
    attributes.window_type = GDK_WINDOW_TOPLEVEL;
    attributes.wclass = GDK_INPUT_ONLY;
    attributes.width = attributes.height = 1;
    attributes.event_mask = GDK_PROPERTY_CHANGE_MASK;
    GdkWindow* window = gdk_window_new(
        gdk_screen_get_root_window(gdk_display_get_default_screen(display)), &attributes, 0);
    if (window == nullptr)
        return 0;
    const std::uint32_t time = gdk_x11_get_server_time(window);
    gdk_window_destroy(window);
    return time;
}

}  // namespace

std::uint32_t TimeFromStartupId(const std::string& id) {
    const std::size_t at = id.rfind("_TIME");
    if (at == std::string::npos)
        return 0;
    const std::string digits = id.substr(at + 5);
    if (!IsDigits(digits))
        return 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    return value <= 0xFFFFFFFFull ? static_cast<std::uint32_t>(value) : 0;
}

std::string LaunchText(const LaunchIdentity& launch) {
    std::string text = std::to_string(launch.time);
    if (!launch.startupId.empty())
        text += " " + launch.startupId;
    return text;
}

std::optional<LaunchIdentity> ParseLaunchText(const std::string& text) {
    const std::size_t space = text.find(' ');
    const std::string time = text.substr(0, space);
    if (!IsDigits(time))
        return std::nullopt;
    const unsigned long long value = std::strtoull(time.c_str(), nullptr, 10);
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    LaunchIdentity launch{static_cast<std::uint32_t>(value), {}};
    if (space == std::string::npos)
        return launch;
    launch.startupId = text.substr(space + 1);
    if (launch.startupId.empty() || launch.startupId.size() > kMaxStartupId)
        return std::nullopt;
    for (const char c : launch.startupId) {
        if (c < 0x21 || c > 0x7E)
            return std::nullopt;
    }
    return launch;
}

LaunchIdentity ThisLaunch() {
    LaunchIdentity launch;
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr && GDK_IS_X11_DISPLAY(display)) {
        // GTK took DESKTOP_STARTUP_ID out of the environment when it opened the display.
        if (const gchar* id = gdk_x11_display_get_startup_notification_id(display))
            launch.startupId = id;
    }
    if (launch.startupId.empty()) {
        if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"))
            launch.startupId = token;
    }
    // An id the running client could not pass on is dropped; the time still counts.
    if (!ParseLaunchText(LaunchText(launch)))
        launch.startupId.clear();
    launch.time = TimeFromStartupId(launch.startupId);
    if (launch.time == 0 && display != nullptr && GDK_IS_X11_DISPLAY(display))
        launch.time = ServerTimeNow(display);
    return launch;
}

}  // namespace gtkbackend
