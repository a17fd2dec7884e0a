// The private-profile rules of IniDocument, without files.
#include "platform/ini_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "profile_int_cases.h"

namespace {

using platform::IniDocument;

constexpr std::size_t kCapacity = 260;

// The bytes of a literal that may hold NULs, without its terminator.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// One file that shows every reading rule.
constexpr char kFixture[] =
    "; a comment before any section\r\n"
    "orphan=before any header\r\n"
    "[Common]\r\n"
    "  Key1  =  value one  \r\n"
    "dq=\"quoted\"\r\n"
    "sq='single'\r\n"
    "mixed=\"mixed'\r\n"
    "lone=\"\r\n"
    "emptyquotes=\"\"\r\n"
    "inner=  \" a b \"  \r\n"
    "middle=\"in\"side\"\r\n"
    "noequals\r\n"
    "empty=\r\n"
    "eq=a=b\r\n"
    "trailing=4 ; not a comment\r\n"
    ";commented=1\r\n"
    "  ;indented=1\r\n"
    "#hash=2\r\n"
    "first=1\r\n"
    "FIRST=2\r\n"
    "ideo=\xE3\x80\x80v\xE3\x80\x80\r\n"  // U+3000 around v
    "tab=\tv\t\r\n"
    "[ Spaced ]\r\n"
    "s=1\r\n"
    " [Junk] after\r\n"
    "j=1\r\n"
    "[Open\r\n"
    "o=1\r\n"
    "[W]]\r\n"
    "w=1\r\n"
    "[common]\r\n"
    "onlysecond=yes\r\n"
    "key1=second section\r\n"
    "[Last]\n"
    "lf=unix\n"
    "end=no final break";

struct ReadCase {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* defaultValue;
    std::wstring expected;
};

TEST(IniDocumentRead, FollowsTheProfileRules) {
    const IniDocument doc = IniDocument::Parse(kFixture);
    const std::vector<ReadCase> cases = {
        // names match case-insensitively, with their blanks trimmed
        {L"Common", L"Key1", L"D", L"value one"},
        {L"COMMON", L"KEY1", L"D", L"value one"},
        {L"  common  ", L"  key1  ", L"D", L"value one"},
        // one pair of matching quotes is removed; blanks inside them stay
        {L"Common", L"dq", L"D", L"quoted"},
        {L"Common", L"sq", L"D", L"single"},
        {L"Common", L"mixed", L"D", L"\"mixed'"},
        {L"Common", L"lone", L"D", L"\""},
        {L"Common", L"emptyquotes", L"D", L""},
        {L"Common", L"inner", L"D", L" a b "},
        {L"Common", L"middle", L"D", L"in\"side"},
        // a key without "=" reads as absent; an empty value is a value
        {L"Common", L"noequals", L"D", L"D"},
        {L"Common", L"empty", L"D", L""},
        {L"Common", L"eq", L"D", L"a=b"},
        // no inline comments; ";" lines are comments, "#" lines are not
        {L"Common", L"trailing", L"D", L"4 ; not a comment"},
        {L"Common", L";commented", L"D", L"D"},
        {L"Common", L";indented", L"D", L"D"},
        {L"Common", L"#hash", L"D", L"2"},
        // the first of duplicate keys wins, and only the first section of a name is searched
        {L"Common", L"first", L"D", L"1"},
        {L"Common", L"onlysecond", L"D", L"D"},
        // only ASCII blanks are trimmed
        {L"Common", L"ideo", L"D", L"\u3000v\u3000"},
        {L"Common", L"tab", L"D", L"v"},
        // headers: blanks inside the brackets trimmed, text after "]" ignored, the last "]"
        // ends the name, and a header without "]" starts no section
        {L"Spaced", L"s", L"D", L"1"},
        {L"Junk", L"j", L"D", L"1"},
        {L"Open", L"o", L"D", L"D"},
        {L"Junk", L"o", L"D", L"1"},
        {L"W]", L"w", L"D", L"1"},
        {L"W", L"w", L"D", L"D"},
        // lines before the first header and empty names are not addressable
        {L"", L"orphan", L"D", L"D"},
        {L"Common", L"", L"D", L"D"},
        // "\n" breaks and a missing final break
        {L"Last", L"lf", L"D", L"unix"},
        {L"Last", L"end", L"D", L"no final break"},
        // the default loses its trailing spaces (not tabs) and its quotes
        {L"Missing", L"k", L"  def  ", L"  def"},
        {L"Missing", L"k", L"def\t", L"def\t"},
        {L"Missing", L"k", L"\"quoted default\"", L"quoted default"},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(doc.ReadString(c.section, c.key, c.defaultValue, kCapacity), c.expected)
            << "[" << platform::WideToUtf8(c.section) << "] " << platform::WideToUtf8(c.key);
    }
}

TEST(IniDocumentRead, CutsToTheBufferInUtf16UnitsNeverInsideAPair) {
    const std::wstring emoji = L"\U0001F600";  // two UTF-16 units
    const std::wstring z258(258, L'z');
    const std::string text =
        "[A]\r\nlong=" + std::string(300, 'x') + "\r\nquoted=\"" + std::string(259, 'y') +
        "\"\r\npair=" + platform::WideToUtf8(z258 + emoji + L"tail") +
        "\r\nfits=" + platform::WideToUtf8(std::wstring(257, L'z') + emoji + L"tail") + "\r\n";
    const IniDocument doc = IniDocument::Parse(text);

    EXPECT_EQ(doc.ReadString(L"A", L"long", L"", kCapacity), std::wstring(259, L'x'));
    EXPECT_EQ(doc.ReadString(L"A", L"long", L"", 10), std::wstring(9, L'x'));
    EXPECT_EQ(doc.ReadString(L"A", L"long", L"", 1), L"");
    EXPECT_EQ(doc.ReadString(L"A", L"long", L"", 0), L"");
    // The quotes go first, so a quoted value of 259 units is not cut.
    EXPECT_EQ(doc.ReadString(L"A", L"quoted", L"", kCapacity), std::wstring(259, L'y'));
    // The pair would take units 259 and 260: it is left out whole.
    const std::wstring pair = doc.ReadString(L"A", L"pair", L"", kCapacity);
    EXPECT_EQ(pair, z258);
    EXPECT_EQ(platform::Utf16Length(pair), 258u);
    // Units 258 and 259: it fits.
    const std::wstring fits = doc.ReadString(L"A", L"fits", L"", kCapacity);
    EXPECT_EQ(fits, std::wstring(257, L'z') + emoji);
    EXPECT_EQ(platform::Utf16Length(fits), 259u);
    // The default is cut in the same way.
    EXPECT_EQ(doc.ReadString(L"A", L"missing", std::wstring(400, L'd'), kCapacity),
              std::wstring(259, L'd'));
}

TEST(IniDocumentRead, ValueEndsAtNul) {
    const IniDocument doc = IniDocument::Parse(Bytes("[A]\r\nk=v\0z\r\n"));
    EXPECT_EQ(doc.ReadString(L"A", L"k", L"", kCapacity), L"v");
}

TEST(IniDocumentReadInt, ConvertsAsGetPrivateProfileIntW) {
    for (const profile_int::Case& c : profile_int::kCases) {
        std::string text = "[I]\r\n";
        if (c.value != nullptr)
            text += std::string("k=") + c.value + "\r\n";
        EXPECT_EQ(IniDocument::Parse(text).ReadInt(L"I", L"k", 77), c.expected)
            << (c.value ? c.value : "(absent)");
    }
    EXPECT_EQ(IniDocument::Parse("[I]\r\nk\r\n").ReadInt(L"I", L"k", 77), 77);  // no "="
    EXPECT_EQ(IniDocument::Parse(std::string("[I]\r\nk=\x01v\r\n")).ReadInt(L"I", L"k", 77), 0);
}

struct WriteCase {
    const char* name;
    std::string before;
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
    std::string after;
};

TEST(IniDocumentWrite, ChangesOnlyWhatItWrites) {
    const std::string file =
        "; head comment\r\n"
        "\r\n"
        "[First]\r\n"
        "  a = 1  \r\n"
        "; note\r\n"
        "\r\n"
        "[Second]\r\n"
        "b=2\r\n"
        "\r\n"
        "; before third\r\n"
        "[Third]\r\n"
        "c=3";
    const std::vector<WriteCase> cases = {
        {"existing key keeps its spelling and spacing", file, L"first", L"A", L"11",
         "; head comment\r\n\r\n[First]\r\n  a = 11\r\n; note\r\n\r\n[Second]\r\nb=2\r\n\r\n"
         "; before third\r\n[Third]\r\nc=3"},
        {"new key after the section's last key", file, L"Second", L"new", L"n",
         "; head comment\r\n\r\n[First]\r\n  a = 1  \r\n; note\r\n\r\n[Second]\r\nb=2\r\nnew=n\r\n"
         "\r\n; before third\r\n[Third]\r\nc=3"},
        {"new key after the last line, which gets a break", file, L"Third", L"d", L"4",
         "; head comment\r\n\r\n[First]\r\n  a = 1  \r\n; note\r\n\r\n[Second]\r\nb=2\r\n\r\n"
         "; before third\r\n[Third]\r\nc=3\r\nd=4\r\n"},
        {"new section at the end, names and value trimmed", file, L"  Fourth  ", L"  k  ", L"  v  ",
         "; head comment\r\n\r\n[First]\r\n  a = 1  \r\n; note\r\n\r\n[Second]\r\nb=2\r\n\r\n"
         "; before third\r\n[Third]\r\nc=3\r\n[Fourth]\r\nk=v\r\n"},
        {"new file", "", L"Common", L"RunCount", L"1", "[Common]\r\nRunCount=1\r\n"},
        {"empty value", "[A]\r\nk=1\r\n", L"A", L"k", L"", "[A]\r\nk=\r\n"},
        {"value with quotes is written as given", "[A]\r\nk=1\r\n", L"A", L"k", L"\" x \"",
         "[A]\r\nk=\" x \"\r\n"},
        {"key without value gets one", "[A]\r\nk  \r\n", L"A", L"K", L"v", "[A]\r\nk=v\r\n"},
        {"new key right after a header without keys", "[A]\r\n; c\r\n[B]\r\n", L"A", L"k", L"v",
         "[A]\r\nk=v\r\n; c\r\n[B]\r\n"},
        {"the first duplicate key changes", "[A]\r\nk=1\r\nk=2\r\n", L"A", L"k", L"9",
         "[A]\r\nk=9\r\nk=2\r\n"},
        {"a key only in a later duplicate section goes to the first",
         "[A]\r\nk=1\r\n[B]\r\n[a]\r\nx=2\r\n", L"A", L"x", L"3",
         "[A]\r\nk=1\r\nx=3\r\n[B]\r\n[a]\r\nx=2\r\n"},
        {"\\n files get \\n lines", "[A]\nk=1\n", L"B", L"x", L"2", "[A]\nk=1\n[B]\nx=2\n"},
        {"a header without ] starts no section", "[Open\r\nk=v\r\n", L"Open", L"k", L"w",
         "[Open\r\nk=v\r\n[Open]\r\nk=w\r\n"},
        {"same value: nothing changes", "[A]\r\n k = 1 \r\n", L"A", L"k", L"1",
         "[A]\r\n k = 1 \r\n"},
        {"lines before the first header stay", "k=orphan\r\n", L"A", L"k", L"1",
         "k=orphan\r\n[A]\r\nk=1\r\n"},
        {"Chinese text", "", L"Common", L"U", L"游戏",
         "[Common]\r\nU=\xE6\xB8\xB8\xE6\x88\x8F\r\n"},
    };
    for (const WriteCase& c : cases) {
        IniDocument doc = IniDocument::Parse(c.before);
        EXPECT_TRUE(doc.WriteString(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(doc.Serialize(), c.after) << c.name;
        EXPECT_EQ(IniDocument::Parse(doc.Serialize()).ReadString(c.section, c.key, L"?", 260),
                  doc.ReadString(c.section, c.key, L"?", 260))
            << c.name;
    }
}

TEST(IniDocumentWrite, RefusesWhatCannotBeReadBack) {
    const std::string before = "[A]\r\nk=1\r\n";
    const std::vector<std::vector<std::wstring>> refused = {
        {L"", L"k", L"v"},
        {L"  ", L"k", L"v"},
        {L"A", L"", L"v"},
        {L"A", L"k=x", L"v"},
        {L"A", L";k", L"v"},
        {L"A", L"[k]", L"v"},
        {L"A", L"k", L"a\r\nb=c"},
        {L"A", L"k", L"a\nb"},
        {L"A\r\n[B", L"k", L"v"},
        {L"A", L"k\n", L"v\nx"},
        {L"A", L"k", std::wstring(L"a\0b", 3)},
    };
    for (const auto& args : refused) {
        IniDocument doc = IniDocument::Parse(before);
        EXPECT_FALSE(doc.WriteString(args[0], args[1], args[2])) << platform::WideToUtf8(args[1]);
        EXPECT_EQ(doc.Serialize(), before);
    }
}

TEST(IniDocumentParse, SerializesExactlyTheBytesItParsed) {
    const std::vector<std::string> files = {
        "",
        "\n",
        "\r\n\r\n",
        "[A]\r\nk=1",
        "[A]\nk=1\r\nmixed\n\r\r\n",
        Bytes("\x00\x01\x02[A\xFF\xFE\x80]\r\nk=v\x00z\r\n\xC0\xAF"),
        "\xEF\xBB\xBF[A]\r\nk=\xE6\xB8\xB8\r\n",
        Bytes("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x38\x6E\r\0\nodd"),
        kFixture,
    };
    for (const std::string& bytes : files) {
        EXPECT_EQ(IniDocument::Parse(bytes).Serialize(), bytes);
    }
}

TEST(IniDocumentEncoding, ReadsEachFormAndKeepsItOnWrite) {
    // UTF-8 with a mark: the mark stays.
    IniDocument marked = IniDocument::Parse("\xEF\xBB\xBF[A]\r\nk=\xE6\xB8\xB8\xE6\x88\x8F\r\n");
    EXPECT_EQ(marked.ReadString(L"A", L"k", L"", 260), L"游戏");
    ASSERT_TRUE(marked.WriteString(L"A", L"j", L"1"));
    EXPECT_EQ(marked.Serialize(), "\xEF\xBB\xBF[A]\r\nk=\xE6\xB8\xB8\xE6\x88\x8F\r\nj=1\r\n");

    // UTF-16LE with a mark, as Windows writes Unicode profiles: it stays UTF-16LE.
    const std::string utf16 =
        Bytes("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x38\x6E\x3D\xD8\x00\xDE\r\0\n\0");
    IniDocument wide = IniDocument::Parse(utf16);
    EXPECT_EQ(wide.ReadString(L"a", L"K", L"", 260), L"游\U0001F600");
    ASSERT_TRUE(wide.WriteString(L"A", L"j", L"游"));
    EXPECT_EQ(wide.Serialize(), utf16 + Bytes("j\0=\0\x38\x6E\r\0\n\0"));

    // Without a mark the text is UTF-8, and bytes that are not UTF-8 match nothing.
    EXPECT_EQ(IniDocument::Parse("[A]\r\nk=\xE6\xB8\xB8\r\n").ReadString(L"A", L"k", L"", 260),
              L"游");
    EXPECT_EQ(IniDocument::Parse("[A\xFF]\r\nk=1\r\n").ReadString(L"A", L"k", L"D", 260), L"D");
}

TEST(IniDocumentEncoding, JunkStaysByteForByteAroundAWrite) {
    const std::string junk = Bytes("\x00\x01\x02[A\xFF\xFE\x80]\r\nk=v\x00z\r\n\xC0\xAF tail");
    IniDocument doc = IniDocument::Parse(junk);
    EXPECT_EQ(doc.ReadString(L"A", L"k", L"D", 260), L"D");
    ASSERT_TRUE(doc.WriteString(L"A", L"k", L"1"));
    EXPECT_EQ(doc.Serialize(), junk + "\r\n[A]\r\nk=1\r\n");
}

}  // namespace
