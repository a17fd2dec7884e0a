#include "platform/gtk/appindicator_library.h"

#include <dlfcn.h>

namespace gtkbackend {
namespace {

// The soname of the library the build compiled against (libayatana-appindicator3-dev).
constexpr char kAppIndicatorSoname[] = "libayatana-appindicator3.so.1";

template <typename Fn>
bool Find(void* library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(library, name));
    return out != nullptr;
}

bool Open(AppIndicatorLibrary& indicator) {
    // Never closed: it registers GObject types, which stay for the life of the process.
    void* library = dlopen(kAppIndicatorSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    return Find(library, "app_indicator_new", indicator.make) &&
           Find(library, "app_indicator_new_with_path", indicator.make_with_path) &&
           Find(library, "app_indicator_set_title", indicator.set_title) &&
           Find(library, "app_indicator_set_menu", indicator.set_menu) &&
           Find(library, "app_indicator_set_secondary_activate_target",
                indicator.set_secondary_activate_target) &&
           Find(library, "app_indicator_set_status", indicator.set_status);
}

}  // namespace

const AppIndicatorLibrary* IndicatorLibrary() {
    static AppIndicatorLibrary indicator;
    static const bool opened = Open(indicator);
    return opened ? &indicator : nullptr;
}

}  // namespace gtkbackend
