// The start switches: plain, case-sensitive substrings of the whole command line
// (program path included), as the installer and the Run value write them.
#pragma once

#include <string>

bool HasSetupSuccessSwitch();      // "/setupsucc": send the install report, then end
bool HasUninstallSuccessSwitch();  // "/uninstallsucc": send the uninstall report, then end
bool HasShowDesktopSwitch();       // "/ShowDeskTop": toggle the desktop, then end
bool HasAutorunSwitch();           // "/autorun": started by the start-with-the-OS entry

// Whether commandLine chooses one of the starts that do their one job and end without the
// login screen (the install and uninstall reports, the desktop toggle). For the process
// entry, which asks before the platform exists.
bool IsEndingStart(const std::wstring& commandLine);
