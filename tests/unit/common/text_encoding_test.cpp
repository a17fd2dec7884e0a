// UTF-16 unit counting and cutting, and the UTF-8 / UTF-16 conversions at the edges.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

// With a 32-bit wchar_t this string holds one element, with a 16-bit one it holds two. The tests
// expect the same UTF-16 counts either way.
const std::wstring kEmoji = L"\U0001F600";                      // outside the BMP
const std::wstring kLoneHigh(1, static_cast<wchar_t>(0xD83D));  // half a pair

TEST(TextEncoding, CountsUtf16Units) {
    EXPECT_EQ(Utf16Length(L""), 0u);
    EXPECT_EQ(Utf16Length(L"abc"), 3u);
    EXPECT_EQ(Utf16Length(L"游戏"), 2u);
    EXPECT_EQ(Utf16Length(kEmoji), 2u);
    // 1 + 2 + 1 units, whatever size() says of the wide string.
    EXPECT_EQ(Utf16Length(L"a" + kEmoji + L"b"), 4u);
    EXPECT_EQ(Utf16Length(kLoneHigh), 1u);
}

TEST(TextEncoding, CutsWithoutSplittingAPair) {
    const std::wstring text = L"ab" + kEmoji + L"c";  // units: a b hi lo c
    EXPECT_EQ(CutToUtf16Units(text, 0), L"");
    EXPECT_EQ(CutToUtf16Units(text, 2), L"ab");
    EXPECT_EQ(CutToUtf16Units(text, 3), L"ab");  // would end between the halves
    EXPECT_EQ(CutToUtf16Units(text, 4), L"ab" + kEmoji);
    EXPECT_EQ(CutToUtf16Units(text, 5), text);
    EXPECT_EQ(CutToUtf16Units(text, 99), text);
    // A high half followed by an ordinary letter is no pair, so the cut may fall right behind it.
    EXPECT_EQ(CutToUtf16Units(L"a" + kLoneHigh + L"b", 2), L"a" + kLoneHigh);
}

TEST(TextEncoding, ConvertsUtf8BothWays) {
    const std::wstring text = L"Tessal 游戏 " + kEmoji + L" é";
    const std::string utf8 = "Tessal \xE6\xB8\xB8\xE6\x88\x8F \xF0\x9F\x98\x80 \xC3\xA9";
    EXPECT_EQ(WideToUtf8(text), utf8);
    EXPECT_EQ(Utf8ToWide(utf8), text);
    // A lone half has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(WideToUtf8(L"a" + kLoneHigh), "a\xEF\xBF\xBD");
}

TEST(TextEncoding, InvalidUtf8BecomesReplacementCharacters) {
    const std::wstring r = L"\uFFFD";
    // The literal is split because the b would otherwise be read as a further hex digit of \xFF.
    // In the cases below, a byte that cannot continue a valid sequence gives one U+FFFD of its
    // own.
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              L"a" + r + L"b");
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), r + r);                  // overlong form
    EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), r + r + r);          // an encoded surrogate
    EXPECT_EQ(Utf8ToWide("\xF4\x90\x80\x80"), r + r + r + r);  // above U+10FFFF
    EXPECT_EQ(Utf8ToWide("\xE6\xB8"
                         "x"),
              r + L"x");  // a cut sequence: one U+FFFD
    EXPECT_EQ(Utf8ToWide("\xE6\xB8"), r);
    // The lengths are given explicitly, as a zero would end a plain literal; the conversion must
    // carry it through.
    EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(TextEncoding, ConvertsUtf16BothWays) {
    const std::wstring text = L"游" + kEmoji;
    // The pair is worked out from U+1F600: less 0x10000 leaves 0xF600, whose upper ten bits give
    // D83D and lower ten DE00.
    const std::u16string units = u"\u6E38\xD83D\xDE00";
    EXPECT_EQ(WideToUtf16(text), units);
    EXPECT_EQ(Utf16ToWide(units), text);
    EXPECT_EQ(Utf16ToWide(u"a\xDE00"), L"a\uFFFD");
}

}  // namespace
