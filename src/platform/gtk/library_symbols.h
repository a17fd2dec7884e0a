// Looking up the functions of a library the backend opens itself (dlopen) when it first
// needs it, instead of linking it: libcurl, libcrypto, libayatana-appindicator.
#pragma once

#include <dlfcn.h>

namespace gtkbackend {

// Sets out to the function `name` of the opened library; false when it lacks it.
template <typename Fn>
bool FindSymbol(void* library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(library, name));
    return out != nullptr;
}

}  // namespace gtkbackend
