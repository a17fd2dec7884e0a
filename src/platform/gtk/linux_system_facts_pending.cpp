// Facts that later work fills in. Each fails loudly until then.
#include "platform/gtk/linux_system_facts.h"
#include "platform/platform.h"

namespace gtkbackend {

bool LinuxSystemFacts::AutoRunValueExists(const std::wstring&) {
    platform::NotImplemented("LinuxSystemFacts::AutoRunValueExists");
}
bool LinuxSystemFacts::SetAutoRunValue(const std::wstring&, const std::wstring&) {
    platform::NotImplemented("LinuxSystemFacts::SetAutoRunValue");
}
bool LinuxSystemFacts::DeleteAutoRunValue(const std::wstring&) {
    platform::NotImplemented("LinuxSystemFacts::DeleteAutoRunValue");
}
void LinuxSystemFacts::CleanUrlCacheEntries(bool (*)(const std::wstring&)) {
    platform::NotImplemented("LinuxSystemFacts::CleanUrlCacheEntries");
}

}  // namespace gtkbackend
