// The statistics identity of this installation, held by the global module as m_clientInfo.
// Filled by LoadClientInfo on the first report of the process and not refreshed.
#pragma once

#include <cstdint>
#include <string>

namespace telemetry {

struct ClientInfo {
    bool loaded = false;           // LoadClientInfo has run in this process
    std::wstring guid;             // "Install"/"GUID": 32 upper-case hexadecimal digits
    bool inInternetCafe = false;   // DetectInternetCafe() >= 0
    bool autoStarted = false;      // the command line holds "/autorun"
    std::wstring machineId;        // ComputeMachineId(): 32 lower-case hexadecimal digits
    std::wstring installTime;      // "Install"/"InstallTime": "%Y-%m-%d %H:%M:%S" local time
    std::int32_t installType = 0;  // "Install"/"InstallType", written by the installer
    bool activeSent = false;       // the active report has been posted in this process
};

// Fills record once per process: the GUID and install time from the settings file (made
// and written back when missing), the install type, the "/autorun" switch, the internet-cafe
// test and the machine id. User-interface thread.
void LoadClientInfo(ClientInfo& record);

}  // namespace telemetry
