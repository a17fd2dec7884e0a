// The browser's URL cache. Threads: the cache-cleaning thread.
#pragma once

#include <string>

namespace platform {

class UrlCache {
  public:
    virtual ~UrlCache() = default;

    // Walks the browser's URL cache and deletes every entry for which
    // shouldDelete(url) is true.
    virtual void CleanUrlCacheEntries(bool (*shouldDelete)(const std::wstring& url)) = 0;
};

// The entries a cache clean deletes: those whose source URL contains neither "Cookie" nor
// "Visited" (case-sensitive), so cookie and history entries stay and every other cached
// file goes.
inline bool IsCacheEntryToDelete(const std::wstring& url) {
    return url.find(L"Cookie") == std::wstring::npos && url.find(L"Visited") == std::wstring::npos;
}

}  // namespace platform
