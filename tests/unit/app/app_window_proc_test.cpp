// The window procedure's form switching: the game, QQ-login and scan forms open on their
// messages, at most one of each, and the login comes back when the game window goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/app_main.h"
#include "app/app_window_proc.h"
#include "forms/app_messages.h"
#include "forms_fixture.h"
#include "platform/win_constants.h"

namespace {

using namespace platform;
using WindowProcTest = FormsTest;

// Tells only whether the number occurs in the log; order and repeats are ignored. Serves both the
// received and the defaulted lists.
bool Got(const std::vector<std::uint32_t>& messages, std::uint32_t message) {
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

TEST_F(WindowProcTest, TwoScanRequestsLeaveOneScanWindow) {
    Start();
    CFormScan& first = OpenScan(Point{600, 10});
    const Hwnd firstWindow = first.GetHwnd();
    // AllWindows keeps destroyed windows and lists them in creation order, so this count is also
    // the index of the next window made. With 5 before, the two requests below give indices 5 and
    // 6.
    const std::size_t windowsBefore = platform.windows.AllWindows().size();
    CFormGame& game = *module->m_formGame;
    // Both requests in one go: the second comes while the first pop-up is current.
    platform.windows.PostToWindow(game.GetHwnd(), UM_OPEN_SCAN, 0, 0);
    platform.windows.PostToWindow(game.GetHwnd(), UM_OPEN_SCAN, 0, 0);
    Pump();
    EXPECT_TRUE(Got(Window(firstWindow).received, UM_CLOSE_SCAN));
    EXPECT_FALSE(Window(firstWindow).alive);
    const std::vector<Hwnd> all = platform.windows.AllWindows();
    // Stops the test here if a window is lacking, because the lines below index the list.
    ASSERT_EQ(all.size(), windowsBefore + 2);
    // Each pop-up was closed before the next one was made.
    EXPECT_FALSE(Window(all[windowsBefore]).alive);
    EXPECT_TRUE(Got(Window(all[windowsBefore]).received, UM_CLOSE_SCAN));
    EXPECT_TRUE(Window(all[windowsBefore + 1]).alive);
    EXPECT_EQ(module->m_formScan->GetHwnd(), all[windowsBefore + 1]);
    int scanWindows = 0;
    // Counts live windows 278 wide, so a scan window left open that m_formScan no longer points to
    // would still be found.
    for (const Hwnd h : platform.windows.LiveWindows())
        scanWindows += Window(h).bounds.Width() == 278 ? 1 : 0;
    EXPECT_EQ(scanWindows, 1);
    // The game window still handled its own messages (the requests are routed on).
    EXPECT_TRUE(Got(Window(game).defaulted, UM_OPEN_SCAN));
}

TEST_F(WindowProcTest, TheGameWindowsDestroyNeverReachesTheGameForm) {
    Start();
    CFormGame& game = EnterGame();
    const Hwnd window = game.GetHwnd();
    game.Close();
    // The window system's record outlives the window, so its message logs can be read after the
    // close.
    const headless::HeadlessWindow& record = Window(window);
    EXPECT_TRUE(Got(record.received, wm::Destroy)) << "the window procedure saw it";
    EXPECT_FALSE(Got(record.defaulted, wm::Destroy)) << "the form would pass it on to here";
    EXPECT_EQ(module->m_formGame, nullptr);
    // Nothing has run the message loop since the close, so the retired form is still there to be
    // counted.
    EXPECT_EQ(module->RetiredFormCount(), 1u) << "kept until the loop frees it";
}

TEST_F(WindowProcTest, ReturningFromTheGameShowsBothWindowsFocusesTheLoginAndReloads) {
    Start();
    headless::HeadlessWebPage& before = LoginPage();
    const Rect placed = before.bounds;
    CFormGame& game = EnterGame();
    ASSERT_FALSE(Window(Login()).visible);
    ASSERT_FALSE(Window(module->m_formBack).visible);
    // While the game runs the hidden login keeps no page (nor WebKit a process for it).
    EXPECT_TRUE(before.Closed());
    EXPECT_EQ(platform.web.PageIn(Login().GetHwnd()), nullptr);
    game.Close();
    EXPECT_TRUE(Window(Login()).visible);
    EXPECT_TRUE(Window(module->m_formBack).visible);
    EXPECT_EQ(platform.windows.GetForeground(), Login().GetHwnd());
    // The start page loads again, in a new view at the old one's place, and it is the
    // login form that hears from it.
    headless::HeadlessWebPage& after = LoginPage();
    ASSERT_NE(&after, &before);
    ASSERT_FALSE(after.navigations.empty());
    EXPECT_EQ(after.navigations.back().url, module->GetStartUrl());
    EXPECT_EQ(after.bounds, placed);
    EXPECT_TRUE(after.visible);
    EXPECT_TRUE(after.LoadPending(L"登录"));
    EXPECT_EQ(after.DocumentUrl(), module->GetStartUrl());
    EXPECT_TRUE(Login().ReturnedFromGame());
    // The login stays above its backdrop.
    const std::vector<Hwnd> z = platform.windows.ZOrder();
    const auto at = [&](Hwnd h) { return std::find(z.begin(), z.end(), h) - z.begin(); };
    EXPECT_LT(at(Login().GetHwnd()), at(module->m_formBack.GetHwnd()));

    // And the game can be entered again.
    CFormGame& again = EnterGame();
    EXPECT_NE(&again, &game);
    EXPECT_TRUE(Window(again).visible);
    EXPECT_FALSE(Window(Login()).visible);
}

TEST_F(WindowProcTest, TheScanPopupGoesWithTheGameWindowHoweverItEnds) {
    Start();
    CFormScan& scan = OpenScan(Point{600, 10});
    const Hwnd scanWindow = scan.GetHwnd();
    ASSERT_TRUE(Window(scanWindow).alive);
    // The page's return link closes the game window without a question.
    PageOf(*module->m_formGame)
        .PageNavigate(L"http://localhost/vlmr/wd/index.html?wd_returnlogin=1");
    EXPECT_FALSE(module->m_formGame);
    EXPECT_FALSE(Window(scanWindow).alive);
    // The form object outlives its window here, which is why scan can still be asked for its
    // handle.
    EXPECT_EQ(scan.GetHwnd(), nullptr);
}

TEST_F(WindowProcTest, ASecondEnterGameReplacesTheGameWindow) {
    Start();
    CFormGame& first = EnterGame();
    // The handle is taken now because the form behind first is replaced below; the later check
    // uses the handle and not the reference.
    const Hwnd firstWindow = first.GetHwnd();
    // The request goes to the login window although it is hidden while the game is open; a hidden
    // window still takes messages.
    platform.windows.PostToWindow(Login().GetHwnd(), UM_OPEN_GAME, 0, 0);
    Pump();
    EXPECT_FALSE(Window(firstWindow).alive) << "one game window at a time";
    ASSERT_TRUE(module->m_formGame);
    EXPECT_TRUE(Window(*module->m_formGame).visible);
    EXPECT_FALSE(Window(Login()).visible);
    EXPECT_FALSE(Window(module->m_formBack).visible);
}

TEST_F(WindowProcTest, OpenQQLoginWithoutAFormYetEndsInTheLoginWindowsDefaultProcedure) {
    Start();
    OpenQQLogin();
    // The defaulted list holds just what reached the default procedure, so an entry there shows
    // the request was passed on.
    EXPECT_TRUE(Got(Window(Login()).defaulted, UM_OPEN_QQ_LOGIN));
}

TEST_F(WindowProcTest, AWindowOfTheClassThatNoFormOwnsGetsTheDefaultProcedure) {
    Start();
    // Made straight through the window system, with no owner and no form object behind it.
    const Hwnd stray =
        platform.windows.NewWindow(0, L"QuenTessal", L"stray", ws::Popup, 0, 0, 10, 10, nullptr);
    ASSERT_NE(stray, nullptr);
    // A send runs the window procedure before it returns, so the result can be checked without
    // pumping.
    platform.windows.SendToWindow(stray, wm::Close, 0, 0);
    EXPECT_FALSE(platform.windows.IsLiveWindow(stray)) << "the default procedure destroys it";
    EXPECT_TRUE(Got(Window(stray).defaulted, wm::Close));
}

TEST_F(WindowProcTest, AClosedPopupIsNeverRoutedTo) {
    Start();
    CFormScan& scan = OpenScan(Point{600, 10});
    // Saved before the click, since the form's own handle is null once its window has closed.
    const Hwnd window = scan.GetHwnd();
    Click(scan, scan.close);
    ASSERT_EQ(scan.GetHwnd(), nullptr);
    // A late message for the gone window reaches nobody.
    EXPECT_EQ(AppWindowProc(window, UM_CLOSE_SCAN, 0, 0), 0);
    EXPECT_EQ(module->m_formScan.get(), &scan) << "kept until the next request replaces it";
}

TEST_F(WindowProcTest, TheMessageLoopFreesRetiredFormsBetweenMessages) {
    Start();
    // The QQ sign-in comes from the login page, which the game window puts aside.
    OpenQQLogin();
    OpenQQLogin();
    OpenScan(Point{600, 10});
    OpenScan(Point{600, 10});
    EXPECT_EQ(module->RetiredFormCount(), 2u);
    platform.windows.PostQuit(0);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(module->RetiredFormCount(), 0u);
    EXPECT_TRUE(module->m_formScan);
    EXPECT_TRUE(module->m_formQQLogin);
}

TEST_F(WindowProcTest, TheFilterAsksTheForegroundFormOnly) {
    Start();
    CFormGame& game = EnterGame();
    headless::HeadlessWebPage& gamePage = PageOf(game);
    gamePage.forwardAnswer = 1;
    // The same key message is used for both calls, so the foreground window is the only thing that
    // differs between them.
    Message key{gamePage.Handle(), wm::KeyDown, 'A', 0};
    ASSERT_EQ(platform.windows.GetForeground(), game.GetHwnd());
    EXPECT_EQ(module->PreTranslateMessage(&key), 1) << "the game page takes every key";
    platform.windows.SetForeignForeground();
    EXPECT_EQ(module->PreTranslateMessage(&key), 0) << "another program is in front";
    // Still one after two calls: the second key was not even offered to the page, rather than
    // offered and declined.
    EXPECT_EQ(gamePage.forwarded.size(), 1u);
}

}  // namespace
