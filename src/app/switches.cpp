/*
 * Searches a command line for the start switches, either the caller's own or the one the current
 * platform reports.
 */
#include "app/switches.h"

#include "platform/platform.h"

namespace {
constexpr wchar_t kSetupSuccess[] = L"/setupsucc";
constexpr wchar_t kUninstallSuccess[] = L"/uninstallsucc";
constexpr wchar_t kShowDesktop[] = L"/ShowDeskTop";

bool CommandLineHas(const wchar_t* text) {
    // A longer word matches too: "/autorunner" counts as "/autorun".
    return platform::Current().Process().CommandLine().find(text) != std::wstring::npos;
}
}  // namespace

StartPath StartPathOf(const std::wstring& commandLine) {
    // The order of these tests is the precedence: "/ShowDeskTop /setupsucc" gives InstallReport.
    // "/autorun" alone falls through to LoginScreen.
    if (commandLine.find(kSetupSuccess) != std::wstring::npos)
        return StartPath::InstallReport;
    if (commandLine.find(kUninstallSuccess) != std::wstring::npos)
        return StartPath::UninstallReport;
    if (commandLine.find(kShowDesktop) != std::wstring::npos)
        return StartPath::ShowDesktop;
    return StartPath::LoginScreen;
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
