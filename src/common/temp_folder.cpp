/*
 * Asks the platform for the temporary folder as long as the cached path is empty, and keeps the
 * answer with its trailing separator, holding folderMutex for the whole call.
 */
#include "common/temp_folder.h"

#include <mutex>

#include "common/path_separator.h"
#include "common/process_caches.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace common {

std::wstring GetTempFolder() {
    ProcessCaches& caches = TheProcessCaches();
    std::lock_guard<std::mutex> lock(caches.folderMutex);
    if (caches.tempFolder.empty()) {
        const std::wstring folder = platform::Current().Process().TempFolder();
        if (platform::Utf16Length(folder) > 259)
            return {};
        caches.tempFolder = AppendBackslash(folder);
    }
    return caches.tempFolder;
}

}  // namespace common
