// SplitHttpUrl on arbitrary text: never crashes, and a split it accepts keeps its rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/url_split.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes become characters; a byte above 0xF0 widens the next one into a CJK character.
    std::wstring url;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] >= 0xF0 && i + 1 < size)
            url += static_cast<wchar_t>(0x4E00 + data[++i]);
        else
            url += static_cast<wchar_t>(data[i]);
    }
    platform::UrlParts parts;
    if (!platform::SplitHttpUrl(url, parts))
        return 0;
    if ((parts.scheme != L"http" && parts.scheme != L"https") || parts.host.empty() ||
        parts.port == 0 || parts.host.size() >= 2048 || parts.path.size() >= 2048 ||
        parts.user.size() >= 512 || parts.password.size() >= 512 ||
        parts.path.find(L'#') != std::wstring::npos)
        std::abort();
    for (wchar_t c : parts.host) {
        if (c <= 0x20 || c == L'/' || c == L'?' || c == L'@')
            std::abort();
    }
    return 0;
}
