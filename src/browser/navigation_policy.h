// The URL tests of the browser view's navigation policy. All are case-sensitive.
#pragma once

#include <string>

namespace navigation_policy {

// "javascript..." and "about:blank..." navigations proceed without being recorded or
// announced.
inline bool IsSilentUrl(const std::wstring& url) {
    return url.starts_with(L"javascript") || url.starts_with(L"about:blank");
}

// A URL containing ".exe" anywhere is never loaded inside the client.
inline bool IsProgramUrl(const std::wstring& url) {
    return url.find(L".exe") != std::wstring::npos;
}

// New-window requests to an address containing "127.0.0.1" are refused without a word.
inline bool IsRefusedNewWindowUrl(const std::wstring& url) {
    return url.find(L"127.0.0.1") != std::wstring::npos;
}

// The only committed URL that does not count as the view's own navigation completing.
inline bool IsBlankPage(const std::wstring& url) {
    return url == L"about:blank";
}

}  // namespace navigation_policy
