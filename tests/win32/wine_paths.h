// Paths of the build machine as the test programs see them under wine, whose drive Z: is the
// build machine's root folder.
#pragma once

#include <string>

namespace wintest {

inline std::wstring FromBuildMachine(const char* path) {
    std::wstring windows = L"Z:";
    for (const char* c = path; *c != '\0'; ++c)
        windows.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    return windows;
}

}  // namespace wintest
