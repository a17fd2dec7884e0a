/*
 * Checks how a start decides between running and handing over to a client that already runs, and
 * what the running client does when it is knocked on. The first test drives AppMain with a guard
 * whose answers are preset, and reads the exit code, the guard's counters and the windows made.
 * The later ones keep the windows alive and post UM_BRING_FORWARD to them, then look at
 * visibility, stacking order and the foreground window. A posted message has no effect until the
 * queue is pumped, so each check follows a pump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/app_main.h"
#include "app/global_module.h"
#include "app/one_instance.h"
#include "app_fixture.h"
#include "common/data_folder.h"
#include "common/process_caches.h"
#include "forms/app_messages.h"
#include "platform/win_constants.h"

namespace {
using namespace platform;
using headless::HeadlessWindowSystem;
using OneInstanceTest = AppTest;

TEST_F(OneInstanceTest, EachStartPathSettlesTheClaimItsOwnWay) {
    constexpr int kRuns = HeadlessWindowSystem::kIdleExitCode;  // a normal run idles out
    // A held claim leads to a knock unless the start is an autorun. Answered ends with 0, NoAnswer
    // with 1, and Gone claims a second time and then runs, hence two claims and one knock. Two
    // windows mean the login window and its backdrop; the paths with one window make no claim.
    const struct {
        const wchar_t* commandLine;
        bool heldElsewhere;
        KnockAnswer answer;
        int exitCode;
        int claims;
        int knocks;
        std::size_t windows;
    } cases[] = {
        {L"quentessal", false, KnockAnswer::Answered, kRuns, 1, 0, 2},
        {L"quentessal", true, KnockAnswer::Answered, 0, 1, 1, 0},
        {L"quentessal", true, KnockAnswer::NoAnswer, 1, 1, 1, 0},
        // The running client ended while it was knocked on: this start takes over.
        {L"quentessal", true, KnockAnswer::Gone, kRuns, 2, 1, 2},
        // Started with the session: it ends quietly, nobody asked for the window.
        {L"quentessal /autorun", true, KnockAnswer::Answered, 0, 1, 0, 0},
        {L"quentessal /autorun", false, KnockAnswer::Answered, kRuns, 1, 0, 2},
        // The show-desktop and report paths run beside the client and never ask it.
        {L"quentessal /ShowDeskTop", true, KnockAnswer::NoAnswer, 0, 0, 0, 1},
        {L"quentessal /setupsucc", true, KnockAnswer::NoAnswer, 0, 0, 0, 1},
        {L"quentessal /uninstallsucc", true, KnockAnswer::NoAnswer, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Each case needs an empty data folder: a settings file left by an earlier case would fail
        // the check that a start that hands over creates none. The process caches are dropped with
        // it, so nothing remembered from the last run is used.
        std::filesystem::remove_all(root / "appdata");
        common::ForgetProcessCaches();
        platform.system.commandLine = c.commandLine;
        // The report paths end when a worker has answered their request.
        const bool reports = std::wstring(c.commandLine).find(L"succ") != std::wstring::npos;
        platform.windows.idleWaitMs = reports ? 5000 : 0;
        headless::HeadlessSingleInstance guard(platform.windows);
        guard.heldElsewhere = c.heldElsewhere;
        guard.knockAnswer = c.answer;
        // The list of windows keeps those of earlier cases, destroyed ones included, so the
        // windows of this run are counted as a difference.
        const std::size_t windowsBefore = platform.windows.AllWindows().size();

        EXPECT_EQ(AppMain(guard), c.exitCode);
        EXPECT_EQ(guard.claims, c.claims);
        if (c.claims > 0) {
            EXPECT_EQ(guard.claimedFolder, common::GetDataFolder())
                << "one run per data folder, whatever the environment";
        }
        EXPECT_EQ(guard.knocks, c.knocks);
        EXPECT_EQ(platform.windows.AllWindows().size() - windowsBefore, c.windows);
        if (c.knocks > 0) {
            EXPECT_EQ(guard.knockedClass, L"QuenTessal");
            EXPECT_EQ(guard.knockedMessage, UM_BRING_FORWARD);
        }
        if (c.windows == 0) {
            EXPECT_FALSE(std::filesystem::exists(platform::NativePath(SettingsFile())))
                << "a start that hands over neither reads nor counts the settings";
        }
        // A run that got as far as its loop has told the guard which window and message a later
        // knock should use. The login window is the last one made, after its backdrop.
        if (c.exitCode == kRuns) {
            EXPECT_EQ(guard.knockMessage, UM_BRING_FORWARD);
            EXPECT_NE(guard.knockWindow, nullptr);
            EXPECT_EQ(guard.knockWindow, platform.windows.AllWindows().back())
                << "knocks reach the login window";
        }
    }
}

// A normal run kept alive after its loop has idled, so a later start can knock on it.
class RunningClientTest : public AppTest {
  protected:
    // Takes the steps of a normal start with a module that the fixture owns, so the module and
    // both windows are still there when RunApp returns. The class name has to be set before the
    // class is registered.
    RunningClientTest() {
        module.m_title = L"Velmora";
        module.m_windowClass = L"QuenTessal";
        RegisterAppWindowClass();
        RunApp(oneInstance);
        back = module.m_formBack.GetHwnd();
        login = module.m_formLogin.GetHwnd();
    }
    // A later start knocks; answers whether the login window took the message.
    bool Knock() {
        // Only messages after this mark count, so a UM_BRING_FORWARD the window received earlier
        // cannot pass for the new knock.
        const std::size_t before = platform.windows.Find(login)->received.size();
        EXPECT_TRUE(oneInstance.KnockFromLaterStart());
        platform.windows.PumpPending();
        const auto& received = platform.windows.Find(login)->received;
        return std::find(received.begin() + static_cast<std::ptrdiff_t>(before), received.end(),
                         UM_BRING_FORWARD) != received.end();
    }

    CGlobalModule module;
    Hwnd back = nullptr;
    Hwnd login = nullptr;
};

TEST_F(RunningClientTest, AKnockRestoresTheMinimisedPairAndMakesTheLoginWindowForeground) {
    platform.windows.ShowWin(back, sw::Minimize);  // as the login form's minimise button
    platform.windows.SetForeignForeground();
    ASSERT_TRUE(Knock());
    EXPECT_FALSE(platform.windows.IsMinimized(back));
    EXPECT_TRUE(platform.windows.IsVisible(back));
    EXPECT_TRUE(platform.windows.IsVisible(login));
    EXPECT_EQ(platform.windows.GetForeground(), login);
    // The order runs from front to back: the login window must be on top with its backdrop
    // directly behind it.
    const std::vector<Hwnd> order = platform.windows.ZOrder();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], login);
    EXPECT_EQ(order[1], back);
    EXPECT_EQ(platform.windows.GetWindowBounds(login).left, -2000)
        << "a pair still waiting for its page stays where it is";
}

TEST_F(RunningClientTest, AKnockShowsNothingWhileThePairIsHidden) {
    // The upgrade hides both windows before it starts the installer.
    platform.windows.ShowWin(login, sw::Hide);
    // Hidden is not the same as minimised: the knock is delivered, as the assertion on Knock
    // shows, but it must not bring back windows that were hidden on purpose.
    platform.windows.ShowWin(back, sw::Hide);
    platform.windows.SetForeignForeground();
    ASSERT_TRUE(Knock());
    EXPECT_FALSE(platform.windows.IsVisible(back));
    EXPECT_FALSE(platform.windows.IsVisible(login));
    EXPECT_NE(platform.windows.GetForeground(), login);
}

TEST_F(RunningClientTest, EveryWindowOfTheClassTakesTheKnock) {
    // Windows posts the knock to each window of the class the later start finds.
    platform.windows.ShowWin(back, sw::Minimize);
    // The message goes to the backdrop here, yet the login window is the one that ends up in the
    // foreground.
    platform.windows.PostToWindow(back, UM_BRING_FORWARD, 0, 0);
    platform.windows.PumpPending();
    EXPECT_FALSE(platform.windows.IsMinimized(back));
    EXPECT_EQ(platform.windows.GetForeground(), login);
}

TEST_F(OneInstanceTest, AReportProcessIgnoresAKnock) {
    CGlobalModule module;
    module.m_windowClass = L"QuenTessal";
    RegisterAppWindowClass();
    // The report paths have this single tool window and no backdrop.
    CreateLoginToolWindow(module.m_formLogin);
    const Hwnd tool = module.m_formLogin.GetHwnd();
    platform.windows.PostToWindow(tool, UM_BRING_FORWARD, 0, 0);
    platform.windows.PumpPending();
    const auto& received = platform.windows.Find(tool)->received;
    // Delivery is asserted first; otherwise a lost message would also leave the window hidden and
    // the test would prove nothing.
    ASSERT_NE(std::find(received.begin(), received.end(), UM_BRING_FORWARD), received.end());
    EXPECT_FALSE(platform.windows.IsVisible(tool)) << "its hidden window stays hidden";
}

}  // namespace
