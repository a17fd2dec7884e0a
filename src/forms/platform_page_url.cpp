#include "forms/platform_page_url.h"

#include <cwctype>

#include "build_config.h"

namespace forms {
namespace {

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::towlower(text[i]) != std::towlower(prefix[i]))
            return false;
    }
    return true;
}

// url is scheme + host followed by the end of the authority: "http://a.example:80" is not
// "http://a.example:8" nor "http://a.example.evil/", nor a user part "http://a.example@b/".
bool IsOnHost(const std::wstring& url, const wchar_t* host) {
    for (const wchar_t* scheme : {L"http://", L"https://"}) {
        const std::wstring origin = std::wstring(scheme) + host;
        if (!StartsWithNoCase(url, origin))
            continue;
        if (url.size() == origin.size())
            return true;
        const wchar_t next = url[origin.size()];
        if (next == L'/' || next == L'?' || next == L'#')
            return true;
    }
    return false;
}

}  // namespace

bool IsPlatformPageUrl(const std::wstring& url) {
    return IsOnHost(url, build_config::kWebHost) || IsOnHost(url, build_config::kAccountHost);
}

}  // namespace forms
