/*
 * Checks what a module makes of the settings file, the command line and the headless clock,
 * through the URLs it builds and the text it writes back. Each test sets up the settings and the
 * command line first and then constructs a CGlobalModule, because construction already reads the
 * settings. Where a value is both sent and kept, the test looks at the start URL's query and at
 * the raw file, since the two can differ: a run that is not counted sends 0 and leaves the stored
 * number alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/global_module.h"
#include "app_fixture.h"
#include "common/host_urls.h"
#include "platform/win_constants.h"

namespace {

// The headless clock's instant, rendered as local time by the headless platform (UTC).
constexpr const wchar_t* kNowCurTime = L"20251217193320";

using GlobalModuleTest = AppTest;

TEST_F(GlobalModuleTest, FirstRunWithoutSettingsStampsInstallTimeAndCountsTheRun) {
    CGlobalModule module;
    EXPECT_EQ(module.GetRefer(), L"Zazodovir");
    EXPECT_EQ(module.GetUid(), L"vlmr");
    EXPECT_EQ(module.m_topMost, 0);
    EXPECT_EQ(module.VersionCheckUrl(), DefaultVersionCheckUrl());
    EXPECT_EQ(module.VersionDownloadUrl(), DefaultVersionDownloadUrl());
    // The clock stands at 2025-12-17 19:33:20, so the stamped install time gives
    // installtime=20251217 and the absent count becomes 1. The trailing regtimes=1 belongs to this
    // first run; the URL for the stored settings in the next test ends without it.
    EXPECT_EQ(module.GetStartUrl(),
              DefaultStartPageUrl() +
                  L"?referer=Zazodovir&frm=vlmr&version=3000&installtime=20251217&runcount=1"
                  L"&curtime=" +
                  kNowCurTime + L"&showlogintype=3&regtimes=1");
    const std::string ini = ReadSettings();
    EXPECT_NE(ini.find("RunCount=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("InstallTime=2025-12-17 19:33:20"), std::string::npos) << ini;
}

TEST_F(GlobalModuleTest, SettingsShapeTheStartQuery) {
    WriteSettings(
        "[Common]\r\nRefer=abc\r\nRunCount=41\r\n[Install]\r\nInstallTime=2024-03-05 10:11:12\r\n");
    CGlobalModule module;
    // The whole URL is compared, so the order of the parameters counts too. The stored 41 is sent
    // as 42, this run included, and the same 42 is saved.
    EXPECT_EQ(module.GetStartUrl(),
              DefaultStartPageUrl() +
                  L"?referer=abc&frm=vlmr&version=3000&installtime=20240305&runcount=42&curtime=" +
                  kNowCurTime + L"&showlogintype=3");
    EXPECT_NE(ReadSettings().find("RunCount=42"), std::string::npos);
    EXPECT_EQ(ReadSettings().find(std::string("InstallTime=") + "2025"), std::string::npos)
        << "an existing install time is kept";
}

TEST_F(GlobalModuleTest, InstallDateIsTheFirstTenCharactersWithoutDashes) {
    const struct {
        const char* stored;
        const wchar_t* date;
    } cases[] = {
        {"2024-03-05 10:11:12", L"20240305"},
        {"2024-3-5", L"202435"},            // shorter than 10: used whole
        {"20240305101112", L"2024030510"},  // no dashes: the first 10 characters
    };
    for (const auto& c : cases) {
        // The file must be rewritten before each module is made, as the module takes the install
        // time from it. For the first case the ten characters 2024-03-05 become 20240305.
        WriteSettings(std::string("[Install]\r\nInstallTime=") + c.stored + "\r\n");
        CGlobalModule module;
        const std::wstring url = module.GetStartUrl();
        EXPECT_NE(url.find(std::wstring(L"&installtime=") + c.date + L"&runcount="),
                  std::wstring::npos)
            << c.stored;
    }
}

TEST_F(GlobalModuleTest, SetupAndShowDesktopRunsAreNotCounted) {
    // The switches are matched with their case, and the last line also carries setupsucc in the
    // program's own path.
    for (const wchar_t* line : {L"quentessal /setupsucc", L"quentessal /ShowDeskTop",
                                L"/opt/setupsucc/quentessal /setupsucc /ShowDeskTop"}) {
        WriteSettings("[Common]\r\nRunCount=5\r\n");
        platform.system.commandLine = line;
        CGlobalModule module;
        EXPECT_NE(module.GetStartUrl().find(L"&runcount=0&"), std::wstring::npos) << line;
        EXPECT_EQ(module.GetStartUrl().find(L"regtimes"), std::wstring::npos) << line;
        EXPECT_NE(ReadSettings().find("RunCount=5"), std::string::npos) << line;
    }
}

TEST_F(GlobalModuleTest, UninstallAndCapitalisedSwitchesAreCounted) {
    // The second switch differs from the show-desktop one by case alone, so it counts as a normal
    // run and 5 becomes 6.
    for (const wchar_t* line : {L"quentessal /uninstallsucc", L"quentessal /SHOWDESKTOP"}) {
        WriteSettings("[Common]\r\nRunCount=5\r\n");
        platform.system.commandLine = line;
        CGlobalModule module;
        EXPECT_EQ(module.GetRunCount(), 6) << line;
        EXPECT_NE(ReadSettings().find("RunCount=6"), std::string::npos) << line;
    }
}

TEST_F(GlobalModuleTest, TheRunCountStopsAtItsLargestValue) {
    // 2147483646 still goes up by one, while 2147483647, the largest 32-bit signed value, stays as
    // it is instead of overflowing to a negative count.
    const struct {
        const char* stored;
        const char* written;
        const wchar_t* sent;
    } cases[] = {
        {"2147483646", "RunCount=2147483647", L"&runcount=2147483647&"},
        {"2147483647", "RunCount=2147483647", L"&runcount=2147483647&"},
    };
    for (const auto& c : cases) {
        WriteSettings(std::string("[Common]\r\nRunCount=") + c.stored + "\r\n");
        CGlobalModule module;
        EXPECT_NE(module.GetStartUrl().find(c.sent), std::wstring::npos) << c.stored;
        // The line end is part of the search, so a longer number that merely begins with the
        // expected digits does not match.
        EXPECT_NE(ReadSettings().find(std::string(c.written) + "\r\n"), std::string::npos)
            << c.stored;
    }
}

TEST_F(GlobalModuleTest, TopMostComesFromTheSettings) {
    WriteSettings("[Common]\r\nTopMost=1\r\n");
    CGlobalModule module;
    EXPECT_EQ(module.m_topMost, 1);
}

TEST_F(GlobalModuleTest, PayUrlCarriesServerThenUser) {
    CGlobalModule module;
    module.SetServerId(L"s7");
    module.SetUserId(L"u9");
    EXPECT_EQ(module.BuildPayUrl(),
              HostUrl(build_config::kWebHost,
                      L"/action/redirect_pay.php?gid=1091&sid=s7&uid=u9&role_id="));
}

TEST_F(GlobalModuleTest, ActiveReportIsRememberedInTheSettings) {
    CGlobalModule module;
    EXPECT_FALSE(module.IsActiveReported());
    module.SetActiveReported();
    EXPECT_TRUE(module.IsActiveReported());
    EXPECT_NE(ReadSettings().find("ActiveCount=1"), std::string::npos);
}

TEST_F(GlobalModuleTest, FilterIgnoresMessagesWhenAnotherProcessIsInFront) {
    CGlobalModule module;
    platform.windows.SetForeignForeground();
    platform::Message msg{nullptr, platform::wm::KeyDown, platform::vk::Tab, 0};
    EXPECT_EQ(module.PreTranslateMessage(&msg), 0);
}

}  // namespace
