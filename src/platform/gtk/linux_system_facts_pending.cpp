// Facts that later work fills in. Each fails loudly until then.
#include "platform/gtk/linux_system_facts.h"
#include "platform/platform.h"

namespace gtkbackend {

bool LinuxSystemFacts::RegistryKeyExists(platform::RegistryRoot, const std::wstring&, bool) {
    platform::NotImplemented("LinuxSystemFacts::RegistryKeyExists");
}
bool LinuxSystemFacts::AutoRunValueExists(const std::wstring&) {
    platform::NotImplemented("LinuxSystemFacts::AutoRunValueExists");
}
bool LinuxSystemFacts::SetAutoRunValue(const std::wstring&, const std::wstring&) {
    platform::NotImplemented("LinuxSystemFacts::SetAutoRunValue");
}
bool LinuxSystemFacts::DeleteAutoRunValue(const std::wstring&) {
    platform::NotImplemented("LinuxSystemFacts::DeleteAutoRunValue");
}
std::vector<std::wstring> LinuxSystemFacts::ProcessNames() {
    platform::NotImplemented("LinuxSystemFacts::ProcessNames");
}
bool LinuxSystemFacts::CpuSignature(std::uint32_t&) {
    platform::NotImplemented("LinuxSystemFacts::CpuSignature");
}
bool LinuxSystemFacts::QueryDisk(int, platform::DiskIdentity&) {
    platform::NotImplemented("LinuxSystemFacts::QueryDisk");
}
std::vector<platform::NetAdapter> LinuxSystemFacts::NetworkAdapters() {
    platform::NotImplemented("LinuxSystemFacts::NetworkAdapters");
}
void LinuxSystemFacts::OsVersion(std::uint32_t&, std::uint32_t&) {
    platform::NotImplemented("LinuxSystemFacts::OsVersion");
}
void LinuxSystemFacts::CleanUrlCacheEntries(bool (*)(const std::wstring&)) {
    platform::NotImplemented("LinuxSystemFacts::CleanUrlCacheEntries");
}

}  // namespace gtkbackend
