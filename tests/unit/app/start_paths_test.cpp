/*
 * Follows each way the program can be started, from the parsing of the command line to the exit
 * code. Most tests set the command line and the files on disk, run AppMain to its end, and then
 * read what the headless platform recorded: windows, shell opens, desktop toggles and HTTP
 * requests. A normal start has nothing to end it and leaves with the idle exit code, while the
 * show-desktop, report and diagnostics starts end with 0. Reports are answered on a worker thread,
 * so those runs need an idle wait long enough for the answer to arrive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app_main.h"
#include "app/diagnostics_start.h"
#include "app/switches.h"
#include "app_fixture.h"
#include "common/client_version.h"
#include "common/diagnostics_log.h"
#include "platform/std_file_system.h"
#include "platform/text_encoding.h"
#include "platform/win_constants.h"

namespace {
using namespace platform;
using StartPathTest = AppTest;

// Windows the run created, whatever became of them.
std::vector<const headless::HeadlessWindow*> Created(headless::HeadlessPlatform& p) {
    // Destroyed windows are still listed and keep their record, which lets a test examine a window
    // after AppMain has returned.
    std::vector<const headless::HeadlessWindow*> out;
    for (Hwnd h : p.windows.AllWindows())
        out.push_back(p.windows.Find(h));
    return out;
}

// What the process entry reads from the command line before the platform exists: the
// switches' substring and precedence rules.
TEST(StartPathOf, FollowsTheSwitchesPrecedenceAndSubstringRules) {
    // The install switch wins over the uninstall switch, and both win over show-desktop, whatever
    // their order on the line. The match is by substring and by case, so a program path that
    // contains /setupsucc selects the install report as well.
    const struct {
        const wchar_t* commandLine;
        StartPath path;
    } cases[] = {
        {L"quentessal", StartPath::LoginScreen},
        {L"quentessal /autorun", StartPath::LoginScreen},
        {L"quentessal /ShowDeskTop", StartPath::ShowDesktop},
        {L"quentessal /SHOWDESKTOP", StartPath::LoginScreen},
        {L"quentessal /setupsucc /ShowDeskTop", StartPath::InstallReport},
        {L"quentessal /ShowDeskTop /uninstallsucc", StartPath::UninstallReport},
        {L"quentessal /uninstallsucc /setupsucc", StartPath::InstallReport},
        {L"/opt/setupsucc/quentessal", StartPath::InstallReport},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartPathOf(c.commandLine), c.path) << std::wstring(c.commandLine).c_str();
}

TEST_F(StartPathTest, DiagnosticsIsAWordOfTheCommandLine) {
    // Unlike the path switches, this one must be a whole word. Quotes are taken off first, so the
    // quoted form counts and a quoted program path with a space in it remains one word; longer
    // words and other capitals do not count.
    const struct {
        const wchar_t* commandLine;
        bool asked;
    } cases[] = {
        {L"quentessal --diagnostics", true},
        {L"\"/opt/Velmora 3/quentessal\" --diagnostics /autorun", true},
        {L"QuenTessal.exe \"--diagnostics\"", true},
        {L"quentessal --diagnostics-more", false},
        {L"quentessal x--diagnostics", false},
        {L"quentessal --DIAGNOSTICS", false},
        {L"quentessal", false},
    };
    for (const auto& c : cases) {
        platform.system.commandLine = c.commandLine;
        EXPECT_EQ(HasDiagnosticsSwitch(), c.asked) << std::wstring(c.commandLine).size();
    }
}

TEST_F(StartPathTest, DiagnosticsOpensTheLogFolderAndStartsNothingElse) {
    // The log folder lies under the local application data folder, which is pointed into the
    // test's own root so that the run writes there.
    platform.system.localAppDataFolder = platform::WidePath(root / "local");
    platform.system.commandLine = L"quentessal --diagnostics";
    EXPECT_EQ(AppMain(oneInstance), 0);
    const std::filesystem::path folder =
        root / "local" / u8"KestoMarwen游戏" / "vlmr" / "Diagnostics";
    // The assertion stops the test when nothing was opened, before the first element is read.
    ASSERT_EQ(platform.system.shellOpens.size(), 1u);
    EXPECT_EQ(platform.system.shellOpens[0].verb, L"open");
    EXPECT_EQ(platform.system.shellOpens[0].file, diagnostics::LogFolder());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no log lines of its own";
    EXPECT_TRUE(Created(platform).empty()) << "no window";
    EXPECT_FALSE(std::filesystem::exists(platform::NativePath(SettingsFile())))
        << "no settings read or written: no run counted";
    EXPECT_EQ(platform.http.Requests().size(), 0u) << "no report";
}

TEST_F(StartPathTest, EachStartWritesItsPathVersionPlatformAndEndToTheLog) {
    platform.system.localAppDataFolder = platform::WidePath(root / "local");
    platform.system.commandLine = L"quentessal /ShowDeskTop";
    EXPECT_EQ(AppMain(oneInstance), 0);
    // The log is read after AppMain has returned, so the line about the end is already in it.
    std::ifstream in(root / "local" / u8"KestoMarwen游戏" / "vlmr" / "Diagnostics" /
                     "quentessal.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The expected text begins with a space and is searched for within the log, so whatever stands
    // before it on the line is not compared.
    const std::string start = " start client " + platform::WideToUtf8(kClientVersionText) + " on " +
                              diagnostics::PlatformName() + ", start path show-desktop\n";
    EXPECT_NE(log.find(start), std::string::npos) << log;
    EXPECT_NE(log.find(" end exit code 0\n"), std::string::npos) << log;
}

TEST_F(StartPathTest, ShowDesktopTogglesOnceShowsNothingAndExitsZero) {
    platform.system.commandLine = L"quentessal /ShowDeskTop";
    EXPECT_EQ(AppMain(oneInstance), 0);
    EXPECT_EQ(platform.system.desktopToggles, 1);
    // The toggle needs no visible window, but a login window is still created, as a tool window,
    // to receive UM_EXIT_APP and so end the loop.
    const auto windows = Created(platform);
    ASSERT_EQ(windows.size(), 1u);
    const headless::HeadlessWindow& login = *windows[0];
    EXPECT_FALSE(login.alive) << "the login window is destroyed by UM_EXIT_APP";
    EXPECT_EQ(login.title, L"Velmora");
    EXPECT_EQ(login.className, L"QuenTessal");
    EXPECT_NE(login.exStyle & wsx::ToolWindow, 0u);
    EXPECT_EQ(login.exStyle & wsx::AppWindow, 0u);
    // A result of zero means that no bit of either style is set.
    EXPECT_EQ(login.style & (ws::Popup | ws::Caption), 0u);
    EXPECT_NE(login.style & ws::SysMenu, 0u);
    EXPECT_EQ(login.paints, 0) << "never shown";
}

TEST_F(StartPathTest, NormalStartShowsBothFormsOffScreen) {
    EXPECT_EQ(AppMain(oneInstance), headless::HeadlessWindowSystem::kIdleExitCode)
        << "nothing ends a normal run without a page";
    // Both windows have their full size of 1200 by 800 but stand at -2000, -2000: they count as
    // visible while they wait off screen for the login page.
    const auto windows = Created(platform);
    ASSERT_EQ(windows.size(), 2u);
    for (const headless::HeadlessWindow* w : windows) {
        EXPECT_EQ(w->bounds.left, -2000);
        EXPECT_EQ(w->bounds.top, -2000);
        EXPECT_EQ(w->bounds.Width(), 1200);
        EXPECT_EQ(w->bounds.Height(), 800);
        EXPECT_TRUE(w->visible);
        EXPECT_EQ(w->exStyle & wsx::TopMost, 0u);
    }
    EXPECT_TRUE(platform.system.shellOpens.empty()) << "no animation program to start";
}

TEST_F(StartPathTest, TopMostSettingPlacesBothFormsTopMost) {
    WriteSettings("[Common]\r\nTopMost=1\r\n");
    // The setting is read during the start, so the file must exist before this call. The exit code
    // is of no interest here.
    AppMain(oneInstance);
    for (const headless::HeadlessWindow* w : Created(platform)) {
        EXPECT_NE(w->exStyle & wsx::TopMost, 0u);
    }
}

TEST_F(StartPathTest, NormalStartRunsTheAnimationProgramWhenPresent) {
    const std::filesystem::path folder = root / "appdata" / u8"KestoMarwen游戏" / "vlmr";
    std::filesystem::create_directories(folder);
    // The file's presence is what matters, not its content. The temporary stream closes at the end
    // of this statement, so the file is complete before the start looks for it.
    std::ofstream(folder / "ziveDarizur.exe") << "x";
    AppMain(oneInstance);
    ASSERT_EQ(platform.system.shellOpens.size(), 1u);
    EXPECT_EQ(platform.system.shellOpens[0].file, platform::WidePath(folder / "ziveDarizur.exe"));
    EXPECT_EQ(platform.system.shellOpens[0].showCommand, sw::ShowNormal);
}

}  // namespace

namespace {

TEST_F(StartPathTest, ReportPathsEndOnceTheirReportHasFinished) {
    // An install report leaves the stored count at 5, whereas an uninstall report is counted like
    // a normal run and makes it 6.
    const struct {
        const wchar_t* commandLine;
        const wchar_t* reportType;
        const char* runCount;
    } cases[] = {
        {L"quentessal /setupsucc", L"&at=2", "RunCount=5"},
        {L"quentessal /uninstallsucc", L"&at=6", "RunCount=6"},
    };
    // The report's completion comes from a worker; it ends the wait as soon as it arrives.
    platform.windows.idleWaitMs = 120000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        WriteSettings("[Common]\r\nRunCount=5\r\n");
        platform.system.commandLine = c.commandLine;
        // Requests add up over the cases, so each run is expected to add exactly one to the number
        // seen before it.
        const std::size_t before = platform.http.Requests().size();
        EXPECT_EQ(AppMain(oneInstance), 0);
        const auto requests = platform.http.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        const std::wstring& path = requests.back().path;
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test for a prefix.
        EXPECT_EQ(path.rfind(L"/ps.gif?id=2&gid=1091&e1=wd&e2=Zazodovir&e3=vlmr&", 0), 0u) << path;
        EXPECT_NE(path.find(c.reportType), std::wstring::npos) << path;
        EXPECT_NE(ReadSettings().find(c.runCount), std::string::npos);
        // The list includes the windows of the earlier case too; none of them may be visible.
        for (platform::Hwnd h : platform.windows.AllWindows()) {
            EXPECT_FALSE(platform.windows.IsVisible(h));
        }
    }
}

}  // namespace

namespace {

// A settings file that cannot be read (here a folder under its name) reads as absent on
// every start path, and nothing replaces it.
TEST_F(StartPathTest, ASettingsFolderInsteadOfTheFileStartsWithTheDefaults) {
    const std::filesystem::path settings = platform::NativePath(SettingsFile());
    // The inner folder serves as a marker: it would be gone if a start had replaced the settings
    // folder with a file or cleared it out.
    std::filesystem::create_directories(settings / "keep");
    // The report's completion comes from a worker: the report path waits for it (it ends
    // the loop as soon as it arrives); the normal start has nothing to wait for.
    const struct {
        // With no readable settings the normal start still reaches its loop, and the install
        // report is still sent.
        const wchar_t* commandLine;
        int exitCode;
        int idleWaitMs;
    } cases[] = {
        {L"quentessal", headless::HeadlessWindowSystem::kIdleExitCode, 0},
        {L"quentessal /setupsucc", 0, 120000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        platform.system.commandLine = c.commandLine;
        platform.windows.idleWaitMs = c.idleWaitMs;
        const std::size_t before = platform.http.Requests().size();
        EXPECT_EQ(AppMain(oneInstance), c.exitCode);
        EXPECT_TRUE(std::filesystem::is_directory(settings / "keep"));
        EXPECT_TRUE(std::filesystem::is_empty(settings / "keep"));
        // Exit code 0 marks the report case; the normal start returns the idle exit code and its
        // requests are not examined.
        if (c.exitCode == 0) {
            const auto requests = platform.http.Requests();
            ASSERT_EQ(requests.size(), before + 1);
            EXPECT_NE(requests.back().path.find(L"&at=2"), std::wstring::npos);
        }
    }
}

}  // namespace
