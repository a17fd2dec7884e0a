// The settings file as the real private-profile functions write it, read back by the core's
// own INI reader (the one Linux uses): the same values, CRLF line breaks, the ANSI code page.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/data_folder.h"
#include "common/process_caches.h"
#include "common/settings.h"
#include "platform/ini_document.h"
#include "platform/text_encoding.h"
#include "platform/win32/win32_profile_store.h"
#include "unit/common/profile_int_cases.h"
#include "unit/net/net_test_support.h"
#include "win32/win32_test_platform.h"

namespace {

std::string ToCodePage(UINT codePage, const std::wstring& text, bool* lossy = nullptr) {
    BOOL usedDefault = FALSE;
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL* used = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int bytes = WideCharToMultiByte(codePage, flags, text.c_str(),
                                          static_cast<int>(text.size()), nullptr, 0, nullptr, used);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, flags, text.c_str(), static_cast<int>(text.size()), out.data(),
                        bytes, nullptr, used);
    if (lossy != nullptr)
        *lossy = usedDefault != FALSE;
    return out;
}

std::wstring FromCodePage(UINT codePage, const std::string& bytes) {
    const int units =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                        units);
    return out;
}

// A non-ASCII value that the ANSI code page of this prefix can hold.
std::wstring NonAsciiValue() {
    for (const wchar_t* candidate :
         {L"http://localhost/游戏?名=维尔莫拉", L"http://localhost/café?ü=ß"}) {
        bool lossy = true;
        ToCodePage(CP_ACP, candidate, &lossy);
        if (!lossy)
            return candidate;
    }
    return std::wstring();
}

struct Entry {
    std::wstring section, key, value;
};

TEST(Win32ProfileStore, TheLinuxReaderReadsWhatWindowsWrote) {
    const std::wstring nonAscii = NonAsciiValue();
    ASSERT_FALSE(nonAscii.empty()) << "no candidate fits the ANSI code page " << GetACP();
    const std::vector<Entry> entries = {
        {L"Common", L"RunCount", L"1"},
        {L"Install", L"InstallTime", L"2025-12-17 19:33:20"},
        {L"Install", L"GUID", L"0F8FAD5BD9CB469FA16570867728950E"},
        {L"Error", L"ErrorUrl", nonAscii},
        {L"Common", L"RunCount", L"2"},  // changes the line in place
        {L"Common", L"ActiveCount", L"1"},
    };
    nettest::TempFolder folder;
    const std::wstring file = folder.File(L"Tessal.ini");
    win32backend::Win32ProfileStore store;
    platform::IniDocument coreWriter = platform::IniDocument::Parse("");
    for (const Entry& e : entries) {
        ASSERT_TRUE(store.WriteString(file, e.section, e.key, e.value));
        ASSERT_TRUE(coreWriter.WriteString(e.section, e.key, e.value));
    }

    const std::string bytes = nettest::ReadAll(file);
    // CRLF only, and the layout the core's writer makes (in UTF-8) for the same writes.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare line feed at " << i;
        }
    }
    EXPECT_EQ(bytes, ToCodePage(CP_ACP, platform::Utf8ToWide(coreWriter.Serialize())));
    // The non-ASCII value is in the ANSI code page, not in UTF-8.
    EXPECT_NE(bytes.find(ToCodePage(CP_ACP, nonAscii)), std::string::npos);
    EXPECT_EQ(bytes.find(ToCodePage(CP_UTF8, nonAscii)), std::string::npos);

    // The core's reader, given the text in the code page of Linux, reads the same values.
    const platform::IniDocument read =
        platform::IniDocument::Parse(platform::WideToUtf8(FromCodePage(CP_ACP, bytes)));
    EXPECT_EQ(read.ReadInt(L"Common", L"RunCount", 0), 2);
    EXPECT_EQ(read.ReadInt(L"Common", L"ActiveCount", 0), 1);
    EXPECT_EQ(read.ReadString(L"Install", L"InstallTime", L"", 260), L"2025-12-17 19:33:20");
    EXPECT_EQ(read.ReadString(L"Install", L"GUID", L"", 260), L"0F8FAD5BD9CB469FA16570867728950E");
    EXPECT_EQ(read.ReadString(L"Error", L"ErrorUrl", L"", 260), nonAscii);
    // And Windows reads its own file the same way.
    EXPECT_EQ(store.ReadString(file, L"Error", L"ErrorUrl", L"", 260), nonAscii);
    EXPECT_EQ(store.ReadInt(file, L"Common", L"RunCount", 0), 2);
}

// The integer rules the core's reader follows, row by row, against the real function.
TEST(Win32ProfileStore, GetPrivateProfileIntReadsEveryIntegerRowAsTheCoreDoes) {
    nettest::TempFolder folder;
    const std::wstring file = folder.File(L"ints.ini");
    for (const profile_int::Case& c : profile_int::kCases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(absent)");
        std::string text = "[I]\r\n";
        if (c.value != nullptr)
            text += std::string("k=") + c.value + "\r\n";
        nettest::WriteAll(file, text);
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"I", L"k", 77, file.c_str())),
                  c.expected);
        EXPECT_EQ(platform::IniDocument::Parse(text).ReadInt(L"I", L"k", 77), c.expected);
    }
}

TEST(Win32ProfileStore, TheCoresSettingsCallsReachTheRealFunctions) {
    wintest::Win32TestPlatform os;
    nettest::TempFolder folder;
    const std::wstring file = folder.File(L"LastUpgrade.ini");
    common::WriteIniString(L"version", L"lastUpgradeVer", L"3.0.0.1", file);
    EXPECT_EQ(common::ReadIniString(L"version", L"lastUpgradeVer", L"", file), L"3.0.0.1");
    EXPECT_EQ(common::ReadIniString(L"version", L"missing", L"dflt", file), L"dflt");
    EXPECT_EQ(common::ReadIniInt(L"version", L"missing", 7, file), 7);
    // A value longer than the 260-unit buffer comes back cut to 259 units.
    const std::wstring longValue(300, L'v');
    common::WriteIniString(L"version", L"long", longValue, file);
    EXPECT_EQ(common::ReadIniString(L"version", L"long", L"", file), longValue.substr(0, 259));
    // A file that does not exist reads as its defaults.
    EXPECT_EQ(
        common::ReadIniString(L"version", L"lastUpgradeVer", L"none", folder.File(L"absent.ini")),
        L"none");
}

}  // namespace
