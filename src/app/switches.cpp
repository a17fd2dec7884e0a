#include "app/switches.h"

#include "platform/platform.h"

namespace {
bool CommandLineHas(const wchar_t* text) {
    return platform::Current().Process().CommandLine().find(text) != std::wstring::npos;
}
}  // namespace

bool HasSetupSuccessSwitch() {
    return CommandLineHas(L"/setupsucc");
}
bool HasUninstallSuccessSwitch() {
    return CommandLineHas(L"/uninstallsucc");
}
bool HasShowDesktopSwitch() {
    return CommandLineHas(L"/ShowDeskTop");
}
bool HasAutorunSwitch() {
    return CommandLineHas(L"/autorun");
}
