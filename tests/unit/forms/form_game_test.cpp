/*
 * Opens the game window on a headless platform, feeds it mouse, keyboard, tray and page events,
 * and compares the window, its controls and the recorded platform calls with fixed values. A case
 * runs Start(), then EnterGame() or OpenScan(), then an input, then reads what platform recorded.
 * Answers to menus and message boxes are put in platform.ui before the input that opens them. Sent
 * messages have acted when the call returns, while posted work shows only after Pump(). Where a
 * loop starts the program anew, module is reset first, and references to the earlier forms end
 * with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "common/host_urls.h"
#include "common/settings.h"
#include "forms/app_messages.h"
#include "forms/game_window_placement.h"
#include "forms/page_title_text.h"
#include "forms_fixture.h"
#include "platform/win_constants.h"

namespace {

using namespace platform;

// The tests hand these ids to platform.ui.menuAnswers as the user's choice. The first three answer
// the settings menu and the last two the tray icon's menu. They are written as plain numbers, so a
// change of an id in the menus has to be repeated here.
constexpr int kCmdRefresh = 32774;
constexpr int kCmdAutoRun = 32776;
constexpr int kCmdCleanCache = 32778;
constexpr int kCmdTrayOpen = 32781;
constexpr int kCmdTrayExit = 32782;

using GameFormTest = FormsTest;

// The right-hand buttons keep their distance from the right edge.
Rect FromRight(int w, int left, int top, int right, int bottom) {
    // left and right are distances from the right edge, so left is the larger one. For the close
    // button at w = 1920, FromRight(w, 27, 1, 0, 28) gives x from 1893 to 1920; at w = 1250 it
    // gives 1223 to 1250.
    return Rect{w - left, top, w - right, bottom};
}

// Every control of the game window laid out for a client width w.
std::vector<ExpectedControl> GameLayout(CFormGame& g, int w) {
    // The pictures stand in the order normal, hover, pressed, and the buttons share one picture
    // for the last two. The four window buttons touch without a gap: their edges lie 109, 82, 54,
    // 27 and 0 pixels from the right, so moving one means moving its neighbour. The title label's
    // width is read from the control itself, which leaves only its other three edges as fixed
    // values.
    return {
        {"title bar", &g.TitleBar(), Rect{0, 0, w, 27}, {picture::GameTitleBar}},
        {"minimise",
         &g.MinimiseButton(),
         FromRight(w, 82, 1, 54, 28),
         {picture::GameMinimise, picture::GameMinimiseHover, picture::GameMinimiseHover}},
        {"close",
         &g.CloseButton(),
         FromRight(w, 27, 1, 0, 28),
         {picture::GameClose, picture::GameCloseHover, picture::GameCloseHover}},
        {"maximise / restore",
         &g.MaximiseRestoreButton(),
         FromRight(w, 54, 1, 27, 28),
         {picture::GameRestore, picture::GameRestoreHover, picture::GameRestoreHover}},
        {"to tray",
         &g.ToTrayButton(),
         FromRight(w, 109, 1, 82, 28),
         {picture::GameToTray, picture::GameToTrayHover, picture::GameToTrayHover}},
        {"settings",
         &g.SettingsButton(),
         FromRight(w, 167, 5, 129, 23),
         {picture::GameSettings, picture::GameSettingsHover, picture::GameSettingsHover}},
        {"forum",
         &g.ForumButton(),
         FromRight(w, 253, 5, 215, 23),
         {picture::GameForum, picture::GameForumHover, picture::GameForumHover}},
        {"official site",
         &g.OfficialSiteButton(),
         FromRight(w, 296, 5, 258, 23),
         {picture::GameOfficialSite, picture::GameOfficialSiteHover,
          picture::GameOfficialSiteHover}},
        {"scan-to-pay",
         &g.ScanToPayButton(),
         FromRight(w, 360, 5, 301, 23),
         {picture::GameScanToPay, picture::GameScanToPayHover, picture::GameScanToPayHover}},
        {"customer service",
         &g.CustomerServiceButton(),
         FromRight(w, 210, 5, 172, 23),
         {picture::GameCustomerService, picture::GameCustomerServiceHover,
          picture::GameCustomerServiceHover}},
        {"icon", &g.Icon(), Rect{5, 2, 30, 25}, {picture::GameIcon}},
        // The label's right edge follows its text once painted.
        {"title label", &g.TitleLabel(), Rect{40, 5, 40 + g.TitleLabel().GetTextWidth(), 25}, {}},
    };
}

// w and h are the client size, not screen coordinates. The page view takes everything below the
// 27-pixel title bar, so its rectangle ends at the full w and h.
void ExpectLayout(CFormGame& game, int w, int h) {
    const std::vector<ExpectedControl> expected = GameLayout(game, w);
    // A fatal failure here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_NO_FATAL_FAILURE(ExpectControls(game.m_controls, expected));
    EXPECT_EQ(game.View().GetViewRect(), (Rect{0, 27, w, h}));
    EXPECT_TRUE(game.View().IsViewVisible());
}

// The first opening, with no stored placement used, is the base the other cases build on:
// maximised over the 1920 x 1040 work area, with the login and its backdrop hidden.
TEST_F(GameFormTest, OpensMaximisedWithTheTitleBarLaidOutAndLoadsTheEnterGameUrl) {
    Start();
    CFormGame& game = EnterGame();
    const headless::HeadlessWindow& window = Window(game);
    EXPECT_EQ(window.bounds, (Rect{0, 0, 1920, 1040}));
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.owner, nullptr);
    EXPECT_EQ(window.title, L"Velmora");
    // The form draws its own title bar, so none of these three style bits may be set. The next
    // line compares with the whole mask because a test for non-zero would pass with only one of
    // the two bits present.
    EXPECT_EQ(window.style & (ws::Caption | ws::ThickFrame | ws::MaximizeBox), 0u);
    EXPECT_EQ(window.style & (ws::SysMenu | ws::MinimizeBox), ws::SysMenu | ws::MinimizeBox);
    EXPECT_TRUE(game.IsMaximised());
    ExpectLayout(game, 1920, 1040);
    // ExpectLayout() looks at the normal, hover and pressed pictures only. The checked set, used
    // while the window is restored, holds the maximise symbol and is compared here; its pressed
    // picture is again the hover one.
    EXPECT_TRUE(
        HoldsPicture(game.MaximiseRestoreButton().m_checkedNormalImage, picture::GameMaximise));
    EXPECT_TRUE(
        HoldsPicture(game.MaximiseRestoreButton().m_checkedHoverImage, picture::GameMaximiseHover));
    EXPECT_TRUE(HoldsPicture(game.MaximiseRestoreButton().m_checkedPressedImage,
                             picture::GameMaximiseHover));
    EXPECT_EQ(game.TitleLabel().GetText(), L"Velmora");
    EXPECT_EQ(game.TitleLabel().TextColor(), 0x00FFFFu);
    EXPECT_TRUE(game.View().blockNewWindows);
    headless::HeadlessWebPage& page = PageOf(game);
    // back() on an empty vector is undefined, so the case has to stop here when nothing was
    // navigated.
    ASSERT_FALSE(page.navigations.empty());
    EXPECT_EQ(page.navigations.back().url, gameUrl);
    EXPECT_FALSE(Window(Login()).visible);
    EXPECT_FALSE(Window(module->m_formBack).visible);
}

TEST_F(GameFormTest, RestoreCentresTheWindowAndLaysItOutAgain) {
    Start();
    CFormGame& game = EnterGame();
    Click(game, game.MaximiseRestoreButton());
    EXPECT_FALSE(game.IsMaximised());
    // Centred in the 1920 x 1040 work area: (1920 - 1250) / 2 = 335 and (1040 - 700) / 2 = 170.
    EXPECT_EQ(Window(game).bounds, (Rect{335, 170, 335 + 1250, 170 + 700}));
    ExpectLayout(game, 1250, 700);
}

TEST_F(GameFormTest, MaximiseAndRestoreUseTheWholeWorkArea) {
    Start();
    platform.windows.SetWorkArea(Rect{60, 40, 1920, 1080});  // panels on the left and top
    CFormGame& game = EnterGame();
    EXPECT_EQ(Window(game).bounds, (Rect{60, 40, 1920, 1080})) << "the title bar is not covered";
    // The layout depends on the window's size alone: 1920 - 60 = 1860 wide and 1080 - 40 = 1040
    // high, while the work area's offset stays in the window's bounds.
    ExpectLayout(game, 1860, 1040);
    Click(game, game.MaximiseRestoreButton());
    // The offset of the work area is added to the centring: 60 + (1860 - 1250) / 2 = 365 and 40 +
    // (1040 - 700) / 2 = 210.
    EXPECT_EQ(Window(game).bounds, (Rect{365, 210, 365 + 1250, 210 + 700}));
}

TEST_F(GameFormTest, TheTitleBarMovesTheWindowOnlyWhileItIsNotMaximised) {
    Start();
    CFormGame& game = EnterGame();
    // The casts give both entries of the braced list the same pointer type, which the loop needs
    // to deduce the list.
    for (CZRBaseControl* title : {static_cast<CZRBaseControl*>(&game.TitleBar()),
                                  static_cast<CZRBaseControl*>(&game.TitleLabel())}) {
        Mouse(game, wm::LButtonDown, *title);
    }
    EXPECT_EQ(Window(game).systemMoves, 0) << "maximised: the title bar does not move it";
    EXPECT_EQ(Window(game).bounds.left, 0);
    game.Restore();
    // Away from the restored window's sizing edges (its corner sizes it).
    platform.windows.SendToWindow(game.GetHwnd(), wm::LButtonDown, mk::LButton,
                                  MakeLParam(600, 14));
    Mouse(game, wm::LButtonDown, game.TitleLabel());
    // One move comes from the press at (600, 14) and one from the press on the label. The point
    // 600 lies left of the buttons, the first of which starts at 1250 - 360 = 890.
    EXPECT_EQ(Window(game).systemMoves, 2);
    Click(game, game.ForumButton());
    EXPECT_EQ(Window(game).systemMoves, 2) << "a button does not move it";
}

TEST_F(GameFormTest, TheRestoredWindowSizesFromItsEdgesAlsoOverThePage) {
    Start();
    CFormGame& game = EnterGame();
    const Hwnd hwnd = game.GetHwnd();
    // Follows the path of a real message: the module's PreTranslateMessage() sees it first, and
    // the target window gets it only when that returns 0. Sending straight to the page would
    // bypass the step that turns a press near the page's border into a sizing of the game window.
    const auto press = [&](Hwnd target, int x, int y) {
        Message msg{target, wm::LButtonDown, mk::LButton,
                    MakeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y))};
        if (module->PreTranslateMessage(&msg) == 0)
            platform.windows.SendToWindow(target, wm::LButtonDown, mk::LButton, msg.lParam);
    };
    // The same kind of points that size the restored window, a corner and the page's left border,
    // must do nothing while the window is maximised.
    press(hwnd, 0, 0);
    press(PageOf(game).Handle(), 1, 300);
    EXPECT_TRUE(Window(game).systemSizes.empty()) << "maximised: no edges";
    game.Restore();
    const Hwnd page = PageOf(game).Handle();
    // Client points of the 1250 x 700 window; the page starts at (0, 27).
    const struct {
        Hwnd target;
        // The point is in the client coordinates of target. For the page, y = 672 is 672 + 27 =
        // 699 in the game window, the last row of its 700.
        int x, y;
        // The code the window hands to the system for sizing. As the rows show, 1 is left, 2
        // right, 3 top, 4 and 5 the top corners, 6 bottom, 7 and 8 the bottom corners, left before
        // right.
        int edge;
    } cases[] = {
        {hwnd, 0, 0, 4},      {hwnd, 600, 1, 3}, {hwnd, 1249, 2, 5},  {page, 1, 300, 1},
        {page, 1248, 300, 2}, {page, 1, 672, 7}, {page, 600, 672, 6}, {page, 1249, 672, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        // The recorded sizes pile up over the rows, so each row checks for exactly one more entry
        // before it reads the last one.
        const std::size_t before = Window(game).systemSizes.size();
        press(c.target, c.x, c.y);
        ASSERT_EQ(Window(game).systemSizes.size(), before + 1);
        EXPECT_EQ(Window(game).systemSizes.back(), c.edge);
    }
    const std::size_t sizes = Window(game).systemSizes.size();
    const std::size_t forwarded = PageOf(game).forwarded.size();
    press(page, 600, 300);
    EXPECT_EQ(Window(game).systemSizes.size(), sizes) << "inside, the press is the page's";
    EXPECT_GT(PageOf(game).forwarded.size(), forwarded);
    // Sized from an edge, the title bar and the page follow the new size.
    platform.windows.PlaceWindow(hwnd, nullptr, 100, 100, 1000, 600, swp::NoZOrder);
    // PlaceWindow() was given a width of 1000 and a height of 600, so the buttons move to
    // distances from x = 1000 and the page ends at y = 600.
    ExpectLayout(game, 1000, 600);
}

// Walks through one chain of windows: maximised at first, then placed by hand, then maximised
// again, with each next window opening in the state the last one had. Afterwards stored placements
// that do not fit are read from the settings file.
TEST_F(GameFormTest, TheNextGameWindowOpensAsTheLastWasLeftInsideTheScreens) {
    Start();
    CFormGame& first = EnterGame();
    EXPECT_TRUE(first.IsMaximised()) << "the first game window opens maximised";
    first.Restore();
    platform.windows.PlaceWindow(first.GetHwnd(), nullptr, 200, 150, 1000, 600, swp::NoZOrder);
    // The return address closes the game window, and its placement is in the settings by the time
    // the call is over.
    PageOf(first).PageNavigate(L"http://localhost/vlmr/wd/index.html?wd_returnlogin=1");
    // The form is gone from here on, so first must not be used any more.
    ASSERT_FALSE(module->m_formGame);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(common::ReadIniInt(L"View", L"GameMaximised", -1), 0);

    CFormGame& second = EnterGame();
    EXPECT_FALSE(second.IsMaximised());
    EXPECT_EQ(Window(second).bounds, (Rect{200, 150, 1200, 750}));
    ExpectLayout(second, 1000, 600);
    second.Maximise();
    second.Restore();
    // Restoring goes back to the window's own earlier place, 200 + 1000 = 1200 and 150 + 600 =
    // 750, and not to the centred default of 1250 x 700.
    EXPECT_EQ(Window(second).bounds, (Rect{200, 150, 1200, 750})) << "restored to its place";
    second.Maximise();
    PageOf(second).PageNavigate(L"http://localhost/vlmr/wd/index.html?wd_returnlogin=1");
    EXPECT_TRUE(EnterGame().IsMaximised());

    // A place off the screens present, or larger than the work area, comes back inside it.
    const struct {
        const char* what;
        const char* stored;
        // With a work area of 1920 x 1040, a stored x of 3000 is pulled back to 1920 - 1000 = 920
        // and y = -900 to 0, the size being kept. A size of 4000 x 3000 shrinks to the work area
        // and then has room only at (0, 0). A size of 20 x 10 grows to the minimum and stays at
        // (10, 10).
        Rect expected;
    } cases[] = {
        {"a screen no longer there", "GameX=3000\r\nGameY=-900\r\nGameWidth=1000\r\nGameHeight=600",
         Rect{920, 0, 1920, 600}},
        {"larger than the work area", "GameX=10\r\nGameY=10\r\nGameWidth=4000\r\nGameHeight=3000",
         Rect{0, 0, 1920, 1040}},
        {"too small", "GameX=10\r\nGameY=10\r\nGameWidth=20\r\nGameHeight=10",
         Rect{10, 10, 10 + kGameMinWidth, 10 + kGameMinHeight}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order counts: the old module goes first, then the settings are written, then Start()
        // builds a module that finds them. Nothing the old one might store can then replace the
        // row's values.
        module.reset();
        WriteSettings(std::string("[View]\r\nGameMaximised=0\r\n") + c.stored + "\r\n");
        Start();
        CFormGame& game = EnterGame();
        EXPECT_EQ(Window(game).bounds, c.expected);
    }
}

TEST_F(GameFormTest, DoubleClickAndTheMaximiseButtonShowTheSameSymbolForTheSameState) {
    Start();
    CFormGame& game = EnterGame();
    // Checked means the button offers to maximise, so it is checked exactly while restored;
    // the picture comes from that set (hover or normal, wherever the pointer is).
    const auto expectSymbol = [&](const char* step) {
        SCOPED_TRACE(step);
        CZRButton& b = game.MaximiseRestoreButton();
        EXPECT_EQ(b.m_checked, !game.IsMaximised());
        // The entries are addresses of the button's own image members, since m_currentImage points
        // at one of them. The search therefore compares identity, not picture content.
        const std::vector<const CSkinImage*> set =
            game.IsMaximised()
                ? std::vector<const CSkinImage*>{&b.m_normalImage, &b.m_hoverImage}
                : std::vector<const CSkinImage*>{&b.m_checkedNormalImage, &b.m_checkedHoverImage};
        EXPECT_NE(std::find(set.begin(), set.end(), b.m_currentImage), set.end());
        // Ties the form's flag to the real window, so a flag that changes without the window
        // changing size fails here.
        EXPECT_EQ(Window(game).bounds.Width(), game.IsMaximised() ? 1920 : 1250);
    };
    expectSymbol("opened");
    // Sent by coordinates instead of through Mouse(), to hit the bare title bar: 600 is left of
    // the buttons and 10 lies within its 27 pixels.
    platform.windows.SendToWindow(game.GetHwnd(), wm::LButtonDblClk, mk::LButton,
                                  MakeLParam(600, 10));
    EXPECT_FALSE(game.IsMaximised());
    expectSymbol("double-click on the title bar");
    Click(game, game.MaximiseRestoreButton());
    EXPECT_TRUE(game.IsMaximised());
    expectSymbol("button");
    Mouse(game, wm::LButtonDblClk, game.TitleLabel());
    EXPECT_FALSE(game.IsMaximised());
    expectSymbol("double-click on the title label");
    Mouse(game, wm::LButtonDblClk, game.TitleLabel());
    EXPECT_TRUE(game.IsMaximised());
    expectSymbol("double-click again");
    Mouse(game, wm::LButtonDblClk, game.ForumButton());
    EXPECT_TRUE(game.IsMaximised()) << "a double-click on a button changes nothing";
}

// A title reaches the label in two ways, with the document as it loads and through a later change
// while the page stays. Both replace the text the window opened with.
TEST_F(GameFormTest, TheTitleLabelFollowsThePageTitle) {
    Start();
    CFormGame& game = EnterGame();
    ASSERT_TRUE(PageOf(game).LoadPending(L"九州·第12服"));
    EXPECT_EQ(game.TitleLabel().GetText(), L"九州·第12服");
    PageOf(game).ChangeTitle(L"战斗中");
    EXPECT_EQ(game.TitleLabel().GetText(), L"战斗中");
}

// The ids are not set in this case; they come from entering the game. The official site is opened
// without them, while the two redirect pages carry the server as sid and the user as uid, with
// role_id left empty.
TEST_F(GameFormTest, LinkButtonsOpenPlatformPagesWithThePlayersIds) {
    Start();
    CFormGame& game = EnterGame();
    EXPECT_EQ(module->UserId(), L"bob");
    EXPECT_EQ(module->ServerId(), L"12");
    Click(game, game.OfficialSiteButton());
    Click(game, game.CustomerServiceButton());
    Click(game, game.ForumButton());
    const std::wstring query = L"?gid=1091&sid=12&uid=bob&role_id=";
    const std::vector<std::wstring> expected{
        HostUrl(build_config::kWebHost, L"/vlmr/"),
        HostUrl(build_config::kWebHost, L"/action/redirect_kf.php" + query),
        HostUrl(build_config::kWebHost, L"/action/redirect_bbs.php" + query),
    };
    EXPECT_EQ(OpenedUrls(), expected);
}

// A page's title of a megabyte, with a right-to-left override, stays in the title label's
// place and shows its letters in their own order.
TEST_F(GameFormTest, AHugeOrReorderingPageTitleStaysInTheTitleLabel) {
    Start();
    CFormGame& game = EnterGame();
    headless::HeadlessWebPage& page = PageOf(game);
    ASSERT_TRUE(page.LoadPending());
    // Taken before the huge title arrives, as the later checks measure the label against its old
    // left edge.
    const Rect place = game.TitleLabel().GetRect();
    page.ChangeTitle(L"\u202Egnp.exe\u202C " + std::wstring(1 << 20, L'W') + L"\u2028x");
    const std::wstring shown = game.TitleLabel().GetText();
    // The title has over a million units, so the length is exactly the limit and not merely below
    // it.
    EXPECT_EQ(shown.size(), forms::kMaxPageTitleUnits);
    EXPECT_TRUE(shown.starts_with(L"gnp.exe WWW")) << "no override left to reorder it";
    platform::DrawTarget none;
    // Painting is what moves the label's right edge to the end of its text, so the rectangle means
    // nothing for the new title before this call.
    game.TitleLabel().Paint(none);
    EXPECT_EQ(game.TitleLabel().GetRect().left, place.left);
    // With the label starting at x = 40 the text ends at 340 at most. The leftmost button starts
    // at 1920 - 360 = 1560 here, and at 1250 - 360 = 890 in the default restored window.
    EXPECT_LE(game.TitleLabel().GetRect().right, place.left + 300) << "not over the buttons";

    // Line breaks and controls become spaces, and the other bidirectional controls go.
    page.ChangeTitle(L"\u2067a\u2069\u202Ab\u202C\u2028c\nd\u200F");
    // Traced: U+2067, U+2069, U+202A and U+202C vanish, which joins a and b; U+2028 and the
    // newline each become one space. The mark U+200F is kept, as it does not override the order of
    // other letters.
    EXPECT_EQ(game.TitleLabel().GetText(), L"ab c d\u200F");
}

// The game page's web process ends: the page loads again, as F5 reloads it.
TEST_F(GameFormTest, TheEndOfTheGamePagesProcessReloadsThePage) {
    Start();
    CFormGame& game = EnterGame();
    headless::HeadlessWebPage& page = PageOf(game);
    ASSERT_TRUE(page.LoadPending());
    page.EndProcess();
    ASSERT_FALSE(page.navigations.empty());
    EXPECT_TRUE(page.navigations.back().reload);
    // The reload is a pending load of its own and has to complete before the page has a document
    // again.
    ASSERT_TRUE(page.LoadPending());
    EXPECT_EQ(page.DocumentUrl(), gameUrl);
    EXPECT_TRUE(Window(game).alive);
}

// Covers two ways out of the game page, a new window and a link to an installer. In both the
// address goes to the outside program and the shown document stays the same.
TEST_F(GameFormTest, NewWindowsAndInstallersOfTheGamePageOpenOutsideAndThePageStays) {
    Start();
    CFormGame& game = EnterGame();
    headless::HeadlessWebPage& page = PageOf(game);
    ASSERT_TRUE(page.LoadPending());
    const std::wstring shown = page.DocumentUrl();
    // The click counts as the user's gesture for the request that follows; each of the two
    // requests gets one of its own.
    ClickInPage(page);
    page.OpenWindow(L"http://localhost/vlmr/wd/news.html");
    EXPECT_FALSE(page.LoadPending());
    ClickInPage(page);
    // The answer false means the navigation was cancelled. The address ends in ?v=2, so the
    // installer has to be recognised by its path and not by the end of the whole URL.
    EXPECT_FALSE(page.PageNavigate(L"http://localhost/vlmr/wd/client-setup.exe?v=2"));
    EXPECT_EQ(OpenedUrls(),
              (std::vector<std::wstring>{L"http://localhost/vlmr/wd/news.html",
                                         L"http://localhost/vlmr/wd/client-setup.exe?v=2"}));
    EXPECT_EQ(page.DocumentUrl(), shown);
}

TEST_F(GameFormTest, MinimiseButtonMinimisesTheWindow) {
    Start();
    CFormGame& game = EnterGame();
    Click(game, game.MinimiseButton());
    EXPECT_TRUE(Window(game).minimized);
}

TEST_F(GameFormTest, CloseAsksAndOnYesClosesTheScanPopupAndTheWindow) {
    // The close button, and the desktop's close request (Alt+F4, the window list: WM_CLOSE
    // from the system), ask the same question.
    const struct {
        const char* how;
        bool byButton;
    } ways[] = {{"close button", true}, {"close request of the desktop", false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Start();
        CFormScan& scan = OpenScan(Point{600, 10});
        CFormGame& game = *module->m_formGame;
        // The handles are copied because the form is destroyed on Yes. Window() still answers for
        // a handle whose window is dead, the form reference does not.
        const Hwnd window = game.GetHwnd();
        const Hwnd scanWindow = scan.GetHwnd();
        const auto closeIt = [&] {
            if (way.byButton)
                Click(game, game.CloseButton());
            else
                platform.windows.SendToWindow(window, wm::Close, 0, 0);
        };
        platform.ui.messageBoxes.clear();
        platform.ui.messageBoxAnswers = {mb::IdNo};
        closeIt();
        ASSERT_EQ(platform.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.ui.messageBoxes[0].text, L"正在游戏中，确认退出？");
        EXPECT_EQ(platform.ui.messageBoxes[0].caption, L"提示");
        // The second button, No, is the default, so a stray Enter keeps the game running.
        EXPECT_EQ(platform.ui.messageBoxes[0].style, mb::YesNo | mb::DefButton2);
        // Runs the queue after No, so that a close that was merely posted would show up in the
        // next two checks.
        Pump();
        EXPECT_TRUE(Window(window).alive);
        EXPECT_TRUE(Window(scanWindow).alive);

        platform.ui.messageBoxAnswers = {mb::IdYes};
        closeIt();
        EXPECT_FALSE(Window(window).alive);
        EXPECT_EQ(module->m_formGame, nullptr);
        // The game window is gone as soon as closeIt() returns, but the scan pop-up closes through
        // the queue and is checked only after this.
        Pump();
        EXPECT_FALSE(Window(scanWindow).alive);
        EXPECT_TRUE(Window(Login()).visible) << "back to the login";
        module.reset();
    }
}

TEST_F(GameFormTest, APageThatAsksToReturnToTheLoginClosesTheWindow) {
    Start();
    CFormGame& game = EnterGame();
    headless::HeadlessWebPage& page = PageOf(game);
    ASSERT_TRUE(page.LoadPending());
    const Hwnd window = game.GetHwnd();
    // An address without the return marker goes through as a normal navigation; it shows that the
    // marker, and not just leaving the page, closes the window.
    EXPECT_TRUE(page.PageNavigate(L"http://localhost/vlmr/wd/game.html?step=2"));
    EXPECT_TRUE(Window(window).alive);
    page.PageNavigate(L"http://localhost/vlmr/wd/index.html?wd_returnlogin=1");
    EXPECT_FALSE(Window(window).alive);
    EXPECT_EQ(module->m_formGame, nullptr);
    EXPECT_TRUE(Window(Login()).visible);
}

TEST_F(GameFormTest, SettingsMenuTicksStartWithTheOsExactlyWhenTheRunValueExists) {
    Start();
    CFormGame& game = EnterGame();
    // The bottom left corner of the button, turned into screen coordinates, as the menu's position
    // is given for the screen.
    const Point corner = platform.windows.ClientToScreenPoint(
        game.GetHwnd(),
        Point{game.SettingsButton().GetRect().left, game.SettingsButton().GetRect().bottom});
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "value exists" : "no value");
        platform.system.autoRunValues.clear();
        // The stored command names another program path on purpose: the tick depends on the
        // value's existence and not on what it holds.
        if (exists)
            platform.system.autoRunValues[L"Velmora"] = L"\"/elsewhere/quentessal\" /autorun";
        platform.ui.menus.clear();
        Click(game, game.SettingsButton());
        ASSERT_EQ(platform.ui.menus.size(), 1u);
        const headless::MenuCall& menu = platform.ui.menus[0];
        EXPECT_EQ(menu.menuId, 149);
        EXPECT_EQ(menu.popupIndex, 0);
        EXPECT_EQ(menu.owner, game.GetHwnd());
        EXPECT_EQ(menu.at, corner) << "under the settings button";
        EXPECT_EQ(menu.checked, exists ? std::vector<int>{kCmdAutoRun} : std::vector<int>{});
    }
}

TEST_F(GameFormTest, StartWithTheOsWritesTheQuotedPathAndTheSwitchThenDeletesIt) {
    // Both paths contain spaces, and one has letters outside ASCII. Without the quotes the command
    // would break apart at the first space.
    const wchar_t* const paths[] = {L"/home/li lei/游戏/Quen Tessal/quentessal",
                                    L"C:\\Program Files (x86)\\KestoMarwen\\QuenTessal.exe"};
    Start();
    CFormGame& game = EnterGame();
    for (const wchar_t* path : paths) {
        platform.system.executablePath = path;
        platform.ui.menuAnswers = {kCmdAutoRun};
        Click(game, game.SettingsButton());
        // Checked with count() first, because operator[] on the next line would insert an empty
        // entry when the value is missing.
        ASSERT_EQ(platform.system.autoRunValues.count(L"Velmora"), 1u);
        EXPECT_EQ(platform.system.autoRunValues[L"Velmora"],
                  L"\"" + std::wstring(path) + L"\" /autorun");
        EXPECT_TRUE(game.IsAutoRunEnabled());
        // The same command toggles: with the value present, it is deleted instead of written. The
        // answer is set again for the second menu.
        platform.ui.menuAnswers = {kCmdAutoRun};
        Click(game, game.SettingsButton());
        EXPECT_TRUE(platform.system.autoRunValues.empty()) << "ticked: the click turns it off";
        EXPECT_FALSE(game.IsAutoRunEnabled());
    }
}

TEST_F(GameFormTest, AStartWithTheOsThatCannotBeStoredIsToldAndTheTickFollowsTheStore) {
    Start();
    CFormGame& game = EnterGame();
    platform.system.autoRunWritable = false;
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "on, cannot be turned off" : "off, cannot be turned on");
        // Writes into the store directly, so the starting state can be set up although the form's
        // own changes are refused.
        platform.system.autoRunValues.clear();
        if (before)
            platform.system.autoRunValues[L"Velmora"] = L"\"/opt/q\" /autorun";
        platform.ui.messageBoxes.clear();
        platform.ui.menuAnswers = {kCmdAutoRun};
        Click(game, game.SettingsButton());
        ASSERT_EQ(platform.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.ui.messageBoxes[0].text, L"开机启动设置失败，请检查系统权限！");
        EXPECT_EQ(platform.ui.messageBoxes[0].caption, L"提示");
        EXPECT_EQ(platform.ui.messageBoxes[0].owner, game.GetHwnd());
        // The next menu ticks what is stored.
        platform.ui.menus.clear();
        // With no answer given, the menu opens and is recorded but nothing is chosen, which lets
        // the tick be read without another attempt to change it.
        platform.ui.menuAnswers = {};
        Click(game, game.SettingsButton());
        ASSERT_EQ(platform.ui.menus.size(), 1u);
        EXPECT_EQ(platform.ui.menus[0].checked,
                  before ? std::vector<int>{kCmdAutoRun} : std::vector<int>{});
    }
}

TEST_F(GameFormTest, RefreshReloadsTheGamePage) {
    Start();
    CFormGame& game = EnterGame();
    headless::HeadlessWebPage& page = PageOf(game);
    ASSERT_TRUE(page.LoadPending());
    // Counted after the first load, so the one extra entry can only come from the menu command.
    const std::size_t before = page.navigations.size();
    platform.ui.menuAnswers = {kCmdRefresh};
    Click(game, game.SettingsButton());
    ASSERT_EQ(page.navigations.size(), before + 1);
    EXPECT_TRUE(page.navigations.back().reload);
}

// Cache cleaning runs on its own thread; the test holds it inside the cleaning.
class CacheCleaningTest : public GameFormTest {
  protected:
    CacheCleaningTest() {
        // One cached page file next to a cookie and a history entry. The cleaning has to remove
        // the first and leave the other two.
        platform.system.urlCache = {L"http://localhost/vlmr/wd/game.js", L"Cookie:bob@localhost/",
                                    L"Visited:bob@localhost/"};
        // Runs on the cleaning thread: it reports its arrival, then blocks until the test releases
        // it. A promise can be set once only, so a second cleaning in the same case would throw
        // here.
        platform.system.onCleanUrlCache = [this] {
            entered.set_value();
            release.wait();
        };
    }
    // Releases the thread when a case ends before its own Unblock(), as after a failed ASSERT;
    // otherwise it would wait forever.
    ~CacheCleaningTest() override { Unblock(); }
    void Unblock() {
        // The flag lets both the case and the destructor call this, as a second set_value() on the
        // promise would throw.
        if (!unblocked) {
            unblocked = true;
            released.set_value();
        }
    }
    // Takes the next posted message, waiting for the cleaning thread's post.
    Message NextMessage() {
        // The post comes from another thread at an unknown moment, so waiting on an empty queue is
        // allowed for up to a minute here and set back to 0 before returning.
        platform.windows.idleWaitMs = 60000;
        Message msg;
        EXPECT_EQ(platform.windows.WaitMessage(msg), 1);
        platform.windows.idleWaitMs = 0;
        return msg;
    }

    std::promise<void> entered;
    std::promise<void> released;
    // Initialised from released, so it must stay declared after it.
    std::shared_future<void> release = released.get_future().share();
    bool unblocked = false;
};

TEST_F(CacheCleaningTest, CleaningEndsWithTheMessageAndASecondRequestMeanwhileIsIgnored) {
    Start();
    CFormGame& game = EnterGame();
    platform.ui.menuAnswers = {kCmdCleanCache};
    Click(game, game.SettingsButton());
    // Without this wait the checks below would race with the start of the thread.
    entered.get_future().wait();  // the thread is in the cleaning
    EXPECT_TRUE(game.CacheCleaning().IsSet());
    platform.ui.menuAnswers = {kCmdCleanCache};
    Click(game, game.SettingsButton());  // ignored: one is running
    EXPECT_TRUE(platform.ui.messageBoxes.empty());

    Pump();  // pending paints first: the wait below is for the thread's post
    Unblock();
    const Message cleaned = NextMessage();
    EXPECT_EQ(cleaned.hwnd, game.GetHwnd());
    EXPECT_EQ(cleaned.message, UM_CACHE_CLEANED);
    // NextMessage() took the message off the queue, so nothing else will deliver it. Its handler
    // shows the box and clears the running flag, which allows the next cleaning.
    platform.windows.DispatchToWindow(cleaned);
    ASSERT_EQ(platform.ui.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.ui.messageBoxes[0].text, L"缓存清理完毕！");
    EXPECT_EQ(platform.ui.messageBoxes[0].caption, L"提示");
    EXPECT_EQ(platform.ui.messageBoxes[0].style, mb::Ok);
    EXPECT_FALSE(game.CacheCleaning().IsSet());
    EXPECT_EQ(platform.system.urlCacheCleanings, 1);
    EXPECT_EQ(platform.system.urlCache,
              (std::vector<std::wstring>{L"Cookie:bob@localhost/", L"Visited:bob@localhost/"}))
        << "cookies and history stay";
    EXPECT_EQ(platform.windows.QueuedCount(), 0u) << "one cleaning, one message";
}

TEST_F(GameFormTest, ToTrayHidesBehindTheIconAndClosesTheScanPopup) {
    Start();
    CFormScan& scan = OpenScan(Point{600, 10});
    const Hwnd scanWindow = scan.GetHwnd();
    CFormGame& game = *module->m_formGame;
    Click(game, game.ToTrayButton());
    ASSERT_EQ(platform.ui.trayCalls.size(), 1u);
    const headless::TrayCall& add = platform.ui.trayCalls[0];
    EXPECT_TRUE(add.add);
    EXPECT_EQ(add.owner, game.GetHwnd());
    // The icon's id, which comes back as the first parameter of UM_TRAY_NOTIFY; the tray cases
    // below send 156 for that reason.
    EXPECT_EQ(add.id, 156u);
    EXPECT_EQ(add.callbackMessage, UM_TRAY_NOTIFY);
    EXPECT_EQ(add.iconId, picture::AppIcon);
    EXPECT_EQ(add.tip, L"Velmora");
    EXPECT_TRUE(game.IsTrayIconShown());
    EXPECT_FALSE(Window(game).visible);
    Pump();
    EXPECT_FALSE(Window(scanWindow).alive) << "the pop-up closes with the window";
}

TEST_F(GameFormTest, WithoutATrayHostToTrayMinimisesSoTheWindowIsNeverLost) {
    Start();
    CFormGame& game = EnterGame();
    // The window is hidden only once the icon has been added. When that fails it stays visible and
    // minimised, so the user can still reach it.
    platform.ui.trayAddSucceeds = false;
    Click(game, game.ToTrayButton());
    EXPECT_FALSE(game.IsTrayIconShown());
    EXPECT_TRUE(Window(game).visible);
    EXPECT_TRUE(Window(game).minimized);
}

TEST_F(GameFormTest, TheTrayIconBringsTheWindowBack) {
    const struct {
        const char* how;
        LParam mouse;
        // 0 marks a row in which no menu may open; it also decides how many menus are expected
        // below.
        int command;
    } cases[] = {
        {"left click", wm::LButtonUp, 0},
        {"double click", wm::LButtonDblClk, 0},
        {"menu 打开", wm::RButtonUp, kCmdTrayOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Start();
        CFormGame& game = EnterGame();
        Click(game, game.ToTrayButton());
        ASSERT_FALSE(Window(game).visible);
        platform.ui.menus.clear();
        platform.ui.menuAnswers = {c.command};
        // Sent as the tray would report it: the icon's id first, then the mouse message.
        platform.windows.SendToWindow(game.GetHwnd(), UM_TRAY_NOTIFY, 156, c.mouse);
        EXPECT_TRUE(Window(game).visible);
        EXPECT_FALSE(game.IsTrayIconShown());
        EXPECT_EQ(platform.ui.trayIcons, 0);
        EXPECT_EQ(platform.ui.menus.size(), c.command != 0 ? 1u : 0u);
        if (c.command != 0) {
            EXPECT_EQ(platform.ui.menus[0].menuId, 156);
        }
        module.reset();
    }
}

// Exit is asked twice over the same window. No leaves the window and its icon alone, Yes destroys
// both and shows the login again.
TEST_F(GameFormTest, TheTrayMenusExitAsksThenClosesTheWindow) {
    Start();
    CFormGame& game = EnterGame();
    const Hwnd window = game.GetHwnd();
    Click(game, game.ToTrayButton());
    platform.ui.menuAnswers = {kCmdTrayExit};
    platform.ui.messageBoxAnswers = {mb::IdNo};
    platform.windows.SendToWindow(window, UM_TRAY_NOTIFY, 156, wm::RButtonUp);
    ASSERT_EQ(platform.ui.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.ui.messageBoxes[0].text, L"此操作将退出游戏，是否继续？");
    EXPECT_EQ(platform.ui.messageBoxes[0].style, mb::YesNo | mb::DefButton2);
    EXPECT_TRUE(Window(window).alive);
    EXPECT_EQ(platform.ui.trayIcons, 1);

    platform.ui.menuAnswers = {kCmdTrayExit};
    platform.ui.messageBoxAnswers = {mb::IdYes};
    platform.windows.SendToWindow(window, UM_TRAY_NOTIFY, 156, wm::RButtonUp);
    EXPECT_FALSE(Window(window).alive);
    EXPECT_EQ(platform.ui.trayIcons, 0);
    EXPECT_TRUE(Window(Login()).visible);
}

// The page goes on running while its window is hidden, so a return can arrive then. The icon must
// go with the window, although nobody clicked it.
TEST_F(GameFormTest, AReturnWhileHiddenInTheTrayRemovesTheIcon) {
    Start();
    CFormGame& game = EnterGame();
    headless::HeadlessWebPage& page = PageOf(game);
    ASSERT_TRUE(page.LoadPending());
    Click(game, game.ToTrayButton());
    ASSERT_EQ(platform.ui.trayIcons, 1);
    page.PageNavigate(L"http://localhost/vlmr/wd/index.html?wd_returnlogin=1");
    EXPECT_EQ(module->m_formGame, nullptr);
    EXPECT_EQ(platform.ui.trayIcons, 0) << "no icon is left for a window that is gone";
}

TEST_F(GameFormTest, KeysAndMouseGoToTheGamePageFirst) {
    Start();
    CFormGame& game = EnterGame();
    headless::HeadlessWebPage& page = PageOf(game);
    // The page claims every message it is offered, so an answer of 0 from PreTranslate() below can
    // only mean that the message was not offered.
    page.forwardAnswer = 1;
    const Hwnd target = page.Handle();
    for (const std::uint32_t message :
         {wm::KeyDown, wm::KeyUp, wm::Char, wm::MouseMove, wm::LButtonDown, wm::MouseWheel}) {
        EXPECT_EQ(game.PreTranslate(Message{target, message, 'A', 0}), 1) << message;
    }
    EXPECT_EQ(game.PreTranslate(Message{target, wm::Paint, 0, 0}), 0);
    EXPECT_EQ(game.PreTranslate(Message{target, wm::MouseHover, 0, 0}), 0);
    // Six is the number of messages in the loop: the paint and hover messages were not passed on.
    EXPECT_EQ(page.forwarded.size(), 6u);
}

}  // namespace
