// Facts that later work fills in. Each fails loudly until then.
#include "platform/gtk/linux_system_facts.h"
#include "platform/platform.h"

namespace gtkbackend {

void LinuxSystemFacts::CleanUrlCacheEntries(bool (*)(const std::wstring&)) {
    platform::NotImplemented("LinuxSystemFacts::CleanUrlCacheEntries");
}

}  // namespace gtkbackend
