#include "app/switches.h"

#include "platform/platform.h"

namespace {
constexpr wchar_t kSetupSuccess[] = L"/setupsucc";
constexpr wchar_t kUninstallSuccess[] = L"/uninstallsucc";
constexpr wchar_t kShowDesktop[] = L"/ShowDeskTop";

bool CommandLineHas(const wchar_t* text) {
    return platform::Current().System().CommandLine().find(text) != std::wstring::npos;
}
}  // namespace

bool IsEndingStart(const std::wstring& commandLine) {
    for (const wchar_t* text : {kSetupSuccess, kUninstallSuccess, kShowDesktop}) {
        if (commandLine.find(text) != std::wstring::npos)
            return true;
    }
    return false;
}

bool HasSetupSuccessSwitch() {
    return CommandLineHas(kSetupSuccess);
}
bool HasUninstallSuccessSwitch() {
    return CommandLineHas(kUninstallSuccess);
}
bool HasShowDesktopSwitch() {
    return CommandLineHas(kShowDesktop);
}
bool HasAutorunSwitch() {
    return CommandLineHas(L"/autorun");
}
