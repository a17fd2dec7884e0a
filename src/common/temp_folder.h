// The user's temporary folder.
#pragma once

#include <string>

namespace common {

// With its trailing separator. The first call that gets a folder of at most 259 UTF-16 units
// (what fits GetTempPathW's 260-unit buffer) caches it; a longer or empty one gives empty and
// is not cached. Called on the user-interface thread.
std::wstring GetTempFolder();

}  // namespace common
