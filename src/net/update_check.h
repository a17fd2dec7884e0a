// The completion handler of every job the system posts, and the update decision: the
// served version must be newer than the client and than the last upgrade, and the served
// range must admit the client.
#pragma once

#include <cstdint>
#include <string>

// The switches of a silent upgrade, given to the started installer.
inline constexpr const wchar_t* kInstallerSwitches = L"/S /RIZIDOVUV";

// HttpJobCallback of every posted job; acts on JOB_PHASE_FINISHED, and for the installer
// download also on its start and progress, which reach its progress window. userData is
// the UpdateHost, detail the finished job. Runs on a worker thread.
int OnRequestFinished(void* userData, int jobType, int phase, int result, std::intptr_t detail);

// Whether the comma-separated list of versions and low-high ranges admits CLIENT_VERSION;
// an empty list admits every version. The numbers are read as they stand.
bool IsVersionInUpgradeRange(const std::wstring& range);
