/*
 * Sets up the client that the form tests run against and brings its forms up. The constructor
 * fills the headless resources with one plain-coloured PNG for each picture in a table, and
 * HoldsPicture uses the same table to tell which of them a control loaded. Start builds the
 * module, the backdrop and the login form, in that order. From there the other forms open through
 * page navigations and clicks, which queue requests, so a helper pumps the messages before it
 * hands out the new form.
 */
#include "forms_fixture.h"

#include "app/app_main.h"
#include "common/host_urls.h"
#include "platform/win_constants.h"
#include "skin_test_support.h"

using namespace platform;

namespace {

// The size serves twice, for the PNG that is made and for the size HoldsPicture expects. A form
// that loads a further picture needs a row here.
struct Picture {
    int id, width, height;
};

// The skin pictures the forms load, at the sizes of the artwork.
const Picture kPictures[] = {
    {picture::LoginBackground, 29, 30},
    {picture::GameToTray, 27, 27},
    {picture::GameToTrayHover, 27, 27},
    {picture::GameClose, 27, 27},
    {picture::GameCloseHover, 27, 27},
    {picture::LoginClose, 45, 41},
    {picture::LoginCloseHover, 45, 41},
    {picture::LoginForum, 123, 55},
    {picture::LoginForumHover, 123, 55},
    {picture::LoginMinimise, 33, 34},
    {picture::LoginMinimiseHover, 33, 34},
    {picture::LoginHomePage, 139, 55},
    {picture::LoginHomePageHover, 139, 55},
    {picture::LoginTopUp, 110, 55},
    {picture::LoginTopUpHover, 110, 55},
    {picture::LoginCustomerService, 136, 55},
    {picture::LoginCustomerServiceHover, 136, 55},
    {picture::GameForum, 38, 18},
    {picture::GameForumHover, 38, 18},
    {picture::GameIcon, 25, 25},
    {picture::GameRestore, 27, 27},
    {picture::GameRestoreHover, 27, 27},
    {picture::GameMinimise, 28, 27},
    {picture::GameMinimiseHover, 28, 27},
    {picture::GameMaximise, 27, 27},
    {picture::GameMaximiseHover, 27, 27},
    {picture::GameOfficialSite, 38, 18},
    {picture::GameOfficialSiteHover, 38, 18},
    {picture::GameScanToPay, 59, 18},
    {picture::GameScanToPayHover, 59, 18},
    {picture::GameCustomerService, 38, 18},
    {picture::GameCustomerServiceHover, 38, 18},
    {picture::GameSettings, 38, 18},
    {picture::GameSettingsHover, 38, 18},
    {picture::GameTitleBar, 1500, 27},
    {picture::QqLoginTitleBar, 1500, 27},
    {picture::QqLoginSideBorder, 3, 359},
    {picture::QqLoginBottomBorder, 469, 4},
    {picture::QqLoginClose, 27, 27},
    {picture::QqLoginCloseHover, 27, 27},
    {picture::ScanBackground, 440, 4},
    {picture::ScanClose, 30, 30},
    {picture::ScanCloseHover, 30, 30},
    {picture::ScanClosePressed, 30, 30},
    {picture::UpgradeBackground, 400, 160},
    {picture::UpgradeCancel, 80, 28},
    {picture::UpgradeCancelHover, 80, 28},
    {picture::UpgradeCancelPressed, 80, 28},
    {picture::UpgradeTrack, 360, 14},
    {picture::UpgradeFill, 360, 14},
};

// Red carries the id, so no two pictures look alike.
std::uint32_t ColourOf(int id) {
    // Opaque ARGB with the low byte of the id in red, and green 0x33 and blue 0x77 throughout: an
    // id of 0x12 gives 0xFF123377. Two ids of equal size must differ in that low byte to be told
    // apart.
    return 0xFF000000u | (static_cast<std::uint32_t>(id & 0xFF) << 16) | 0x3377u;
}

const Picture* FindPicture(int id) {
    for (const Picture& p : kPictures) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

}  // namespace

::testing::AssertionResult HoldsPicture(const CSkinImage& image, int id) {
    // An id without a row is reported as such, so a slip in a test's expectation does not look
    // like a fault of the form.
    const Picture* picture = FindPicture(id);
    if (picture == nullptr)
        return ::testing::AssertionFailure() << "no picture " << id << " in the table";
    if (!image.HasBitmap())
        return ::testing::AssertionFailure() << "no picture loaded, expected " << id;
    // One pixel is enough, because the constructor fills the whole picture with a single colour.
    if (image.Width() != picture->width || image.Height() != picture->height ||
        image.Pixels().At(0, 0) != ColourOf(id)) {
        return ::testing::AssertionFailure()
               << "a " << image.Width() << " x " << image.Height() << " picture of colour "
               << std::hex << image.Pixels().At(0, 0) << ", expected picture " << std::dec << id;
    }
    return ::testing::AssertionSuccess();
}

void ExpectControls(const std::vector<CZRBaseControl*>& controls,
                    const std::vector<ExpectedControl>& expected) {
    // The loop indexes both lists with the same i, so a difference in length has to end the check.
    // ASSERT leaves this function alone, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedControl& e = expected[i];
        SCOPED_TRACE(e.name);
        // Compares addresses: the same kind of control in the wrong position fails.
        EXPECT_EQ(controls[i], e.control) << "added in this order";
        EXPECT_EQ(e.control->GetRect(), e.rect);
        // An image needs one picture in its list and a button three, as at() throws on a shorter
        // list. Labels match neither branch and are checked for order and place.
        if (auto* image = dynamic_cast<CZRImage*>(e.control)) {
            EXPECT_TRUE(HoldsPicture(image->m_image, e.pictures.at(0)));
        } else if (auto* button = dynamic_cast<CZRButton*>(e.control)) {
            EXPECT_TRUE(HoldsPicture(button->m_normalImage, e.pictures.at(0)));
            EXPECT_TRUE(HoldsPicture(button->m_hoverImage, e.pictures.at(1)));
            EXPECT_TRUE(HoldsPicture(button->m_pressedImage, e.pictures.at(2)));
            EXPECT_EQ(button->m_cursor, CursorShape::Hand);
        }
    }
}

