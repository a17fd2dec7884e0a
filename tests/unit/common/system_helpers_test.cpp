// The small text, time, GUID, shell and folder helpers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/elevation.h"
#include "common/guid_text.h"
#include "common/hash_text.h"
#include "common/local_time.h"
#include "common/open_url.h"
#include "common/path_separator.h"
#include "common/process_caches.h"
#include "common/temp_folder.h"
#include "common/text_ops.h"
#include "common/url_cache.h"
#include "platform/url_cache.h"
#include "support/headless_platform.h"

namespace {

using namespace common;

// The helpers are free functions that take no platform, so each test steers them through the
// fields of this member: it sets the clock, folder or failure first, then calls the helper and
// looks at the result or at what the platform recorded.
class SystemHelpersTest : public ::testing::Test {
  protected:
    headless::HeadlessPlatform platform_;
};

TEST_F(SystemHelpersTest, FormatLocalTimeUsesTheLocalTimeAnd128Units) {
    const std::int64_t now = platform_.system.now;  // 2025-12-17 19:33:20 in the headless zone
    EXPECT_EQ(FormatLocalTime(L"%Y-%m-%d %H:%M:%S", now), L"2025-12-17 19:33:20");
    EXPECT_EQ(FormatLocalTime(L"%Y%m%d%H%M%S", now), L"20251217193320");
    EXPECT_EQ(FormatLocalTime(L"%Y-%m-%d", 0), L"1970-01-01");
    EXPECT_EQ(FormatLocalTime(nullptr, now), L"");
    EXPECT_EQ(FormatLocalTime(L"", now), L"");

    std::wstring fits;  // 31 years of 4 digits and 3 letters: 127 units
    for (int i = 0; i < 31; ++i)
        fits += L"%Y";
    EXPECT_EQ(FormatLocalTime((fits + L"abc").c_str(), now).size(), 127u);
    EXPECT_EQ(FormatLocalTime((fits + L"abcd").c_str(), now), L"");  // 128: no room to end
    // Twice the 31 years is 62 * 4 = 248 units, far past the limit: the result is empty rather
    // than cut.
    EXPECT_EQ(FormatLocalTime((fits + fits).c_str(), now), L"");

    // A failed conversion to local time also gives an empty text, so callers see one kind of
    // failure.
    platform_.system.localTimeFails = true;
    EXPECT_EQ(FormatLocalTime(L"%Y", now), L"");
}

TEST_F(SystemHelpersTest, NewGuidTextIsUpperCaseHexWithDashes) {
    // The headless GUIDs: data1 0x1234ABCD + n, data2 0x00EF, data3 0x4A0B,
    // data4 8C 0D E1 F2 03 14 25 n.
    EXPECT_EQ(NewGuidText(), L"1234ABCE-00EF-4A0B-8C0D-E1F203142501");
    // The counter n grows with each GUID, so the second text differs from the first in the last
    // digit of data1 (CD + 2 = CF) and in its last byte (02).
    const std::wstring second = NewGuidText();
    EXPECT_EQ(second, L"1234ABCF-00EF-4A0B-8C0D-E1F203142502");
    ASSERT_EQ(second.size(), 36u);
    for (std::size_t i = 0; i < second.size(); ++i) {
        const wchar_t c = second[i];
        // The groups have 8, 4, 4, 4 and 12 digits, which puts the dashes at 8, 13, 18 and 23 and
        // makes 32 + 4 = 36 units.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(c, L'-');
        } else {
            EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F')) << i;
        }
    }
    // No GUID: the previous text of the process.
    platform_.system.guidFails = true;
    EXPECT_EQ(NewGuidText(), second);
}

TEST_F(SystemHelpersTest, NewGuidTextIsEmptyWhenTheFirstGuidFails) {
    // The failure is set before any GUID was made, so there is no earlier text to fall back on.
    // This relies on the text kept by an earlier test being gone.
    platform_.system.guidFails = true;
    EXPECT_EQ(NewGuidText(), L"");
}

