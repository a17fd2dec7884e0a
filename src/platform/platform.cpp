/*
 * Keeps one process-wide pointer to the platform, which it does not own; asking for it while it is
 * null prints a message and aborts the process.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
Platform* g_current = nullptr;
}

Platform& Current() {
    if (g_current == nullptr) {
        std::fputs("quentessal: no platform installed\n", stderr);
        std::abort();
    }
    return *g_current;
}

void Install(Platform* p) {
    g_current = p;
}

void NotImplemented(const char* what) {
    std::fprintf(stderr, "quentessal: platform call not implemented on this backend: %s\n", what);
    std::abort();
}

}  // namespace platform
