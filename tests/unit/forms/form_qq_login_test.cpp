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
using QQLoginFormTest = FormsTest;

TEST_F(QQLoginFormTest, OpensCentredWithItsFrameAndLoadsTheGatewayUrl) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    const std::vector<ExpectedControl> expected = {
        {"title bar", &qq.titleBar, Rect{0, 0, 880, 27}, {picture::QqLoginTitleBar}},
        {"left border", &qq.leftBorder, Rect{0, 27, 3, 420}, {picture::QqLoginSideBorder}},
        {"right border", &qq.rightBorder, Rect{697, 27, 880, 420}, {picture::QqLoginSideBorder}},
        {"bottom border", &qq.bottomBorder, Rect{0, 416, 880, 420}, {picture::QqLoginBottomBorder}},
        {"close",
         &qq.close,
         Rect{853, 0, 880, 27},
         {picture::QqLoginClose, picture::QqLoginCloseHover, picture::QqLoginCloseHover}},
        // The label's right edge follows its text once painted.
        {"title label", &qq.titleLabel, Rect{5, 2, 5 + qq.titleLabel.GetTextWidth(), 22}, {}},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectControls(qq.m_controls, expected));
    EXPECT_EQ(qq.titleLabel.GetText(), L"账号安全登录");
    EXPECT_EQ(qq.titleLabel.TextColor(), 0x00FFFFu);
    EXPECT_EQ(qq.view.GetViewRect(), (Rect{3, 27, 877, 416}));
    EXPECT_TRUE(qq.view.blockNewWindows);

    const headless::HeadlessWindow& window = Window(qq);
    EXPECT_EQ(window.bounds, (Rect{520, 310, 520 + 880, 310 + 420}));
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.exStyle & wsx::TopMost, 0u);
    EXPECT_EQ(window.style & (ws::SysMenu | ws::MinimizeBox), ws::SysMenu | ws::MinimizeBox);
    ASSERT_FALSE(PageOf(qq).navigations.empty());
    EXPECT_EQ(PageOf(qq).navigations.back().url, Login().GetQQLoginUrl());
    EXPECT_TRUE(Window(Login()).visible) << "the login screen stays";
}

TEST_F(QQLoginFormTest, TopMostSettingMakesThePopupTopMost) {
    // Written before Start so that the setting is already in place when the module comes up.
    WriteSettings("[Common]\r\nTopMost=1\r\n");
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    EXPECT_NE(Window(qq).exStyle & wsx::TopMost, 0u);
    EXPECT_EQ(platform.windows.ZOrder().front(), qq.GetHwnd());
}

TEST_F(QQLoginFormTest, ASignInOnTheAccountHostIsHandedToTheLoginViewOnce) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    headless::HeadlessWebPage& page = PageOf(qq);
    ASSERT_TRUE(page.LoadPending(L"QQ登录"));
    const Hwnd window = qq.GetHwnd();
    // A gateway page is an ordinary step of the sign-in, so it loads in the pop-up and the window
    // stays open.
    ASSERT_TRUE(page.PageNavigate(HostUrl(build_config::kQqGatewayHost, L"/qqconn/signin.php")));
    EXPECT_TRUE(Window(window).alive);

    const std::wstring signedIn =
        HostUrl(build_config::kAccountHost, L"/login?go=http%3A%2F%2Flocalhost%2Fvlmr&t=81");
    // Both counts are taken just before the sign-in, so the checks below measure only what that
    // one navigation causes.
    const std::size_t loginLoads = LoginPage().navigations.size();
    const std::size_t qqRequests = page.Requests().size();
    // A false result means the navigation was refused. The address must be fetched by the login
    // view alone; a fetch here as well would request it twice.
    EXPECT_FALSE(page.PageNavigate(signedIn)) << "the pop-up's view does not load it";
    EXPECT_EQ(page.Requests().size(), qqRequests);
    EXPECT_FALSE(Window(window).alive) << "no QQ pop-up";
    EXPECT_EQ(qq.GetHwnd(), nullptr);
    ASSERT_EQ(LoginPage().navigations.size(), loginLoads + 1);
    EXPECT_EQ(LoginPage().navigations.back().url, signedIn);
    // The hand-over only queues a navigation. Loading it turns it into a request, which the count
    // below needs in order to prove there was exactly one.
    ASSERT_TRUE(LoginPage().LoadPending());
    const auto& requests = LoginPage().Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), signedIn), 1);
}