FormsTest::FormsTest() {
    for (const Picture& p : kPictures) {
        const std::uint32_t c = ColourOf(p.id);
        // Three bytes a pixel without alpha. The decoded picture is opaque, which matches the 0xFF
        // that ColourOf puts on top.
        std::vector<std::uint8_t> rgb;
        for (int i = 0; i < p.width * p.height; ++i) {
            rgb.push_back(static_cast<std::uint8_t>(c >> 16));
            rgb.push_back(static_cast<std::uint8_t>(c >> 8));
            rgb.push_back(static_cast<std::uint8_t>(c));
        }
        // In place before Start creates the first form, since the forms take their skins from
        // these resources.
        platform.resources.pngs[p.id] = skin_test::EncodePng(p.width, p.height, 3, rgb);
    }
    // The user name and server in this address are what later turns up in the scan page's uid and
    // sid.
    gameUrl = HostUrl(build_config::kWebHost,
                      L"/vlmr/wd/game.html?wd_username=bob&wd_server=12&wd_entergame=1");
}

void FormsTest::Start() {
    module = std::make_unique<CGlobalModule>();
    // Title and class name come before the registration and the backdrop's context, which both
    // depend on them.
    module->m_title = L"Velmora";
    module->m_windowClass = L"QuenTessal";
    RegisterAppWindowClass();  // once per process: later cases find it registered
    platform.windows.SetWorkArea(Rect{0, 0, 1920, 1040});
    // The context points at the login form, which lives in the same module. The backdrop itself
    // must exist before CreateLogin, which takes its handle.
    module->m_formBack.SetContext(
        BackdropContext{module->m_windowClass, module->m_title, module->m_topMost, &Login()});
    module->m_formBack.SetRect(Rect{0, 0, 1200, 800});
    module->m_formBack.CreateBackdrop();
    Login().SetRect(Rect{0, 0, 1200, 800});
    ASSERT_TRUE(Login().CreateLogin(module->m_formBack.GetHwnd()));
    ASSERT_TRUE(LoginPage().LoadPending(L"登录"));
    Pump();
}

