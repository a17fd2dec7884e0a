/*
 * Runs the login form and its backdrop on a headless platform and plays the web page inside it:
 * loads, failures, navigations, new windows and the end of its process. Start() builds both
 * windows with the start page pending; a case then commits or fails that load, acts, and reads the
 * window, the settings file, the opened URLs or the messages the login window received. Several
 * results travel as posted messages, so Received() runs the queue before it looks. That record
 * only grows, which is why checks that a message did not arrive come before the step that sends
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/app_main.h"
#include "app/global_module.h"
#include "app_fixture.h"
#include "common/host_urls.h"
#include "common/settings.h"
#include "forms/app_messages.h"
#include "forms_fixture.h"
#include "platform/win_constants.h"

namespace {

using namespace platform;

// The value does not fit a positive 32-bit integer, hence the cast; as a signed number it is
// negative.
constexpr std::int32_t kNotFound = static_cast<std::int32_t>(0x800C0005u);

// A login form built as the normal start builds it, over its backdrop, with the page of
// its view ready to be scripted.
class LoginFormTest : public AppTest {
  protected:
    void Start() {
        // Compared at the end of Start() to prove that exactly one page was added, which makes
        // LastPage() the login's page.
        const std::size_t pages = platform.web.PageCount();
        module = std::make_unique<CGlobalModule>();
        module->m_title = L"Velmora";
        module->m_windowClass = L"QuenTessal";
        RegisterAppWindowClass();  // once per process: later cases find it registered
        // Set before anything is shown, since the centring cases calculate with it: a 1200 x 800
        // form in 1600 x 900 lands at (200, 50).
        platform.windows.SetWorkArea(Rect{0, 0, 1600, 900});
        // The backdrop comes first because its window handle is passed to CreateLogin() and
        // becomes the login window's owner. It in turn receives a pointer to the login form, which
        // lives in the same module.
        module->m_formBack.SetContext(
            BackdropContext{module->m_windowClass, module->m_title, module->m_topMost, &Login()});
        module->m_formBack.SetRect(Rect{0, 0, 1200, 800});
        module->m_formBack.CreateBackdrop();
        Login().SetRect(Rect{0, 0, 1200, 800});
        // A failed ASSERT ends Start() alone; the calling case still goes on.
        ASSERT_TRUE(Login().CreateLogin(module->m_formBack.GetHwnd()));
        ASSERT_EQ(platform.web.PageCount(), pages + 1);
    }

    CFormLogin& Login() { return module->m_formLogin; }
    // Means the login's page only as long as no other page is created after it.
    headless::HeadlessWebPage& Page() { return platform.web.LastPage(); }
    const headless::HeadlessWindow& LoginWindow() {
        return *platform.windows.Find(Login().GetHwnd());
    }
    const headless::HeadlessWindow& BackWindow() {
        return *platform.windows.Find(module->m_formBack.GetHwnd());
    }
    // Whether message reached the login window's procedure (after the queue ran).
    bool Received(std::uint32_t message) {
        // Messages that were posted reach the procedure only when the queue runs. The list
        // searched below covers the window's whole life, so an early arrival also satisfies a
        // later question.
        platform.windows.PumpPending();
        const auto& got = LoginWindow().received;
        return std::find(got.begin(), got.end(), message) != got.end();
    }
    void Click(CZRBaseControl& control) {
        // Presses 2 pixels inside the control's top left corner. Both messages go straight to the
        // window, so PreTranslate() does not see them.
        const Rect r = control.GetRect();
        const LParam at = MakeLParam(static_cast<std::uint16_t>(r.left + 2),
                                     static_cast<std::uint16_t>(r.top + 2));
        platform.windows.SendToWindow(Login().GetHwnd(), wm::LButtonDown, mk::LButton, at);
        platform.windows.SendToWindow(Login().GetHwnd(), wm::LButtonUp, 0, at);
    }
    std::vector<std::wstring> OpenedUrls() {
        std::vector<std::wstring> out;
        // With iexplore as the program the URL is its parameter; otherwise the URL itself is what
        // was opened.
        for (const auto& call : platform.system.shellOpens)
            out.push_back(call.file == L"iexplore" ? call.parameters : call.file);
        return out;
    }

    // Cases with several rounds reset this and call Start() again, which gives each round new
    // windows and an empty message record.
    std::unique_ptr<CGlobalModule> module;
};

TEST_F(LoginFormTest, CreationStacksTheControlsAndLoadsTheStartPageInAHiddenView) {
    Start();
    CFormLogin& login = Login();
    // Compared as a list of addresses, so a control that is missing, added twice or out of order
    // fails the case.
    const std::vector<CZRBaseControl*> expected{
        &login.background, &login.minimise,        &login.close, &login.homePage,
        &login.topUp,      &login.customerService, &login.forum, &login.statusLine};
    EXPECT_EQ(login.m_controls, expected);
    EXPECT_EQ(login.close.GetRect(), (Rect{1024, 135, 1069, 176}));
    EXPECT_EQ(login.forum.GetRect(), (Rect{805, 182, 928, 237}));
    EXPECT_EQ(login.close.m_cursor, CursorShape::Hand);
    EXPECT_EQ(login.statusLine.GetText(), L"");
    // Until the first page is committed the view sits outside the form's client area, at negative
    // coordinates, so an unfinished page is not seen.
    EXPECT_EQ(Page().bounds, (Rect{-100, -100, -50, -50}));
    EXPECT_TRUE(login.view.blockNewWindows);
    ASSERT_FALSE(Page().navigations.empty());
    EXPECT_EQ(Page().navigations.back().url, module->GetStartUrl());
    EXPECT_GE(Page().focusRequests, 1);
    EXPECT_EQ(LoginWindow().owner, module->m_formBack.GetHwnd());
    // The layered style together with the colour key lets pixels of that one colour show what lies
    // behind the window.
    EXPECT_NE(LoginWindow().exStyle & wsx::Layered, 0u);
    EXPECT_EQ(LoginWindow().layeredKey, 0x00FF80FFu);
}

// Every control of the login form: its rectangle and its pictures (image: its picture;
// button: normal, hover, pressed), in the order they are added.
using LoginLayoutTest = FormsTest;

TEST_F(LoginLayoutTest, EveryControlHasTheRectangleAndPicturesOfItsRow) {
    Start();
    CFormLogin& login = Login();
    // Painted, so the status line's right edge follows its text.
    platform.windows.InvalidateArea(login.GetHwnd(), nullptr, false);
    Pump();
    // The rows follow the order of m_controls. The status line's right edge is calculated from its
    // text width, since painting moves it there; the other edges are fixed.
    const std::vector<ExpectedControl> expected = {
        {"background", &login.background, Rect{0, 0, 1200, 800}, {picture::LoginBackground}},
        {"minimise",
         &login.minimise,
         Rect{993, 136, 1026, 170},
         {picture::LoginMinimise, picture::LoginMinimiseHover, picture::LoginMinimiseHover}},
        {"close",
         &login.close,
         Rect{1024, 135, 1069, 176},
         {picture::LoginClose, picture::LoginCloseHover, picture::LoginCloseHover}},
        {"home page",
         &login.homePage,
         Rect{391, 182, 530, 237},
         {picture::LoginHomePage, picture::LoginHomePageHover, picture::LoginHomePageHover}},
        {"top-up",
         &login.topUp,
         Rect{530, 182, 640, 237},
         {picture::LoginTopUp, picture::LoginTopUpHover, picture::LoginTopUpHover}},
        {"customer service",
         &login.customerService,
         Rect{928, 182, 1064, 237},
         {picture::LoginCustomerService, picture::LoginCustomerServiceHover,
          picture::LoginCustomerServiceHover}},
        {"forum",
         &login.forum,
         Rect{805, 182, 928, 237},
         {picture::LoginForum, picture::LoginForumHover, picture::LoginForumHover}},
        {"status line",
         &login.statusLine,
         Rect{567, 443, 567 + login.statusLine.GetTextWidth(), 469},
         {}},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectControls(login.m_controls, expected));
    EXPECT_EQ(login.statusLine.m_cursor, CursorShape::Hand);
    // The background: the key-coloured block stretched, its 5-pixel margins kept, drawn
    // opaque; the status line's text.
    EXPECT_EQ(login.background.m_margins, (SkinMargins{5, 5, 5, 5}));
    EXPECT_FALSE(login.background.m_skinned);
    EXPECT_EQ(login.statusLine.TextColor(), 0x00FFFFu);
    EXPECT_EQ(login.statusLine.FontHeight(), 26);
}

// The first committed page makes the form appear: the view moves from its outside place to the
// page area, and both windows are centred and shown.
TEST_F(LoginFormTest, FirstCommitCentresBothWindowsShowsThePageAndReportsActivityOnce) {
    Start();
    ASSERT_TRUE(Page().LoadPending(L"登录"));
    EXPECT_EQ(Page().bounds, (Rect{390, 237, 390 + 674, 237 + 439}));
    EXPECT_TRUE(LoginWindow().visible);
    // (1600 - 1200) / 2 = 200, and (900 - 800) / 2 = 50 for the top. The backdrop has the same
    // size and lies at the same left edge.
    EXPECT_EQ(LoginWindow().bounds.left, 200);
    EXPECT_EQ(LoginWindow().bounds.top, 50);
    EXPECT_NE(LoginWindow().exStyle & wsx::ToolWindow, 0u);
    EXPECT_TRUE(BackWindow().visible);
    EXPECT_EQ(BackWindow().bounds.left, 200);
    EXPECT_TRUE(module->m_clientInfo.activeSent);
    EXPECT_TRUE(module->IsActiveReported());
    // Still the eight controls made at creation: showing the form adds none.
    EXPECT_EQ(Login().m_controls.size(), 8u);
}

TEST_F(LoginFormTest, TopMostSettingKeepsTheFormAboveOtherWindowsAfterShowing) {
    // Written before Start(), because the module's setting is handed to the backdrop while the
    // windows are being built.
    WriteSettings("[Common]\r\nTopMost=1\r\n");
    Start();
    EXPECT_NE(LoginWindow().exStyle & wsx::TopMost, 0u);
    ASSERT_TRUE(Page().LoadPending());
    // Checked a second time because the first commit moves and shows the windows, and either step
    // could drop the flag.
    EXPECT_NE(LoginWindow().exStyle & wsx::TopMost, 0u);
    EXPECT_NE(BackWindow().exStyle & wsx::TopMost, 0u);
}

TEST_F(LoginFormTest, AnnouncedUserNameUpdatesTheUserAndClearsTheServer) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    // Old values are put in first, so that a change and a clearing can both be seen.
    module->SetUserId(L"old");
    module->SetServerId(L"7");
    EXPECT_TRUE(Page().PageNavigate(L"http://localhost/vlmr/wd/next.html?wd_username=alice&x=1"));
    EXPECT_EQ(module->UserId(), L"alice");
    EXPECT_EQ(module->ServerId(), L"");
    module->SetServerId(L"7");
    // Here the URL has a server but no user name: the user stays alice, yet the server set to 7
    // just before is cleared and not replaced by 3.
    EXPECT_TRUE(Page().PageNavigate(L"http://localhost/vlmr/wd/other.html?wd_server=3"));
    EXPECT_EQ(module->UserId(), L"alice") << "a URL without a user name keeps the user";
    EXPECT_EQ(module->ServerId(), L"") << "wd_server counts only on the enter-game URL";
    EXPECT_FALSE(Received(UM_OPEN_GAME));
}

TEST_F(LoginFormTest, EnterGameLinkIsCancelledKeptForTheGameFormAndOpensTheGame) {
    const struct {
        std::wstring url;
        // A server that is left out and one that is given empty both end as an empty id; only a
        // real value such as 12 is kept.
        const wchar_t* server;
    } cases[] = {
        {HostUrl(build_config::kWebHost,
                 L"/vlmr/game.html?wd_username=bob&wd_server=12&wd_entergame=1"),
         L"12"},
        {HostUrl(build_config::kWebHost, L"/vlmr/game.html?wd_username=bob&wd_entergame=1"), L""},
        {HostUrl(build_config::kWebHost,
                 L"/vlmr/game.html?wd_username=bob&wd_server=&wd_entergame=1"),
         L""},
    };
    for (const auto& c : cases) {
        Start();
        ASSERT_TRUE(Page().LoadPending());
        // The count is compared after the navigation to show that the cancelled address never
        // became a request of the login view.
        const std::size_t requests = Page().Requests().size();
        EXPECT_FALSE(Page().PageNavigate(c.url)) << "cancelled: " << c.url;
        EXPECT_EQ(Page().Requests().size(), requests) << "the login view never loads it";
        EXPECT_EQ(Login().GetGameUrl(), c.url);
        EXPECT_EQ(module->UserId(), L"bob");
        EXPECT_EQ(module->ServerId(), c.server);
        EXPECT_TRUE(Received(UM_OPEN_GAME)) << c.url;
        // A new module per row, or the UM_OPEN_GAME of the row before would still be in the
        // window's record.
        module.reset();
    }
}

// Only the login page itself, the top-level document on the platform's hosts, enters the
// game. A frame of any host (a 1x1 frame reloaded every 100 ms), a page of another host or
// a new window with the marker never do, and none is loaded in the login view or sent to
// the outside browser; the platform's own page then still enters the game.
TEST_F(LoginFormTest, OnlyTheLoginPagesOwnEnterGameNavigationOpensTheGame) {
    // The same path and query serve every row below, so the rows differ only in who navigates and
    // to which host.
    const std::wstring query = L"/vlmr/wd/game.html?wd_username=bob&wd_server=1&wd_entergame=1";
    const std::wstring platformUrl = HostUrl(build_config::kWebHost, query);
    Start();
    ASSERT_TRUE(Page().LoadPending());
    Page().tellsFrames = true;  // as the WebBrowser control names a frame's browser
    const std::size_t requests = Page().Requests().size();
    const struct {
        const char* what;
        // Returns what the page's navigation returned: false means it was cancelled.
        std::function<bool()> navigate;
    } attacks[] = {
        {"a frame on another host",
         [&] { return Page().FrameNavigate(L"http://evil.example" + query); }},
        {"a frame on the platform host", [&] { return Page().FrameNavigate(platformUrl); }},
        {"another host", [&] { return Page().PageNavigate(L"http://evil.example" + query); }},
        {"another port", [&] { return Page().PageNavigate(L"http://localhost:1" + query); }},
        {"a host that starts alike",
         [&] {
             // The host has to match as a whole: a longer name that merely begins with the web
             // host is another host. In the last row the web host stands before the @, where it is
             // a user name, and the real host follows.
             return Page().PageNavigate(std::wstring(L"http://") + build_config::kWebHost +
                                        L".evil.example" + query);
         }},
        {"a user part",
         [&] {
             return Page().PageNavigate(std::wstring(L"http://") + build_config::kWebHost +
                                        L"@evil.example" + query);
         }},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.what);
        EXPECT_FALSE(attack.navigate()) << "cancelled";
        // Nothing is kept for the game form and nothing is posted, so a refused navigation leaves
        // no trace that a later step could pick up.
        EXPECT_EQ(Login().GetGameUrl(), L"");
        EXPECT_FALSE(Received(UM_OPEN_GAME));
    }
    // A target=_blank link or window.open to the enter-game URL, with the player's click.
    platform::Message click{Page().Handle(), wm::LButtonDown, mk::LButton, 0};
    // The click gives the new window the user's gesture, so the request is refused for its address
    // and not for a missing click.
    module->PreTranslateMessage(&click);
    Page().OpenWindow(platformUrl);
    EXPECT_FALSE(Page().LoadPending());
    EXPECT_EQ(OpenedUrls(), std::vector<std::wstring>{}) << "the id stays inside";
    EXPECT_FALSE(Received(UM_OPEN_GAME));
    EXPECT_EQ(Page().Requests().size(), requests) << "the login view loads none of them";

    // Comes last because Received() stays true once the message has arrived. It also shows that
    // the refusals above did not block the real entry.
    EXPECT_FALSE(Page().PageNavigate(platformUrl));
    EXPECT_EQ(Login().GetGameUrl(), platformUrl);
    EXPECT_TRUE(Received(UM_OPEN_GAME));
}

// The login page's web process ends (a crash, its memory limit): the retry line shows, and
// a retry brings the page back in a new process. While the game window is open the hidden
// login waits for its reload on the return.
TEST_F(LoginFormTest, TheEndOfTheLoginPagesProcessShowsTheRetryLine) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    EXPECT_EQ(Page().bounds, (Rect{390, 237, 390 + 674, 237 + 439}));
    Page().EndProcess();
    EXPECT_EQ(Login().statusLine.GetText(), L"检测到您的网络异常，点击这里重试！");
    // The view is moved out of the client area again, which leaves the status line free to be seen
    // and clicked.
    EXPECT_EQ(Page().bounds, (Rect{-100, -100, -50, -50}));
    EXPECT_TRUE(LoginWindow().visible);
    const std::size_t loads = Page().navigations.size();
    Click(Login().statusLine);
    // One click gives exactly one new load, and of the start page instead of the page that was
    // lost.
    EXPECT_EQ(Page().navigations.size(), loads + 1);
    EXPECT_EQ(Page().navigations.back().url, module->GetStartUrl());
    ASSERT_TRUE(Page().LoadPending());
    EXPECT_EQ(Page().bounds, (Rect{390, 237, 390 + 674, 237 + 439}));

    // After a return from the game, too; and never while the login is hidden.
    platform.windows.ShowWin(Login().GetHwnd(), sw::Hide);
    // While the login is hidden, as during a game, the end of the process must not bring the
    // window up. The reload that follows puts the page back without a click on the retry line.
    Page().EndProcess();
    EXPECT_FALSE(LoginWindow().visible);
    Login().ReloadStartPage();
    ASSERT_TRUE(Page().LoadPending());
    platform.windows.ShowWin(Login().GetHwnd(), sw::Show);
    // Visible again after the return, the form has to react as it did the first time, with the
    // view out of sight and a working retry.
    Page().EndProcess();
    EXPECT_EQ(Page().bounds, (Rect{-100, -100, -50, -50}));
    Click(Login().statusLine);
    ASSERT_TRUE(Page().LoadPending());
    EXPECT_EQ(Page().bounds, (Rect{390, 237, 390 + 674, 237 + 439}));
}

// Follows the start page through a failure, a retry and a success. The failure alone is enough to
// show the windows, since the user needs the retry line, and the later success only moves the view
// into place.
TEST_F(LoginFormTest, FailedStartPageRecordsTheUrlShowsTheRetryLineAndRetriesInPlace) {
    Start();
    Page().FailPending(kNotFound);
    EXPECT_EQ(common::ReadIniString(L"Error", L"ErrorUrl", L""), module->GetStartUrl());
    EXPECT_EQ(Login().statusLine.GetText(), L"检测到您的网络异常，点击这里重试！");
    EXPECT_EQ(Page().bounds, (Rect{-100, -100, -50, -50}));
    EXPECT_TRUE(LoginWindow().visible);
    EXPECT_TRUE(BackWindow().visible);
    EXPECT_EQ(LoginWindow().bounds.left, 200);

    platform.windows.SetWorkArea(Rect{0, 0, 1400, 1000});  // a retry must not move the pair
    const std::size_t loads = Page().navigations.size();
    // Changes the line from a clickable prompt to a waiting text. The cursor turns from hand to
    // arrow, and until the load ends further clicks are ignored, so no second load is started.
    Click(Login().statusLine);
    EXPECT_TRUE(Login().IsRetrying());
    EXPECT_EQ(Page().navigations.size(), loads + 1);
    EXPECT_EQ(Page().navigations.back().url, module->GetStartUrl());
    EXPECT_EQ(Login().statusLine.GetText(), L"正在检测您的网络环境，请稍后...");
    EXPECT_EQ(Login().statusLine.m_cursor, CursorShape::Arrow);

    Click(Login().statusLine);  // while it waits, a click does nothing
    EXPECT_EQ(Page().navigations.size(), loads + 1);
    EXPECT_EQ(Login().statusLine.GetText(), L"正在检测您的网络环境，请稍后...");

    ASSERT_TRUE(Page().LoadPending());
    EXPECT_EQ(Page().bounds, (Rect{390, 237, 390 + 674, 237 + 439}));
    // Centring again in the new work area would give (1400 - 1200) / 2 = 100; the old value of 200
    // shows that the windows were left alone.
    EXPECT_EQ(LoginWindow().bounds.left, 200) << "stays where it is";
    EXPECT_EQ(BackWindow().bounds.left, 200);
}

TEST_F(LoginFormTest, AFailedHugeUrlIsRecordedOnlyAsFarAsAUrlGoes) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    // A hostile page navigates to a failing URL of a megabyte.
    const std::wstring huge = L"http://localhost/" + std::wstring(1024 * 1024, L'a');
    ASSERT_TRUE(Page().PageNavigateFails(huge, kNotFound));
    // Reads the raw file instead of asking ReadIniString(), so that what was really written is
    // measured.
    const std::string settings = ReadSettings();
    const std::size_t at = settings.find("ErrorUrl=");
    // Without the key, the offsets below would be calculated from npos.
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = settings.find("\r\n", at);
    EXPECT_EQ(settings.substr(at + 9, end - at - 9),
              "http://localhost/" + std::string(2083 - 17, 'a'));
    EXPECT_LT(settings.size(), 4096u);
}

TEST_F(LoginFormTest, AfterReturningFromTheGameErrorsAndCommitsNeitherMoveNorShowTheForm) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    platform.windows.ShowWin(Login().GetHwnd(), sw::Hide);
    // Stands for the return from the game, after which the form is in another state: a failed load
    // is not recorded, no retry line appears and the hidden window stays hidden.
    Login().ReloadStartPage();
    EXPECT_TRUE(Login().ReturnedFromGame());
    EXPECT_EQ(Page().navigations.back().url, module->GetStartUrl());
    Page().FailPending(kNotFound);
    // The default "none" comes back because the key was never written; an empty default could not
    // tell that from an empty value.
    EXPECT_EQ(common::ReadIniString(L"Error", L"ErrorUrl", L"none"), L"none");
    EXPECT_EQ(Login().statusLine.GetText(), L"");
    EXPECT_FALSE(LoginWindow().visible);
}

TEST_F(LoginFormTest, NewWindowRequestsOpenOutsideExceptTheQqRedirect) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    // The request comes back as the view's own navigation, which the policy diverts.
    platform::Message linkClick{Page().Handle(), wm::LButtonDown, mk::LButton, 0};
    EXPECT_EQ(module->PreTranslateMessage(&linkClick), 0);  // the player clicks the link
    Page().OpenWindow(L"http://localhost/vlmr/news.html");
    EXPECT_FALSE(Page().LoadPending());
    EXPECT_EQ(OpenedUrls(), std::vector<std::wstring>{L"http://localhost/vlmr/news.html"});
    // Asked before the QQ link is used, as the message would stay in the record afterwards.
    EXPECT_FALSE(Received(UM_OPEN_QQ_LOGIN));

    const std::wstring qq =
        HostUrl(build_config::kQqGatewayHost, L"/qqconn/oauth/redirect_to_login.php?site=vlmr");
    // The player clicks the page's QQ link: the gesture lets the request through.
    platform::Message click{Page().Handle(), wm::LButtonDown, mk::LButton, 0};
    EXPECT_EQ(module->PreTranslateMessage(&click), 0);
    Page().OpenWindow(qq);
    EXPECT_FALSE(Page().LoadPending());
    // Still the one browser call from the news link. The address is kept in the form and announced
    // by a message instead.
    EXPECT_EQ(OpenedUrls().size(), 1u) << "the QQ redirect does not open a browser";
    EXPECT_EQ(Login().GetQQLoginUrl(), qq);
    EXPECT_TRUE(Received(UM_OPEN_QQ_LOGIN));
}

// The QQ redirect is the gateway's redirect address anywhere in a new-window request's URL,
// case and all; every other request opens in the user's browser.
TEST_F(LoginFormTest, OnlyTheGatewaysRedirectAddressOpensTheQqSignIn) {
    const std::wstring redirect =
        HostUrl(build_config::kQqGatewayHost, L"/qqconn/oauth/redirect_to_login.php");
    const struct {
        std::wstring url;
        // Whether the row should open the QQ sign-in. The address is searched for as plain text
        // anywhere in the URL: more text behind it, or a place inside another URL's query, still
        // counts, while .PHP, QQconn, a missing .php or another host does not.
        bool qq;
    } rows[] = {
        {redirect, true},
        {redirect + L"?site=vlmr", true},
        {redirect + L"x?site=vlmr", true},  // the address, then more of a name
        {HostUrl(build_config::kWebHost, L"/go?to=") + redirect, true},
        {HostUrl(build_config::kQqGatewayHost, L"/qqconn/oauth/redirect_to_login.PHP"), false},
        {HostUrl(build_config::kQqGatewayHost, L"/qqconn/oauth/redirect_to_login"), false},
        {HostUrl(build_config::kQqGatewayHost, L"/QQconn/oauth/redirect_to_login.php"), false},
        {HostUrl(build_config::kWebHost, L"/qqconn/oauth/redirect_to_login.php"), false},
    };
    for (const auto& row : rows) {
        // Copies each wide character to a narrow one, which is enough as these URLs are plain
        // ASCII.
        SCOPED_TRACE(std::string(row.url.begin(), row.url.end()));
        Start();
        ASSERT_TRUE(Page().LoadPending());
        platform::Message click{Page().Handle(), wm::LButtonDown, mk::LButton, 0};
        EXPECT_EQ(module->PreTranslateMessage(&click), 0);  // the player clicks the link
        Page().OpenWindow(row.url);
        EXPECT_FALSE(Page().LoadPending()) << "the login view loads neither";
        EXPECT_EQ(Received(UM_OPEN_QQ_LOGIN), row.qq);
        EXPECT_EQ(Login().GetQQLoginUrl(), row.qq ? row.url : L"");
        EXPECT_EQ(OpenedUrls(),
                  row.qq ? std::vector<std::wstring>{} : std::vector<std::wstring>{row.url});
        module.reset();
        // The list belongs to platform, which outlives the module, so the URLs of one row would
        // otherwise be counted in the next.
        platform.system.shellOpens.clear();
    }
}

TEST_F(LoginFormTest, LinkButtonsOpenPlatformPagesWithThePlayersIds) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    // Set only after the page has loaded, since a navigation in the login view can clear the
    // server id.
    module->SetUserId(L"alice");
    module->SetServerId(L"3");
    Click(Login().homePage);
    Click(Login().topUp);
    Click(Login().customerService);
    Click(Login().forum);
    // The home page is opened without the ids; the three redirect pages share this query, with
    // role_id left empty.
    const std::wstring query = L"?gid=1091&sid=3&uid=alice&role_id=";
    const std::vector<std::wstring> expected{
        HostUrl(build_config::kWebHost, L"/vlmr/"),
        HostUrl(build_config::kWebHost, L"/action/redirect_pay.php" + query),
        HostUrl(build_config::kWebHost, L"/action/redirect_kf.php" + query),
        HostUrl(build_config::kWebHost, L"/action/redirect_bbs.php" + query),
    };
    EXPECT_EQ(OpenedUrls(), expected);
}

TEST_F(LoginFormTest, MinimiseAndCloseButtons) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    Click(Login().minimise);
    // The button acts on the backdrop, which owns the login window.
    EXPECT_TRUE(BackWindow().minimized);

    platform.ui.messageBoxAnswers = {mb::IdNo};
    Click(Login().close);
    ASSERT_EQ(platform.ui.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.ui.messageBoxes[0].text, L"此操作将退出游戏，是否继续？");
    EXPECT_EQ(platform.ui.messageBoxes[0].style, mb::YesNo | mb::DefButton2);
    EXPECT_TRUE(LoginWindow().alive);

    platform.ui.messageBoxAnswers = {mb::IdYes};
    // Copied before the click, because the window behind it is destroyed and is looked up
    // afterwards by its old handle.
    const Hwnd window = Login().GetHwnd();
    Click(Login().close);
    EXPECT_FALSE(platform.windows.Find(window)->alive);
    // PumpPending() returns true when the queue holds the request to quit.
    EXPECT_TRUE(platform.windows.PumpPending()) << "destroying the window ends the loop";
    EXPECT_EQ(platform.windows.QuitCode(), 0);
}

TEST_F(LoginFormTest, KeyboardRoutingToThePage) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    const Hwnd page = Page().Handle();
    const auto key = [&](std::uint32_t message, WParam code) {
        return Login().PreTranslate(Message{page, message, code, 0});
    };
    // The page claims whatever it is given, so the result of PreTranslate() shows only whether the
    // form passed the key on.
    Page().forwardAnswer = 1;
    // Ctrl counts as the keyboard holds it now, not as the messages the form happened to
    // see: its own key messages change nothing.
    const struct {
        std::uint32_t message;
        WParam key;
        bool ctrlHeld;
        // A released key goes to the page in each row that has one. Of the pressed keys only some
        // pass: Tab, Return and 0x2E alone, and V, C, X and Z while Ctrl is held. A stays out even
        // with Ctrl.
        bool routed;
    } cases[] = {
        {wm::KeyDown, 'A', false, false},         {wm::KeyUp, 'A', false, true},
        {wm::KeyDown, vk::Tab, false, true},      {wm::KeyDown, vk::Return, false, true},
        {wm::KeyDown, 0x2E, false, true},         {wm::KeyDown, 'V', false, false},
        {wm::KeyDown, vk::Control, false, false}, {wm::KeyDown, 'V', false, false},
        {wm::KeyDown, 'V', true, true},           {wm::KeyDown, 'C', true, true},
        {wm::KeyDown, 'X', true, true},           {wm::KeyDown, 'Z', true, true},
        {wm::KeyDown, 'A', true, false},          {wm::KeyUp, vk::Control, true, true},
        {wm::KeyDown, 'X', false, false},
    };
    for (const auto& c : cases) {
        // Sets the keyboard's state apart from the messages. The row that presses Ctrl with the
        // state left at false is followed by a V that is not passed on, so the form cannot be
        // counting messages.
        platform.windows.SetKeyDown(vk::Control, c.ctrlHeld);
        const std::size_t before = Page().forwarded.size();
        const int consumed = key(c.message, c.key);
        EXPECT_EQ(Page().forwarded.size() > before, c.routed) << c.message << " " << c.key;
        // Passing on and consuming go together: a key given to the page must not be handled again
        // by the form.
        EXPECT_EQ(consumed != 0, c.routed) << c.message << " " << c.key;
    }
}

TEST_F(LoginFormTest, ButtonDownPutsTheBackdropUnderTheFormAndTheBackgroundDragsIt) {
    Start();
    ASSERT_TRUE(Page().LoadPending());
    // Moves only the backdrop, to (10, 20), so the two windows lie apart before the press.
    platform.windows.PlaceWindow(module->m_formBack.GetHwnd(), nullptr, 10, 20, 0, 0,
                                 swp::NoSize | swp::NoZOrder);
    const Rect login = LoginWindow().bounds;
    // The press brings the backdrop back under the form, and the answer 0 lets the message travel
    // on to the control that was hit. The size is left alone, as the width of 1200 below shows.
    EXPECT_EQ(Login().PreTranslate(Message{Login().GetHwnd(), wm::LButtonDown, 0, 0}), 0);
    EXPECT_EQ(BackWindow().bounds.left, login.left);
    EXPECT_EQ(BackWindow().bounds.top, login.top);
    EXPECT_EQ(BackWindow().bounds.Width(), 1200);

    // On the see-through background the button starts a move of the window; on a button
    // it does not.
    Click(Login().forum);
    EXPECT_EQ(LoginWindow().systemMoves, 0);
    // The point (20, 20) lies on the background and outside the buttons, so this press starts the
    // move.
    platform.windows.SendToWindow(Login().GetHwnd(), wm::LButtonDown, mk::LButton,
                                  MakeLParam(20, 20));
    EXPECT_EQ(LoginWindow().systemMoves, 1);
}

TEST_F(LoginFormTest, TheDesktopsCloseRequestAsksAsTheCloseButtonDoes) {
    // Alt+F4 on the login window or on the artwork: WM_CLOSE from the system.
    for (const bool onBackdrop : {false, true}) {
        SCOPED_TRACE(onBackdrop ? "backdrop" : "login window");
        Start();
        ASSERT_TRUE(Page().LoadPending());
        // The backdrop has to pass the request on: whichever window is asked to close, the same
        // question appears and Yes ends the login window.
        const Hwnd target = onBackdrop ? module->m_formBack.GetHwnd() : Login().GetHwnd();
        const Hwnd window = Login().GetHwnd();
        platform.ui.messageBoxes.clear();
        platform.ui.messageBoxAnswers = {mb::IdNo};
        platform.windows.SendToWindow(target, wm::Close, 0, 0);
        ASSERT_EQ(platform.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.ui.messageBoxes[0].text, L"此操作将退出游戏，是否继续？");
        EXPECT_EQ(platform.ui.messageBoxes[0].style, mb::YesNo | mb::DefButton2);
        EXPECT_TRUE(platform.windows.Find(window)->alive);
        EXPECT_TRUE(BackWindow().alive);

        platform.ui.messageBoxAnswers = {mb::IdYes};
        platform.windows.SendToWindow(target, wm::Close, 0, 0);
        EXPECT_FALSE(platform.windows.Find(window)->alive);
        EXPECT_TRUE(platform.windows.PumpPending()) << "destroying the window ends the loop";
        EXPECT_EQ(platform.windows.QuitCode(), 0);
        module.reset();
    }
}

TEST_F(LoginFormTest, ThePairIsCentredOnTheWholeWorkArea) {
    Start();
    // Changed after the windows were created but before the first commit, so the centring has to
    // read the work area when it shows them.
    platform.windows.SetWorkArea(Rect{60, 40, 1920, 1080});  // panels on the left and top
    ASSERT_TRUE(Page().LoadPending());
    // 60 + (1860 - 1200) / 2 = 390 and 40 + (1040 - 800) / 2 = 160; leaving out the offset would
    // put the pair at (330, 120).
    EXPECT_EQ(LoginWindow().bounds.left, 390);
    EXPECT_EQ(LoginWindow().bounds.top, 160);
    EXPECT_EQ(BackWindow().bounds.left, 390);
    EXPECT_EQ(BackWindow().bounds.top, 160);
}

}  // namespace
