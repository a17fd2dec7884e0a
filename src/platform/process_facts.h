// The running process: its command line, executable and rights, and its user's folders.
// Threads: any thread.
#pragma once

#include <string>

namespace platform {

class ProcessFacts {
  public:
    virtual ~ProcessFacts() = default;

    virtual std::wstring AppDataFolder() = 0;  // CSIDL_APPDATA; Linux: XDG data home
    // Where the user's caches go, if apart from the application data (Linux: the XDG cache
    // home); empty where they live in the data folder, as on Windows.
    virtual std::wstring CacheFolder() { return std::wstring(); }
    virtual std::wstring TempFolder() = 0;      // GetTempPathW, with its trailing separator
    virtual std::wstring CommandLine() = 0;     // GetCommandLineW: the whole line, one text
    virtual std::wstring ExecutablePath() = 0;  // GetModuleFileNameW(null)
    virtual bool IsProcessElevated() = 0;       // TokenElevation
    // The user's local, non-roaming data, for what is kept per machine (the diagnostics
    // log): CSIDL_LOCAL_APPDATA; Linux: the XDG cache home.
    virtual std::wstring LocalAppDataFolder() = 0;
};

}  // namespace platform
