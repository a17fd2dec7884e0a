/*
 * Builds the client's per-user folders and the file paths in them, creating the folders on the
 * way. The functions lean on one another: the upgrade folder on the cache folder, and that on the
 * data folder where the platform names no separate cache base. An empty path is passed along this
 * chain, so an unknown base never turns into a relative path. Only the data folder is cached,
 * under folderMutex of the process caches.
 */
#include "common/data_folder.h"

#include <mutex>

#include "common/path_separator.h"
#include "common/process_caches.h"
#include "platform/platform.h"

namespace common {
namespace {

bool EnsureFolder(platform::FileSystem& files, const std::wstring& folder) {
    // Checked again after a failed create: another process may have made it meanwhile.
    return files.PathExists(folder) || files.MakeDirectory(folder) || files.PathExists(folder);
}

std::wstring InUpgradeFolder(const wchar_t* name) {
    const std::wstring folder = GetUpgradeFolder();
    return folder.empty() ? std::wstring() : folder + name;
}

}  // namespace

bool CreateFolderPath(const wchar_t* path) {
    if (path == nullptr)
        return false;
    const std::wstring whole(path);
    platform::FileSystem& files = platform::Current().Files();
    if (!whole.empty() && files.PathExists(whole))
        return true;
    // Ensures each prefix up to and including its separator: "/a/b/" gives "/", "/a/" and "/a/b/".
    // The call after the loop is for a last folder without a closing separator.
    for (std::size_t sep = whole.find(kPathSeparator); sep != std::wstring::npos;
         sep = whole.find(kPathSeparator, sep + 1)) {
        if (!EnsureFolder(files, whole.substr(0, sep + 1)))
            return false;
    }
    return EnsureFolder(files, whole);
}

std::wstring GetDataFolder() {
    ProcessCaches& caches = TheProcessCaches();
    std::lock_guard<std::mutex> lock(caches.folderMutex);
    if (caches.dataFolder.empty()) {
        const std::wstring base = platform::Current().Process().AppDataFolder();
        // Leaves the cache empty, so the next call asks the platform again.
        if (base.empty())
            return {};
        const std::wstring folder =
            AppendBackslash(base) + L"KestoMarwen游戏" + kPathSeparator + L"vlmr" + kPathSeparator;
        CreateFolderPath(folder);
        caches.dataFolder = folder;
    }
    return caches.dataFolder;
}

std::wstring GetCacheFolder() {
    const std::wstring base = platform::Current().Process().CacheFolder();
    if (base.empty())
        return GetDataFolder();
    const std::wstring folder =
        AppendBackslash(base) + L"KestoMarwen游戏" + kPathSeparator + L"vlmr" + kPathSeparator;
    return CreateFolderPath(folder) ? folder : std::wstring();
}

std::wstring GetUpgradeFolder() {
    const std::wstring cache = GetCacheFolder();
    if (cache.empty())
        return {};
    const std::wstring folder = cache + L"Upgrade" + kPathSeparator;
    CreateFolderPath(folder);
    return folder;
}

std::wstring GetLastUpgradeIniPath() {
    return InUpgradeFolder(L"LastUpgrade.ini");
}

std::wstring GetUpgradeExePath() {
    return InUpgradeFolder(L"QuenTessalUpgrade.exe");
}

std::wstring GetSettingsIniPath() {
    const std::wstring data = GetDataFolder();
    return data.empty() ? std::wstring() : data + L"Tessal.ini";
}

}  // namespace common