TEST_F(SystemHelpersTest, NewGuidTextFromManyThreadsGivesWholeDistinctTexts) {
    // All four lists exist before the first thread starts, so the references the threads hold stay
    // valid, and each thread appends to its own list without a lock.
    std::vector<std::vector<std::wstring>> results(4);
    std::vector<std::thread> threads;
    for (auto& texts : results) {
        threads.emplace_back([&texts] {
            for (int i = 0; i < 50; ++i)
                texts.push_back(NewGuidText());
        });
    }
    // The lists are read only after every thread has been joined.
    for (auto& thread : threads)
        thread.join();
    // The set drops duplicates: 4 threads of 50 calls must leave 200 entries, and a text mixed
    // from two calls would show in the size or the count.
    std::set<std::wstring> all;
    for (const auto& texts : results) {
        for (const auto& text : texts) {
            EXPECT_EQ(text.size(), 36u);
            all.insert(text);
        }
    }
    // The last byte of the headless GUID counts only to 255; 200 texts stay distinct.
    EXPECT_EQ(all.size(), 200u);
}

TEST_F(SystemHelpersTest, OpenUrlInBrowserTriesInternetExplorerFirst) {
    const std::wstring url = L"http://localhost:48101/vlmr/";
    // 42 is what the headless shell answers when no result was set for the file. As with
    // ShellExecute, a value above 32 means success, so no second attempt follows.
    EXPECT_EQ(OpenUrlInBrowser(url), 42);
    ASSERT_EQ(platform_.system.shellOpens.size(), 1u);
    EXPECT_EQ(platform_.system.shellOpens[0].verb, L"open");
    EXPECT_EQ(platform_.system.shellOpens[0].file, L"iexplore");
    EXPECT_EQ(platform_.system.shellOpens[0].parameters, url);
    EXPECT_EQ(platform_.system.shellOpens[0].showCommand, 5);  // SW_SHOW
}

TEST_F(SystemHelpersTest, OpenUrlInBrowserFallsBackToTheDefaultHandler) {
    const std::wstring url = L"https://localhost:48101/action/redirect_kf.php?gid=1091";
    // 2 is not above 32, so the first attempt counts as failed and the URL itself is opened as the
    // file, without parameters. 33 is the smallest value that means success, and it is the second
    // result that is returned.
    platform_.system.shellOpenResults[L"iexplore"] = 2;  // ERROR_FILE_NOT_FOUND
    platform_.system.shellOpenResults[url] = 33;
    EXPECT_EQ(OpenUrlInBrowser(url), 33);
    ASSERT_EQ(platform_.system.shellOpens.size(), 2u);
    EXPECT_EQ(platform_.system.shellOpens[1].file, url);
    EXPECT_EQ(platform_.system.shellOpens[1].parameters, L"");
    EXPECT_EQ(platform_.system.shellOpens[1].showCommand, 5);
}

TEST_F(SystemHelpersTest, OpenUrlInBrowserOpensOnlyWebUrlsAsOneParameter) {
    for (const wchar_t* url : {L"file:///C:/Windows/system32/calc.exe", L"C:\\evil.exe",
                               L"/usr/bin/xterm", L"javascript:alert(1)", L""}) {
        // A refusal is reported like a failed shell open, with a value of at most 32. The empty
        // list of opens after the loop shows that the text never reached the shell.
        EXPECT_LE(OpenUrlInBrowser(url), 32) << url;
    }
    EXPECT_TRUE(platform_.system.shellOpens.empty());

    // The scheme is matched without regard to case. The space, quote and tab are escaped as %20,
    // %22 and %09; left as they are, " -extoff" would reach the browser as a switch of its own
    // instead of as part of the URL.
    EXPECT_EQ(OpenUrlInBrowser(L"HTTP://x/a b\"c\t -extoff"), 42);
    ASSERT_EQ(platform_.system.shellOpens.size(), 1u);
    EXPECT_EQ(platform_.system.shellOpens[0].parameters, L"HTTP://x/a%20b%22c%09%20-extoff");
}

TEST_F(SystemHelpersTest, CleanUrlCacheKeepsCookiesAndHistory) {
    EXPECT_FALSE(platform::IsCacheEntryToDelete(L"Cookie:u@localhost/"));
    EXPECT_FALSE(platform::IsCacheEntryToDelete(L"Visited: u@http://localhost/vlmr/"));
    EXPECT_TRUE(platform::IsCacheEntryToDelete(L"http://localhost/img/logo.png"));
    EXPECT_TRUE(platform::IsCacheEntryToDelete(L"cookie:u@localhost/"));  // case-sensitive

    // Kept and deleted entries alternate, so the check also covers going on after a deletion and
    // keeping the order of what remains.
    platform_.system.urlCache = {L"Cookie:u@localhost/", L"http://localhost/a.png",
                                 L"Visited: u@http://localhost/", L"http://localhost/b.js"};
    CleanUrlCache();
    EXPECT_EQ(platform_.system.urlCache,
              (std::vector<std::wstring>{L"Cookie:u@localhost/", L"Visited: u@http://localhost/"}));
}

