/*
 * Opens the scan-to-pay pop-up over a headless game window and checks its layout, the address its
 * page loads, its placement and the ways it closes. A test starts the client, then reaches the
 * pop-up by a click on the game window's button, which queues a request that Pump carries out.
 * What happened is read from the headless window and page records. Those records outlive the
 * window they describe, so a test that closes the pop-up copies the handle first and asks by
 * handle afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/host_urls.h"
#include "forms/app_messages.h"
#include "forms_fixture.h"
#include "platform/win_constants.h"

namespace {

using namespace platform;
using ScanFormTest = FormsTest;

TEST_F(ScanFormTest, OpensWithRoundCornersItsControlsAndTheQrCodePageOfThePlayer) {
    Start();
    CFormScan& scan = OpenScan(Point{600, 10});
    // In the order the form adds them. The label's width is measured from the label itself, so the
    // check does not depend on font metrics. Its picture list stays empty because ExpectControls
    // reads pictures for images and buttons alone.
    const std::vector<ExpectedControl> expected = {
        {"background", &scan.background, Rect{-10, 0, 400, 280}, {picture::ScanBackground}},
        {"title label", &scan.titleLabel, Rect{15, 0, 15 + scan.titleLabel.GetTextWidth(), 30}, {}},
        {"close",
         &scan.close,
         Rect{245, 0, 275, 30},
         {picture::ScanClose, picture::ScanCloseHover, picture::ScanClosePressed}},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectControls(scan.m_controls, expected));
    EXPECT_EQ(scan.titleLabel.GetText(), L"扫码充值");
    EXPECT_EQ(scan.titleLabel.Weight(), 700) << "bold";
    // In the 278 x 329 window this leaves 31 pixels above for the title and a 2-pixel frame on the
    // other sides: 278 - 276 and 329 - 327.
    EXPECT_EQ(scan.view.GetViewRect(), (Rect{2, 31, 276, 327}));
    EXPECT_TRUE(scan.view.blockNewWindows);

    const headless::HeadlessWindow& window = Window(scan);
    EXPECT_TRUE(window.hasRegion);
    EXPECT_EQ(window.regionRect, (Rect{0, 0, 279, 330}));
    EXPECT_EQ(window.regionEllipseWidth, 4);
    EXPECT_EQ(window.regionEllipseHeight, 4);
    // Masked and compared with both bits, since a plain non-zero test would pass with one of them
    // missing.
    EXPECT_EQ(window.style & (ws::SysMenu | ws::MinimizeBox), ws::SysMenu | ws::MinimizeBox);
    ASSERT_FALSE(PageOf(scan).navigations.empty());
    // The sid and uid are the server and user name in the fixture's gameUrl, through which
    // OpenScan entered the game.
    EXPECT_EQ(PageOf(scan).navigations.back().url,
              HostUrl(build_config::kWebHost, L"/pay/wd-qrcode.html?gid=1091&sid=12&uid=bob"));
}

TEST_F(ScanFormTest, BeforeTheIdsAreKnownThePageCarriesEmptyValues) {
    Start();
    CFormGame& game = EnterGame();
    // Cleared after EnterGame, whose url carries both ids, and before the click that builds the
    // address.
    module->SetUserId(L"");
    module->SetServerId(L"");
    Click(game, game.ScanToPayButton());
    Pump();
    ASSERT_TRUE(module->m_formScan);
    EXPECT_EQ(PageOf(*module->m_formScan).navigations.back().url,
              HostUrl(build_config::kWebHost, L"/pay/wd-qrcode.html?gid=1091&sid=&uid="));
}

TEST_F(ScanFormTest, OpensEighteenPixelsUnderThePointerAndStaysInsideTheWorkArea) {
    // The pop-up starts at the pointer's x and 18 below its y, is pulled back from the right and
    // bottom edges, and last of all is kept off the left and top. From (1800, 100) the right edge
    // would be 2078, so left becomes 1920 - 278 = 1642 and top stays 118. In the 300-high area 300
    // - 329 gives -29, and the top edge wins with 0.
    const struct {
        const char* where;
        Rect work;
        Point cursor;
        Point topLeft;
    } cases[] = {
        {"large work area", Rect{0, 0, 1920, 1040}, Point{600, 10}, Point{600, 28}},
        {"near the bottom-right corner", Rect{0, 0, 1920, 1040}, Point{1910, 1030},
         Point{1920 - 278, 1040 - 329}},
        {"past the right edge only", Rect{0, 0, 1920, 1040}, Point{1800, 100},
         Point{1920 - 278, 118}},
        {"work area above a bottom panel", Rect{0, 0, 1600, 860}, Point{300, 700},
         Point{300, 860 - 329}},
        {"a work area lower than the pop-up", Rect{0, 0, 800, 300}, Point{100, 200}, Point{100, 0}},
        {"under a top panel", Rect{0, 40, 1920, 1040}, Point{600, 5}, Point{600, 40}},
        {"right of a left panel", Rect{60, 0, 1920, 1040}, Point{10, 100}, Point{60, 118}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Start();
        // After Start, which sets the 1920 x 1040 area itself.
        platform.windows.SetWorkArea(c.work);
        CFormScan& scan = OpenScan(c.cursor);
        const Rect bounds = Window(scan).bounds;
        EXPECT_EQ((Point{bounds.left, bounds.top}), c.topLeft);
        EXPECT_EQ(bounds.Width(), 278);
        EXPECT_EQ(bounds.Height(), 329);
        EXPECT_TRUE(Window(scan).visible);
        // Ends this client before the next round. Start alone would build the new module while the
        // old one still lived.
        module.reset();
    }
}

TEST_F(ScanFormTest, CloseButtonAndCloseMessageCloseIt) {
    Start();
    CFormScan& byButton = OpenScan(Point{600, 10});
    const Hwnd first = byButton.GetHwnd();
    Click(byButton, byButton.close);
    EXPECT_FALSE(Window(first).alive);

    CFormScan& byMessage = OpenScan(Point{600, 10});
    const Hwnd second = byMessage.GetHwnd();
    // Sent straight to the window, so the pop-up is gone when the call returns, without a Pump.
    platform.windows.SendToWindow(second, UM_CLOSE_SCAN, 0, 0);
    EXPECT_FALSE(Window(second).alive);
    EXPECT_TRUE(Window(*module->m_formGame).alive) << "the game goes on";
}

TEST_F(ScanFormTest, TheBackgroundAndTitleMoveThePopup) {
    Start();
    CFormScan& scan = OpenScan(Point{600, 10});
    platform.windows.SendToWindow(scan.GetHwnd(), wm::LButtonDown, mk::LButton,
                                  MakeLParam(100, 200));
    Mouse(scan, wm::LButtonDown, scan.titleLabel);
    EXPECT_EQ(Window(scan).systemMoves, 2);
    // A press on the button must not start a window move, so the count stays at the two from the
    // background and the title.
    Mouse(scan, wm::LButtonDown, scan.close);
    EXPECT_EQ(Window(scan).systemMoves, 2);
}

// The pop-up's web process ends: the pop-up closes, and the login or game stays.
TEST_F(ScanFormTest, TheEndOfThePopUpsProcessClosesIt) {
    Start();
    CFormScan& popup = OpenScan(Point{600, 10});
    headless::HeadlessWebPage& page = PageOf(popup);
    ASSERT_TRUE(page.LoadPending());
    const platform::Hwnd hwnd = popup.GetHwnd();
    page.EndProcess();
    Pump();
    EXPECT_FALSE(Window(hwnd).alive);
}

TEST_F(ScanFormTest, LinksThatAskForANewWindowOpenOutside) {
    Start();
    CFormScan& scan = OpenScan(Point{600, 10});
    headless::HeadlessWebPage& page = PageOf(scan);
    ASSERT_TRUE(page.LoadPending());
    ClickInPage(page);  // the player clicks the link
    page.OpenWindow(L"http://localhost/pay/help.html");
    // Nothing is left to load: the pop-up keeps its own page while the link goes to the browser.
    EXPECT_FALSE(page.LoadPending());
    EXPECT_EQ(OpenedUrls(), std::vector<std::wstring>{L"http://localhost/pay/help.html"});
}

TEST_F(ScanFormTest, ItIsOwnedByTheGameWindowAndEscClosesIt) {
    Start();
    CFormScan& scan = OpenScan(Point{600, 10});
    const Hwnd window = scan.GetHwnd();
    EXPECT_EQ(Window(scan).owner, module->m_formGame->GetHwnd())
        << "above the game window, no taskbar entry";
    ASSERT_EQ(platform.windows.GetForeground(), window);
    // Keys are aimed at the page's window, not the form's. Zero from the filter leaves the key to
    // the page, non-zero means it was taken.
    Message other{PageOf(scan).Handle(), wm::KeyDown, 'A', 0};
    EXPECT_EQ(module->PreTranslateMessage(&other), 0) << "other keys are the page's";
    Message key{PageOf(scan).Handle(), wm::KeyDown, vk::Escape, 0};
    EXPECT_NE(module->PreTranslateMessage(&key), 0);
    EXPECT_FALSE(Window(window).alive);
    EXPECT_TRUE(Window(*module->m_formGame).alive) << "the game goes on";
}

}  // namespace