// A sign-in page whose click handler opens a window and then goes to the signed-in
// address (with the player's account in it): the engine announces the page's navigation
// first. The hand-over still happens, and only the new window's own page goes outside.
TEST_F(QQLoginFormTest, ANewWindowOfTheSignInClickLeavesTheHandOverAlone) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    headless::HeadlessWebPage& page = PageOf(qq);
    ASSERT_TRUE(page.LoadPending(L"QQ登录"));
    const Hwnd window = qq.GetHwnd();
    const std::wstring signedIn = HostUrl(build_config::kAccountHost, L"/login?go=x&user=7");
    ClickInPage(page);
    page.OpenWindow(L"http://localhost/qq/anything");
    EXPECT_FALSE(page.Announce(signedIn));
    Pump();
    EXPECT_EQ(OpenedUrls(), std::vector<std::wstring>{}) << "the account stays inside";
    EXPECT_FALSE(Window(window).alive);
    EXPECT_EQ(LoginPage().navigations.back().url, signedIn);
}

TEST_F(QQLoginFormTest, OtherHostsOrPathsAreNotTheSignedInAddress) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    headless::HeadlessWebPage& page = PageOf(qq);
    ASSERT_TRUE(page.LoadPending());
    const std::size_t loginLoads = LoginPage().navigations.size();
    // Each address misses the accepted one in a single respect: the first has the wrong host, the
    // second the wrong path, and the third has the right host and path but an https scheme. All
    // three must load in the pop-up as normal pages.
    for (const std::wstring& url :
         {HostUrl(build_config::kQqGatewayHost, L"/login?go=x"),
          HostUrl(build_config::kAccountHost, L"/logout?go=x"),
          std::wstring(L"https://") + build_config::kAccountHost + L"/login?go=x"}) {
        EXPECT_TRUE(page.PageNavigate(url)) << std::string(url.begin(), url.end());
    }
    EXPECT_TRUE(Window(qq).alive);
    EXPECT_EQ(LoginPage().navigations.size(), loginLoads);
}

// The signed-in address is the account host's "/login?go" anywhere in the URL, case and
// all; row by row, whether the pop-up hands the URL to the login view and closes.
TEST_F(QQLoginFormTest, TheHandOverTakesTheSignedInAddressAndNothingElse) {
    Start();
    const std::wstring account = HostUrl(build_config::kAccountHost, L"");
    const struct {
        std::wstring url;
        bool handedOver;
    } rows[] = {
        {account + L"/login?go=x", true},
        {account + L"/login?go", true},
        {account + L"/login?gone=1", true},  // the address, then a longer key
        {HostUrl(build_config::kQqGatewayHost, L"/back?to=") + account + L"/login?go=x", true},
        {account + L"/login?Go=x", false},
        {account + L"/login?g=o", false},
        {account + L"/login?", false},
        {account + L"/login/?go=x", false},
        {account + L"/Login?go=x", false},
        {account + L"/login?x=1&go=x", false},
        {HostUrl(build_config::kQqGatewayHost, L"/login?go=x"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.url.begin(), row.url.end()));
        CFormQQLogin& qq = OpenQQLogin();
        headless::HeadlessWebPage& page = PageOf(qq);
        ASSERT_TRUE(page.LoadPending());
        const Hwnd window = qq.GetHwnd();
        const std::size_t loginLoads = LoginPage().navigations.size();
        EXPECT_EQ(page.PageNavigate(row.url), !row.handedOver) << "the pop-up loads it itself";
        EXPECT_EQ(Window(window).alive, !row.handedOver);
        if (row.handedOver) {
            ASSERT_EQ(LoginPage().navigations.size(), loginLoads + 1);
            EXPECT_EQ(LoginPage().navigations.back().url, row.url);
            ASSERT_TRUE(LoginPage().LoadPending());
        } else {
            EXPECT_EQ(LoginPage().navigations.size(), loginLoads);
        }
    }
}

