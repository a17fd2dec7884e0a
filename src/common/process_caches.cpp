/*
 * Keeps a single set of caches, created on first use, and clears each part under the mutex that
 * guards it.
 */
#include "common/process_caches.h"

namespace common {

ProcessCaches& TheProcessCaches() {
    static ProcessCaches caches;
    return caches;
}

void ForgetProcessCaches() {
    ProcessCaches& caches = TheProcessCaches();
    {
        std::lock_guard<std::mutex> lock(caches.folderMutex);
        caches.dataFolder.clear();
        caches.tempFolder.clear();
    }
    // folderMutex is already released here, so the two locks are not held together.
    std::lock_guard<std::mutex> lock(caches.guidMutex);
    caches.guidText.fill(L'\0');
}

}  // namespace common
