/*
 * Adds the separator only where it is missing, so applying it twice changes nothing.
 */
#include "common/path_separator.h"

namespace common {

std::wstring AppendBackslash(std::wstring path) {
    if (!path.empty() && path.back() != kPathSeparator)
        path.push_back(kPathSeparator);
    return path;
}

}  // namespace common
