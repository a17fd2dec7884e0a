/*
 * Splits an http or https URL into scheme, user, password, host, port and path by plain text
 * search; nothing is percent-decoded. SplitHttpUrl resets the result, sets the scheme's default
 * port, cuts out the authority and strips the user info, then SplitHostPort takes the host and
 * passes the port text to ParsePort. The default port must be set first, because an empty port
 * text leaves it standing. After a false return the result may be partly filled.
 */
#include "platform/url_split.h"

namespace platform {
namespace {

// InternetCrackUrlW's buffers, terminator included.
constexpr std::size_t kHostCapacity = 2048;
constexpr std::size_t kPathCapacity = 2048;
constexpr std::size_t kUserCapacity = 512;
constexpr std::size_t kPasswordCapacity = 512;

// Folds ASCII letters only, so the result does not depend on the locale.
std::wstring Lower(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return out;
}

// Characters above 0x7F pass, so a non-ASCII name is kept as typed.
bool IsHostChar(wchar_t c) {
    if (c <= 0x20 || c == 0x7F)
        return false;
    switch (c) {
        case L'/':
        case L'\\':
        case L'?':
        case L'#':
        case L'@':
        case L'[':
        case L']':
        case L':':
            return false;
        default:
            return true;
    }
}

bool IsIpv6Char(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F') ||
           c == L':' || c == L'.';
}

// An empty port text keeps the default; otherwise 1..65535 in decimal digits only.
bool ParsePort(const std::wstring& text, std::uint16_t& port) {
    if (text.empty())
        return true;
    // Five digits keep value at 99999 or less, so the sum cannot overflow; "000080" is refused
    // too.
    if (text.size() > 5)
        return false;
    unsigned value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    if (value == 0 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

bool SplitHostPort(const std::wstring& hostPort, UrlParts& parts) {
    std::wstring portText;
    if (!hostPort.empty() && hostPort.front() == L'[') {
        // "[::1]:8080" gives host "::1" and port text "8080"; the brackets are dropped.
        const std::size_t close = hostPort.find(L']');
        if (close == std::wstring::npos)
            return false;
        parts.host = hostPort.substr(1, close - 1);
        const std::wstring after = hostPort.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != L':')
                return false;
            portText = after.substr(1);
        }
        if (parts.host.empty())
            return false;
        for (wchar_t c : parts.host) {
            if (!IsIpv6Char(c))
                return false;
        }
    } else {
        // The last colon splits, so "a:b:80" leaves host "a:b", which IsHostChar refuses. Without
        // a colon, npos makes substr take the whole text.
        const std::size_t colon = hostPort.rfind(L':');
        parts.host = hostPort.substr(0, colon);
        if (colon != std::wstring::npos)
            portText = hostPort.substr(colon + 1);
        if (parts.host.empty())
            return false;
        for (wchar_t c : parts.host) {
            if (!IsHostChar(c))
                return false;
        }
    }
    return ParsePort(portText, parts.port);
}

}  // namespace

bool SplitHttpUrl(const std::wstring& url, UrlParts& parts) {
    parts = UrlParts{};
    const std::size_t colon = url.find(L':');
    if (colon == std::wstring::npos || url.compare(colon, 3, L"://") != 0)
        return false;
    parts.scheme = Lower(url.substr(0, colon));
    if (parts.scheme == L"http") {
        parts.port = 80;
    } else if (parts.scheme == L"https") {
        parts.port = 443;
    } else {
        return false;
    }

    const std::size_t authorityStart = colon + 3;
    std::size_t authorityEnd = url.find_first_of(L"/?#", authorityStart);
    if (authorityEnd == std::wstring::npos)
        authorityEnd = url.size();
    std::wstring authority = url.substr(authorityStart, authorityEnd - authorityStart);

    // The last "@" splits, so "a@b:c@h" gives user "a@b", password "c" and host "h".
    const std::size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos) {
        const std::wstring userInfo = authority.substr(0, at);
        const std::size_t split = userInfo.find(L':');
        parts.user = userInfo.substr(0, split);
        if (split != std::wstring::npos)
            parts.password = userInfo.substr(split + 1);
        authority.erase(0, at + 1);
    }
    if (!SplitHostPort(authority, parts))
        return false;

    // The fragment is dropped and the query stays in the path; with neither path nor query, the
    // path stays empty.
    std::size_t pathEnd = url.find(L'#', authorityEnd);
    if (pathEnd == std::wstring::npos)
        pathEnd = url.size();
    parts.path = url.substr(authorityEnd, pathEnd - authorityEnd);

    // Strictly less leaves room for the terminator: a path of 2047 characters passes, 2048 fails.
    return parts.host.size() < kHostCapacity && parts.path.size() < kPathCapacity &&
           parts.user.size() < kUserCapacity && parts.password.size() < kPasswordCapacity;
}

}  // namespace platform
