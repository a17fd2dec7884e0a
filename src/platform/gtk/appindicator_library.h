// libayatana-appindicator3, opened the first time the tray makes a StatusNotifierItem (a
// StatusNotifierWatcher is on the session bus) instead of linked: it and the libraries it
// pulls in (dbusmenu, ido, indicator) cost every start about 3 ms of loading before main,
// and most starts show no tray icon.
#pragma once

#include <libayatana-appindicator/app-indicator.h>

namespace gtkbackend {

// The functions the tray calls, by their libayatana-appindicator names without
// "app_indicator_".
struct AppIndicatorLibrary {
    decltype(&::app_indicator_new) make = nullptr;
    decltype(&::app_indicator_new_with_path) make_with_path = nullptr;
    decltype(&::app_indicator_set_title) set_title = nullptr;
    decltype(&::app_indicator_set_menu) set_menu = nullptr;
    decltype(&::app_indicator_set_secondary_activate_target) set_secondary_activate_target =
        nullptr;
    decltype(&::app_indicator_set_status) set_status = nullptr;
};

// The library, opened once per process (UI thread); null when it cannot be opened or lacks
// a function, and then the tray makes no StatusNotifierItem (it falls back to the XEmbed
// icon where an X tray runs).
const AppIndicatorLibrary* IndicatorLibrary();

}  // namespace gtkbackend
