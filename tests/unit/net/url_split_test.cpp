/*
 * Checks platform::SplitHttpUrl, which cuts a wide-character URL into a UrlParts and returns
 * whether it could. One table holds URLs with the parts expected of them, a second holds strings
 * that must be refused, and the last test steps over the length limits by one character. The table
 * loops trace a zero-based row index, so a failure names its row by position.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/url_split.h"

namespace {

struct SplitCase {
    const wchar_t* url;
    const wchar_t* scheme;
    const wchar_t* host;
    std::uint16_t port;
    const wchar_t* user;
    const wchar_t* password;
    const wchar_t* path;
};

TEST(SplitHttpUrl, SplitsLikeInternetCrackUrl) {
    // An absent or empty port becomes the scheme's default, 80 or 443. The scheme is lower-cased
    // but the host keeps its case, a fragment is dropped, and the query stays in the path.
    const SplitCase cases[] = {
        {L"http://localhost:48104/marwen/vlmr/official/app.ini", L"http", L"localhost", 48104, L"",
         L"", L"/marwen/vlmr/official/app.ini"},
        {L"http://stats.example/ps.gif?id=2&e9=2026-01-01 10:00:00", L"http", L"stats.example", 80,
         L"", L"", L"/ps.gif?id=2&e9=2026-01-01 10:00:00"},
        {L"HTTPS://Example.com/a?b=1#part", L"https", L"Example.com", 443, L"", L"", L"/a?b=1"},
        {L"http://user:pa:ss@host:8080/x", L"http", L"host", 8080, L"user", L"pa:ss", L"/x"},
        {L"http://user@host/", L"http", L"host", 80, L"user", L"", L"/"},
        {L"http://[::1]:9000/v", L"http", L"::1", 9000, L"", L"", L"/v"},
        {L"http://host", L"http", L"host", 80, L"", L"", L""},
        {L"http://host?q=1", L"http", L"host", 80, L"", L"", L"?q=1"},
        {L"http://host:/p", L"http", L"host", 80, L"", L"", L"/p"},
    };
    int index = 0;
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(index++);
        platform::UrlParts parts;
        // ASSERT ends the whole test here, so the rows after a refused one are not tried.
        ASSERT_TRUE(platform::SplitHttpUrl(c.url, parts));
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.user, c.user);
        EXPECT_EQ(parts.password, c.password);
        EXPECT_EQ(parts.path, c.path);
    }
}

TEST(SplitHttpUrl, RefusesWhatCannotBeSpokenAsHttp) {
    // The port rows sit just outside the valid range: 0 and 65536.
    const wchar_t* refused[] = {
        L"",
        L"localhost/marwen/app.ini",
        L"ftp://host/file",
        L"file:///etc/passwd",
        L"http:/host/x",
        L"http://",
        L"http:///path",
        L"http://:80/x",
        L"http://host:0/",
        L"http://host:65536/",
        L"http://host:8a/",
        L"http://ho st/",
        L"http://host\r\nX: y/",
        L"http://[::1/",
        L"http://[zz]/",
    };
    int index = 0;
    for (const wchar_t* url : refused) {
        SCOPED_TRACE(index++);
        platform::UrlParts parts;
        EXPECT_FALSE(platform::SplitHttpUrl(url, parts));
    }
}

TEST(SplitHttpUrl, KeepsToTheFixedBufferSizes) {
    platform::UrlParts parts;
    // The leading slash counts: 1 + 2046 = 2047 characters pass, one more is refused and not cut
    // short.
    EXPECT_TRUE(platform::SplitHttpUrl(L"http://h/" + std::wstring(2046, L'a'), parts));
    EXPECT_EQ(parts.path.size(), 2047u);
    EXPECT_FALSE(platform::SplitHttpUrl(L"http://h/" + std::wstring(2047, L'a'), parts));
    EXPECT_TRUE(platform::SplitHttpUrl(L"http://" + std::wstring(2047, L'h') + L"/", parts));
    EXPECT_FALSE(platform::SplitHttpUrl(L"http://" + std::wstring(2048, L'h') + L"/", parts));
    EXPECT_TRUE(platform::SplitHttpUrl(L"http://" + std::wstring(511, L'u') + L"@h/", parts));
    EXPECT_FALSE(platform::SplitHttpUrl(L"http://" + std::wstring(512, L'u') + L"@h/", parts));
    EXPECT_FALSE(platform::SplitHttpUrl(L"http://u:" + std::wstring(512, L'p') + L"@h/", parts));
}

}  // namespace
