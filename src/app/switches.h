// The start switches: plain, case-sensitive substrings of the whole command line
// (program path included), as the installer and the Run value write them.
#pragma once

bool HasSetupSuccessSwitch();      // "/setupsucc": send the install report, then end
bool HasUninstallSuccessSwitch();  // "/uninstallsucc": send the uninstall report, then end
bool HasShowDesktopSwitch();       // "/ShowDeskTop": toggle the desktop, then end
bool HasAutorunSwitch();           // "/autorun": started by the start-with-the-OS entry