TEST_F(SystemHelpersTest, GetTempFolderIsCachedWithItsSeparator) {
    const std::wstring folder = std::wstring(L"tmp") + kPathSeparator;
    platform_.system.tempFolder = folder;
    EXPECT_EQ(GetTempFolder(), folder);
    platform_.system.tempFolder = L"elsewhere";
    EXPECT_EQ(GetTempFolder(), folder);  // the first answer stays

    // Forgetting the caches is what makes the next call ask the platform again. The separator is
    // added here, since the new folder comes without one.
    ForgetProcessCaches();
    EXPECT_EQ(GetTempFolder(), std::wstring(L"elsewhere") + kPathSeparator);
}

TEST_F(SystemHelpersTest, GetTempFolderOfMoreThan259UnitsIsEmptyAndNotCached) {
    // The limit counts the closing separator: 259 + 1 = 260 units are refused, 258 + 1 = 259 are
    // taken. The second call gets its answer without ForgetProcessCaches, which shows that the
    // empty result was not kept.
    platform_.system.tempFolder = std::wstring(259, L't') + kPathSeparator;  // 260 units
    EXPECT_EQ(GetTempFolder(), L"");
    const std::wstring fits = std::wstring(258, L't') + kPathSeparator;  // 259 units
    platform_.system.tempFolder = fits;
    EXPECT_EQ(GetTempFolder(), fits);
}

TEST_F(SystemHelpersTest, IsProcessElevatedFollowsTheToken) {
    // The result is an int used as a flag: zero for not elevated, and callers should rely on no
    // particular value otherwise.
    EXPECT_EQ(IsProcessElevated(), 0);
    platform_.system.elevated = true;
    EXPECT_NE(IsProcessElevated(), 0);
}

