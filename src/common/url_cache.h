// Cleaning the browser's URL cache while keeping cookies and history.
#pragma once

#include <string>

namespace common {

// Deletes every cache entry for which platform::IsCacheEntryToDelete holds. Runs on the game
// window's cache-cleaning thread.
void CleanUrlCache();

}  // namespace common
