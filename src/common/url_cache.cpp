/*
 * Hands the platform's cache cleaner the predicate that picks the entries to delete.
 */
#include "common/url_cache.h"

#include "platform/platform.h"
#include "platform/url_cache.h"

namespace common {

void CleanUrlCache() {
    platform::Current().Cache().CleanUrlCacheEntries(&platform::IsCacheEntryToDelete);
}

}  // namespace common
