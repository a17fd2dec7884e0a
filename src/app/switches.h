// The start switches: plain, case-sensitive substrings of the whole command line
// (program path included), as the installer and the Run value write them.
#pragma once

#include <string>

bool HasSetupSuccessSwitch();      // "/setupsucc": send the install report, then end
bool HasUninstallSuccessSwitch();  // "/uninstallsucc": send the uninstall report, then end
bool HasShowDesktopSwitch();       // "/ShowDeskTop": toggle the desktop, then end
bool HasAutorunSwitch();           // "/autorun": started by the start-with-the-OS entry

// The start path a command line chooses, by the switches' precedence. For the process
// entry, which asks before the platform exists (the Has...Switch tests need it).
enum class StartPath { InstallReport, UninstallReport, ShowDesktop, LoginScreen };
StartPath StartPathOf(const std::wstring& commandLine);
