/*
 * Opens web addresses outside the client through the platform's shell. The scheme is checked
 * first, then the address is escaped, and both attempts to open it use the escaped text.
 */
#include "common/open_url.h"

#include <string_view>

#include "platform/platform.h"
#include "platform/win_constants.h"

namespace common {
namespace {

constexpr std::intptr_t kAccessDenied = 5;  // SE_ERR_ACCESSDENIED

// Lowers only the letters of text, so prefix must be given in lower case.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const wchar_t c = text[i];
        const wchar_t lower = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
        if (lower != prefix[i])
            return false;
    }
    return true;
}

bool IsWebUrl(std::wstring_view url) {
    return StartsWithNoCase(url, L"http://") || StartsWithNoCase(url, L"https://");
}

std::wstring EscapeForParameters(std::wstring_view url) {
    constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(url.size());
    for (wchar_t c : url) {
        const auto code = static_cast<std::uint32_t>(c);
        // A blank becomes %20 and a quote %22. Two digits are enough, as no code escaped here is
        // above 0x7F. "%" itself is kept, so existing escapes are not encoded twice.
        if (code <= 0x20 || code == 0x7F || c == L'"') {
            out += L'%';
            out += kHex[code >> 4 & 0xF];
            out += kHex[code & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::intptr_t OpenUrlInBrowser(const std::wstring& url) {
    if (!IsWebUrl(url))
        return kAccessDenied;
    const std::wstring safe = EscapeForParameters(url);
    platform::ShellActions& shell = platform::Current().Shell();
    const std::intptr_t explorer = shell.ShellOpen(L"open", L"iexplore", safe, platform::sw::Show);
    if (explorer > 32)
        return explorer;
    // Here the URL is the item to open, without parameters, so the shell picks the handler.
    return shell.ShellOpen(L"open", safe, L"", platform::sw::Show);
}

}  // namespace common
