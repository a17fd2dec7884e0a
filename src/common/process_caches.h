// The once-per-process caches: the data folder (GetDataFolder), the temporary folder
// (GetTempFolder) and the buffer that holds the last GUID text (NewGuidText).
#pragma once

#include <array>
#include <mutex>
#include <string>

namespace common {

struct ProcessCaches {
    std::mutex folderMutex;  // the folders are built once, then read from any thread
    std::wstring dataFolder;
    std::wstring tempFolder;
    std::mutex guidMutex;  // held while the buffer is written or copied
    std::array<wchar_t, 128> guidText{};
};

ProcessCaches& TheProcessCaches();

// Empties the caches, so that the next calls build them again from the installed platform.
// The application never calls it; tests do, since every test case installs its own platform.
void ForgetProcessCaches();

}  // namespace common
