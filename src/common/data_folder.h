// The per-user data folder and the paths in it:
//   <application data>/KestoMarwen游戏/vlmr/            the data folder
//   <data folder>Tessal.ini                               the settings file
//   <cache folder>Upgrade/                                the upgrade folder
//   where the cache folder is <user caches>/KestoMarwen游戏/vlmr/ where the platform keeps
//   caches apart (Linux: $XDG_CACHE_HOME), else the data folder (Windows)
//   <upgrade folder>LastUpgrade.ini, QuenTessalUpgrade.exe
// with the build's separator (common/path_separator.h). Every folder path ends with it.
// Nothing here fails visibly: when the application-data folder is unknown, every path is
// empty (never a folder relative to the current one), and the callers' file operations fail.
#pragma once

#include <string>

namespace common {

// True when the whole path exists afterwards: creates every missing folder of it from the
// left. False for a null path or when a folder cannot be created.
bool CreateFolderPath(const wchar_t* path);
inline bool CreateFolderPath(const std::wstring& path) {
    return CreateFolderPath(path.c_str());
}

// Built, created and cached by the first call of the process that knows the application-data
// folder; later calls return the cached text.
std::wstring GetDataFolder();
// Created again by every call.
std::wstring GetCacheFolder();
std::wstring GetUpgradeFolder();
std::wstring GetLastUpgradeIniPath();
std::wstring GetUpgradeExePath();
std::wstring GetSettingsIniPath();

}  // namespace common