TEST(HashText, WideToAnsiGivesUtf8) {
    headless::HeadlessPlatform platform;  // a platform without an ANSI code page
    // Null fails and leaves the output alone, while an empty text succeeds and clears it, so only
    // the return value tells the two apart. The two Chinese characters become three UTF-8 bytes
    // each.
    std::string out = "unchanged";
    EXPECT_FALSE(WideToAnsi(nullptr, out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(WideToAnsi(L"000906EA|WD-123|00:1A", out));
    EXPECT_EQ(out, "000906EA|WD-123|00:1A");
    EXPECT_TRUE(WideToAnsi(L"游戏", out));
    EXPECT_EQ(out, "\xE6\xB8\xB8\xE6\x88\x8F");
    EXPECT_TRUE(WideToAnsi(L"", out));
    EXPECT_EQ(out, "");
}

TEST(HashText, DigestToHexIsLowerCase) {
    // The bytes 0x00, 0x09 and 0x01 check that each byte gives two digits, leading zero included:
    // 16 bytes make 32 digits.
    const std::array<std::uint8_t, 16> digest = {0x00, 0x1F, 0xA0, 0xFF, 0x10, 0x09, 0xBC, 0xDE,
                                                 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(DigestToHex(digest), "001fa0ff1009bcde0123456789abcdef");
}

// The value runs from behind the key's "=" to the next "&" or the end of the text, and the first
// match wins. A missing key, a key without "=" and an empty value all give the same empty text.
TEST(TextOps, GetQueryValue) {
    struct Case {
        const wchar_t* key;
        const wchar_t* text;
        const wchar_t* expected;
    };
    for (const Case& c : std::vector<Case>{
             {L"uid", L"a=1&uid=77&b=2", L"77"},
             {L"uid", L"uid=5", L"5"},
             {L"uid", L"xuid=9", L"9"},  // no boundary check before the key
             {L"uid", L"a=1", L""},
             {L"uid", L"a=1&uid", L""},
             {L"uid", L"uid=&b=2", L""},
             {L"uid", L"uid=1&uid=2", L"1"},
             {L"wd_server", L"http://h/p?wd_username=ann&wd_server=12&wd_entergame=1", L"12"},
             {L"uid", L"UID=3", L""},  // case-sensitive
         }) {
        EXPECT_EQ(GetQueryValue(c.key, c.text), c.expected) << c.text;
    }
}

// Reading stops at the first character that does not belong to a decimal number, so "0x10" gives
// the 0 before the x. A number out of range gives 0 and is not clamped. The smallest int is
// written as -2147483647 - 1 because 2147483648 does not fit an int.
TEST(TextOps, ParseInt) {
    struct Case {
        const wchar_t* text;
        int expected;
    };
    for (const Case& c : std::vector<Case>{
             {L"42abc", 42},
             {L"abc", 0},
             {L"", 0},
             {L"  7", 7},
             {L"-12", -12},
             {L"+3", 3},
             {L"3000", 3000},
             {L"3.5", 3},
             {L"0x10", 0},
             {L"2147483647", 2147483647},
             {L"-2147483648", -2147483647 - 1},
             {L"2147483648", 0},  // out of range
             {L"- 5", 0},
         }) {
        EXPECT_EQ(ParseInt(c.text), c.expected) << c.text;
    }
}

// An empty piece is kept at the start or in the middle but not after the last separator: "1,2,,3,"
// gives four pieces and "," gives one empty piece. An empty separator leaves the text whole.
TEST(TextOps, SplitString) {
    struct Case {
        const wchar_t* separator;
        const wchar_t* text;
        std::vector<std::wstring> expected;
    };
    for (const Case& c : std::vector<Case>{
             {L",", L"1,2,,3,", {L"1", L"2", L"", L"3"}},
             {L",", L"2900-3100", {L"2900-3100"}},
             {L"-", L"2900-3100", {L"2900", L"3100"}},
             {L",", L"", {}},
             {L",", L",", {L""}},
             {L",", L",a", {L"", L"a"}},
             {L"", L"abc", {L"abc"}},
         }) {
        // Each row needs a fresh list, because SplitString appends to what it is given.
        std::vector<std::wstring> pieces;
        SplitString(c.separator, c.text, pieces);
        EXPECT_EQ(pieces, c.expected) << c.text;
    }
    // Existing entries stay in front of the new pieces; a caller that reuses a list has to clear
    // it first.
    std::vector<std::wstring> list = {L"kept"};
    SplitString(L",", L"a,b", list);
    EXPECT_EQ(list, (std::vector<std::wstring>{L"kept", L"a", L"b"}));
}

TEST(TextOps, RemoveAll) {
    EXPECT_EQ(RemoveAll(L"2025-12-17", L"-"), L"20251217");
    // The search goes on behind each removed piece until nothing is left, and an empty pattern,
    // tried below, removes nothing instead of looping.
    EXPECT_EQ(RemoveAll(L"aaaa", L"aa"), L"");
    EXPECT_EQ(RemoveAll(L"3.0.1", L"."), L"301");
    EXPECT_EQ(RemoveAll(L"1234ABCE-00EF-4A0B", L"-"), L"1234ABCE00EF4A0B");
    EXPECT_EQ(RemoveAll(L"abc", L""), L"abc");
    EXPECT_EQ(RemoveAll(L"", L"-"), L"");
}

TEST(PathSeparator, AppendBackslash) {
    const std::wstring sep(1, kPathSeparator);
    // The separator added is kPathSeparator, whatever the function's name says, and it is not
    // doubled. An empty path stays empty, since a lone separator would name the root.
    EXPECT_EQ(AppendBackslash(L"x"), L"x" + sep);
    EXPECT_EQ(AppendBackslash(L"x" + sep), L"x" + sep);
    EXPECT_EQ(AppendBackslash(L""), L"");
}

}  // namespace

// Each test case installs a platform of its own: the caches of the last one are gone.
TEST(HeadlessPlatformCaches, EachPlatformStartsWithoutTheLastOnesCaches) {
    const std::wstring first = std::wstring(L"first") + kPathSeparator;
    const std::wstring second = std::wstring(L"second") + kPathSeparator;
    {
        // The inner block ends the first platform before the second is built. A folder cached
        // under the first would otherwise still be the answer below.
        headless::HeadlessPlatform one;
        one.system.tempFolder = first;
        ASSERT_EQ(GetTempFolder(), first);
    }
    headless::HeadlessPlatform two;
    two.system.tempFolder = second;
    EXPECT_EQ(GetTempFolder(), second);
}
