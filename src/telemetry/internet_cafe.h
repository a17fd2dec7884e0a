// Whether the client runs in an internet cafe: the traces of known cafe management products
// (registry keys under HKEY_LOCAL_MACHINE, running processes), tested in a fixed order.
// Runs on the user-interface thread; keeps no state.
#pragma once

#include <string>
#include <vector>

namespace telemetry {

// The code of the first trace found, -1 when none is. Codes 0 and above mean "a cafe".
int DetectInternetCafe();

// HKEY_LOCAL_MACHINE\subkey opens, in the registry view of a 32-bit process; subkey is
// passed exactly as given.
bool KeyExists(const std::wstring& subkey);

// A process of the snapshot has exactly this executable name (case-sensitive, whole name).
bool ProcessRunning(const std::vector<std::wstring>& snapshot, const std::wstring& name);

}  // namespace telemetry
