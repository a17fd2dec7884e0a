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

}  // namespace platform
