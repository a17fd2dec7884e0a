#include "forms_fixture.h"

#include "app/app_main.h"
#include "common/host_urls.h"
#include "platform/win_constants.h"
#include "skin_test_support.h"

using namespace platform;

namespace {

struct Picture {
    int id, width, height;
};

// The skin pictures the forms load, at the sizes of the artwork.
const Picture kPictures[] = {
    {183, 29, 30},   {184, 27, 27},  {185, 27, 27},  {186, 27, 27},  {187, 27, 27},
    {188, 45, 41},   {189, 45, 41},  {190, 123, 55}, {191, 123, 55}, {192, 33, 34},
    {193, 33, 34},   {194, 139, 55}, {195, 139, 55}, {198, 110, 55}, {199, 110, 55},
    {200, 136, 55},  {201, 136, 55}, {202, 38, 18},  {203, 38, 18},  {204, 25, 25},
    {205, 27, 27},   {206, 27, 27},  {207, 28, 27},  {208, 28, 27},  {209, 27, 27},
    {210, 27, 27},   {211, 38, 18},  {212, 38, 18},  {213, 59, 18},  {214, 59, 18},
    {215, 38, 18},   {216, 38, 18},  {217, 38, 18},  {218, 38, 18},  {219, 1500, 27},
    {221, 1500, 27}, {222, 3, 359},  {223, 469, 4},  {224, 27, 27},  {225, 27, 27},
    {228, 440, 4},   {229, 30, 30},  {230, 30, 30},  {231, 30, 30},  {240, 400, 160},
    {241, 80, 28},   {242, 80, 28},  {243, 80, 28},  {244, 360, 14}, {245, 360, 14},
};

// Red carries the id, so no two pictures look alike.
std::uint32_t ColourOf(int id) {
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
    const Picture* picture = FindPicture(id);
    if (picture == nullptr)
        return ::testing::AssertionFailure() << "no picture " << id << " in the table";
    if (!image.HasBitmap())
        return ::testing::AssertionFailure() << "no picture loaded, expected " << id;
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
    ASSERT_EQ(controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedControl& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(controls[i], e.control) << "added in this order";
        EXPECT_EQ(e.control->GetRect(), e.rect);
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
        std::vector<std::uint8_t> rgb;
        for (int i = 0; i < p.width * p.height; ++i) {
            rgb.push_back(static_cast<std::uint8_t>(c >> 16));
            rgb.push_back(static_cast<std::uint8_t>(c >> 8));
            rgb.push_back(static_cast<std::uint8_t>(c));
        }
        platform.resources.pngs[p.id] = skin_test::EncodePng(p.width, p.height, 3, rgb);
    }
    gameUrl = HostUrl(build_config::kWebHost,
                      L"/vlmr/wd/game.html?wd_username=bob&wd_server=12&wd_entergame=1");
}

void FormsTest::Start() {
    module = std::make_unique<CGlobalModule>();
    module->m_title = L"Velmora";
    module->m_windowClass = L"QuenTessal";
    RegisterAppWindowClass();  // once per process: later cases find it registered
    platform.windows.SetWorkArea(Rect{0, 0, 1920, 1040});
    module->m_formBack.SetContext(
        BackdropContext{module->m_windowClass, module->m_title, module->m_topMost, &Login()});
    module->m_formBack.SetRect(Rect{0, 0, 1200, 800});
    module->m_formBack.CreateBackdrop();
    Login().SetRect(Rect{0, 0, 1200, 800});
    ASSERT_TRUE(Login().CreateLogin(module->m_formBack.GetHwnd()));
    loginPage = &platform.web.LastPage();
    ASSERT_TRUE(loginPage->LoadPending(L"登录"));
    Pump();
}

CFormGame& FormsTest::EnterGame() {
    EXPECT_FALSE(LoginPage().PageNavigate(gameUrl)) << "the login view never loads it";
    Pump();
    EXPECT_TRUE(module->m_formGame) << "UM_OPEN_GAME opens the game form";
    return *module->m_formGame;
}

void FormsTest::ClickInPage(headless::HeadlessWebPage& page) {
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
    if (!module->m_formGame)
        EnterGame();
    platform.windows.SetCursorPosition(cursor);
    Click(*module->m_formGame, module->m_formGame->scanToPay);
    Pump();
    EXPECT_TRUE(module->m_formScan) << "UM_OPEN_SCAN opens the scan form";
    return *module->m_formScan;
}

headless::HeadlessWebPage& FormsTest::PageOf(CZRForm& form) {
    headless::HeadlessWebPage* page = platform.web.PageIn(form.GetHwnd());
    EXPECT_NE(page, nullptr);
    return page != nullptr ? *page : platform.web.LastPage();
}

void FormsTest::Mouse(CZRForm& form, std::uint32_t message, const CZRBaseControl& control) {
    const Rect r = control.m_rect;
    const LParam at =
        MakeLParam(static_cast<std::uint16_t>(r.left + 2), static_cast<std::uint16_t>(r.top + 2));
    platform.windows.SendToWindow(form.GetHwnd(), message,
                                  message == wm::LButtonUp ? 0 : mk::LButton, at);
}

void FormsTest::Click(CZRForm& form, CZRBaseControl& control) {
    const Hwnd hwnd = form.GetHwnd();
    Mouse(form, wm::LButtonDown, control);
    if (platform.windows.IsLiveWindow(hwnd))
        Mouse(form, wm::LButtonUp, control);
}

std::vector<std::wstring> FormsTest::OpenedUrls() {
    std::vector<std::wstring> out;
    for (const auto& call : platform.system.shellOpens)
        out.push_back(call.file == L"iexplore" ? call.parameters : call.file);
    return out;
}
