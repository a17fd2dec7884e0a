#include "platform/gtk/appindicator_library.h"

#include <dlfcn.h>

#include "platform/gtk/library_symbols.h"

namespace gtkbackend {
namespace {

// The soname of the library the build compiled against (libayatana-appindicator3-dev).
constexpr char kAppIndicatorSoname[] = "libayatana-appindicator3.so.1";

bool Open(AppIndicatorLibrary& indicator) {
    // Never closed: it registers GObject types, which stay for the life of the process.
    void* library = dlopen(kAppIndicatorSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    return FindSymbol(library, "app_indicator_new", indicator.make) &&
           FindSymbol(library, "app_indicator_new_with_path", indicator.make_with_path) &&
           FindSymbol(library, "app_indicator_set_title", indicator.set_title) &&
           FindSymbol(library, "app_indicator_set_menu", indicator.set_menu) &&
           FindSymbol(library, "app_indicator_set_secondary_activate_target",
                      indicator.set_secondary_activate_target) &&
           FindSymbol(library, "app_indicator_set_status", indicator.set_status);
}

}  // namespace

const AppIndicatorLibrary* IndicatorLibrary() {
    static AppIndicatorLibrary indicator;
    static const bool opened = Open(indicator);
    return opened ? &indicator : nullptr;
}

}  // namespace gtkbackend