TEST_F(QQLoginFormTest, ASecondRequestReplacesThePopup) {
    Start();
    CFormQQLogin& first = OpenQQLogin(L"site=vlmr&n=1");
    const Hwnd firstWindow = first.GetHwnd();
    // AllWindows keeps closed windows too, so replacing the pop-up raises the count by exactly one
    // although the number of live ones stays the same.
    const std::size_t windowsBefore = platform.windows.AllWindows().size();
    CFormQQLogin& second = OpenQQLogin(L"site=vlmr&n=2");
    EXPECT_NE(&first, &second);
    EXPECT_FALSE(Window(firstWindow).alive);
    // The record of received messages outlives the window, which lets the test prove that the
    // first pop-up was closed by message.
    const auto& got = Window(firstWindow).received;
    EXPECT_NE(std::find(got.begin(), got.end(), UM_CLOSE_QQ_LOGIN), got.end());
    // The first window was gone before the second was made.
    ASSERT_EQ(platform.windows.AllWindows().size(), windowsBefore + 1);
    EXPECT_TRUE(Window(second).alive);
    EXPECT_EQ(PageOf(second).navigations.back().url, Login().GetQQLoginUrl());
    EXPECT_NE(Login().GetQQLoginUrl().find(L"n=2"), std::wstring::npos);
    int live = 0;
    // Counts live windows that host a web page, leaving out the login screen. The conditional
    // applies to the whole && expression, so each window adds 1 or 0.
    for (const Hwnd h : platform.windows.LiveWindows())
        live += platform.web.PageIn(h) != nullptr && h != Login().GetHwnd() ? 1 : 0;
    EXPECT_EQ(live, 1) << "one QQ pop-up";
}

TEST_F(QQLoginFormTest, CloseButtonReturnLinkAndCloseMessageEachCloseIt) {
    Start();
    const struct {
        const char* how;
        int kind;
    } cases[] = {
        {"close button", 0}, {"return link", 1}, {"UM_CLOSE_QQ_LOGIN", 2}, {"WM_CLOSE", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Every round opens a new pop-up under the same module, so each way of closing must also
        // leave the form able to open again.
        CFormQQLogin& qq = OpenQQLogin();
        const Hwnd window = qq.GetHwnd();
        switch (c.kind) {
            case 0:
                Click(qq, qq.close);
                break;
            case 1:
                // The first page is loaded before the link is followed, so the return address
                // arrives as a navigation from a page already shown.
                PageOf(qq).LoadPending();
                PageOf(qq).PageNavigate(L"http://localhost/vlmr/wd/index.html?wd_returnlogin=1");
                break;
            case 2:
                platform.windows.SendToWindow(window, UM_CLOSE_QQ_LOGIN, 0, 0);
                break;
            default:
                platform.windows.SendToWindow(window, wm::Close, 0, 0);
                break;
        }
        EXPECT_FALSE(Window(window).alive);
        EXPECT_TRUE(Window(Login()).visible) << "the login window stays as it was";
    }
}

TEST_F(QQLoginFormTest, TheTitleBarMovesThePopup) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    Mouse(qq, wm::LButtonDown, qq.titleBar);
    Mouse(qq, wm::LButtonDown, qq.titleLabel);
    EXPECT_EQ(Window(qq).systemMoves, 2);
    // The close button lies on the title bar's strip but must take the press itself, so the count
    // stays at the 2 moves made by the bar and its label.
    Mouse(qq, wm::LButtonDown, qq.close);
    EXPECT_EQ(Window(qq).systemMoves, 2);
}

// The pop-up's web process ends: the pop-up closes, and the login or game stays.
TEST_F(QQLoginFormTest, TheEndOfThePopUpsProcessClosesIt) {
    Start();
    CFormQQLogin& popup = OpenQQLogin();
    headless::HeadlessWebPage& page = PageOf(popup);
    ASSERT_TRUE(page.LoadPending());
    const platform::Hwnd hwnd = popup.GetHwnd();
    page.EndProcess();
    Pump();
    EXPECT_FALSE(Window(hwnd).alive);
}

TEST_F(QQLoginFormTest, LinksThatAskForANewWindowOpenOutside) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    headless::HeadlessWebPage& page = PageOf(qq);
    ASSERT_TRUE(page.LoadPending());
    ClickInPage(page);  // the player clicks the link
    page.OpenWindow(L"http://localhost/qq/help.html");
    EXPECT_FALSE(page.LoadPending());
    EXPECT_EQ(OpenedUrls(), std::vector<std::wstring>{L"http://localhost/qq/help.html"});
    EXPECT_TRUE(Window(qq).alive);
}

