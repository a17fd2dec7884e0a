// The one path separator of this build: "\" on Windows, "/" on Linux. Every folder path the
// system builds ends with it, and file paths are a folder path followed by the file name.
#pragma once

#include <string>

namespace common {

#ifdef _WIN32
inline constexpr wchar_t kPathSeparator = L'\\';
#else
inline constexpr wchar_t kPathSeparator = L'/';
#endif

// The path with the separator appended, unless it is empty or already ends with one.
std::wstring AppendBackslash(std::wstring path);

}  // namespace common