CFormGame& FormsTest::EnterGame() {
    // False means the navigation was refused. The address is taken as a request for the game, and
    // the form appears once the queued message runs.
    EXPECT_FALSE(LoginPage().PageNavigate(gameUrl)) << "the login view never loads it";
    Pump();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a reference.
    EXPECT_TRUE(module->m_formGame) << "UM_OPEN_GAME opens the game form";
    return *module->m_formGame;
}

void FormsTest::ClickInPage(headless::HeadlessWebPage& page) {
    // Given to the message filter alone and not to the window, so it counts as the player's click
    // without pressing anything on the page.
    Message click{page.Handle(), wm::LButtonDown, mk::LButton, 0};
    module->PreTranslateMessage(&click);
}

CFormQQLogin& FormsTest::OpenQQLogin(const std::wstring& query) {
    ClickInPage(LoginPage());  // the page's QQ link
    LoginPage().OpenWindow(
        HostUrl(build_config::kQqGatewayHost, L"/qqconn/oauth/redirect_to_login.php?" + query));
    // The request comes back as the view's own navigation, which the policy diverts.
    EXPECT_FALSE(LoginPage().LoadPending());
    Pump();
    EXPECT_TRUE(module->m_formQQLogin) << "UM_OPEN_QQ_LOGIN opens the QQ-login form";
    return *module->m_formQQLogin;
}

CFormScan& FormsTest::OpenScan(Point cursor) {
    // A test may open the pop-up twice: the second time the game window is already there and is
    // kept.
    if (!module->m_formGame)
        EnterGame();
    // Set before the click, as the pop-up is placed by the pointer's position.
    platform.windows.SetCursorPosition(cursor);
    Click(*module->m_formGame, module->m_formGame->ScanToPayButton());
    Pump();
    EXPECT_TRUE(module->m_formScan) << "UM_OPEN_SCAN opens the scan form";
    return *module->m_formScan;
}

headless::HeadlessWebPage& FormsTest::PageOf(CZRForm& form) {
    headless::HeadlessWebPage* page = platform.web.PageIn(form.GetHwnd());
    EXPECT_NE(page, nullptr);
    // After the failure is recorded, some page is still returned so that no null pointer is
    // dereferenced.
    return page != nullptr ? *page : platform.web.LastPage();
}

void FormsTest::Mouse(CZRForm& form, std::uint32_t message, const CZRBaseControl& control) {
    const Rect r = control.m_rect;
    // The point is in the form's own coordinates, packed into two 16-bit halves: a button at (245,
    // 0) is hit at (247, 2). A release carries no button flag, since the button is up by then.
    const LParam at =
        MakeLParam(static_cast<std::uint16_t>(r.left + 2), static_cast<std::uint16_t>(r.top + 2));
    platform.windows.SendToWindow(form.GetHwnd(), message,
                                  message == wm::LButtonUp ? 0 : mk::LButton, at);
}

void FormsTest::Click(CZRForm& form, CZRBaseControl& control) {
    // Read before the press, which may already close the window and take the form with it. The
    // release is then left out, as there is no window to send it to.
    const Hwnd hwnd = form.GetHwnd();
    Mouse(form, wm::LButtonDown, control);
    if (platform.windows.IsLiveWindow(hwnd))
        Mouse(form, wm::LButtonUp, control);
}

std::vector<std::wstring> FormsTest::OpenedUrls() {
    std::vector<std::wstring> out;
    // When the call starts iexplore the address is its parameter. Otherwise the address itself is
    // what was opened.
    for (const auto& call : platform.system.shellOpens)
        out.push_back(call.file == L"iexplore" ? call.parameters : call.file);
    return out;
}