TEST_F(QQLoginFormTest, KeysFollowTheLoginPagesRuleAndTheFilterAsksThePopupFirst) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    headless::HeadlessWebPage& page = PageOf(qq);
    // The page claims every message it is given, so a non-zero filter result and a new entry in
    // forwarded must go together.
    page.forwardAnswer = 1;
    const Hwnd target = page.Handle();
    // A plain letter is held back on key down but passed on key up; with Ctrl held, V and Z pass
    // on key down as well. Tab, Return and 0x2E need no Ctrl, and mouse messages are never routed.
    const struct {
        std::uint32_t message;
        WParam key;
        bool ctrlHeld;
        bool routed;
    } cases[] = {
        {wm::KeyDown, 'A', false, false},    {wm::KeyUp, 'A', false, true},
        {wm::KeyDown, vk::Tab, false, true}, {wm::KeyDown, vk::Return, false, true},
        {wm::KeyDown, 0x2E, false, true},    {wm::KeyDown, 'V', false, false},
        {wm::KeyDown, 'V', true, true},      {wm::KeyDown, 'Z', true, true},
        {wm::LButtonDown, 0, false, false},
    };
    ASSERT_EQ(platform.windows.GetForeground(), qq.GetHwnd());
    for (const auto& c : cases) {
        // Set in every round, so a held Ctrl from one row cannot leak into the next.
        platform.windows.SetKeyDown(vk::Control, c.ctrlHeld);
        Message msg{target, c.message, c.key, 0};
        // forwarded grows over the whole loop, so each row compares against its own starting size.
        const std::size_t before = page.forwarded.size();
        EXPECT_EQ(module->PreTranslateMessage(&msg) != 0, c.routed) << c.message << " " << c.key;
        EXPECT_EQ(page.forwarded.size() > before, c.routed) << c.message << " " << c.key;
    }
}

TEST_F(QQLoginFormTest, ItIsOwnedByTheLoginWindowAndCentredOnTheWholeWorkArea) {
    Start();
    // A panel along the top and one on the left move the work area's left and top edges.
    platform.windows.SetWorkArea(Rect{60, 40, 1920, 1080});
    CFormQQLogin& qq = OpenQQLogin();
    EXPECT_EQ(Window(qq).owner, Login().GetHwnd()) << "above the login, no taskbar entry";
    EXPECT_EQ(Window(qq).bounds, (Rect{550, 350, 550 + 880, 350 + 420}));
}

TEST_F(QQLoginFormTest, EscClosesThePopupAndTheLoginScreenStays) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    const Hwnd window = qq.GetHwnd();
    ASSERT_EQ(platform.windows.GetForeground(), window);
    Message key{PageOf(qq).Handle(), wm::KeyDown, vk::Escape, 0};
    EXPECT_NE(module->PreTranslateMessage(&key), 0);
    EXPECT_FALSE(Window(window).alive);
    EXPECT_TRUE(Window(Login()).visible);
}

TEST_F(QQLoginFormTest, TheHandOverLeavesTheLoginPairWhereThePlayerPutIt) {
    Start();
    // The player drags the pair away from the centre.
    platform.windows.PlaceWindow(module->m_formBack.GetHwnd(), nullptr, 30, 40, 0, 0,
                                 swp::NoSize | swp::NoZOrder);
    ASSERT_EQ(Window(Login()).bounds.left, 30);
    CFormQQLogin& qq = OpenQQLogin();
    headless::HeadlessWebPage& page = PageOf(qq);
    ASSERT_TRUE(page.LoadPending());
    page.PageNavigate(
        HostUrl(build_config::kAccountHost, L"/login?go=http%3A%2F%2Flocalhost%2Fvlmr&t=81"));
    ASSERT_TRUE(LoginPage().LoadPending());
    for (CZRForm* form :
         {static_cast<CZRForm*>(&Login()), static_cast<CZRForm*>(&module->m_formBack)}) {
        EXPECT_EQ(Window(*form).bounds.left, 30);
        EXPECT_EQ(Window(*form).bounds.top, 40);
        EXPECT_TRUE(Window(*form).visible);
    }
}

}  // namespace
