#include "common/url_cache.h"

#include "platform/platform.h"

namespace common {

bool IsCacheEntryToDelete(const std::wstring& url) {
    return url.find(L"Cookie") == std::wstring::npos && url.find(L"Visited") == std::wstring::npos;
}

void CleanUrlCache() {
    platform::Current().Cache().CleanUrlCacheEntries(&IsCacheEntryToDelete);
}

}  // namespace common
