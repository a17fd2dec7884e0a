// Cleaning the browser's URL cache while keeping cookies and history.
#pragma once

#include <string>

namespace common {

// True when the cache entry's source URL contains neither "Cookie" nor "Visited"
// (case-sensitive), so cookie and history entries stay and every other cached file goes.
bool IsCacheEntryToDelete(const std::wstring& url);

// Deletes every cache entry for which IsCacheEntryToDelete holds. Runs on the game window's
// cache-cleaning thread.
void CleanUrlCache();

}  // namespace common
