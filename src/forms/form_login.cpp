#include "forms/form_login.h"

#include <cstdio>

#include "common/diagnostics_log.h"
#include "common/host_urls.h"
#include "common/open_url.h"
#include "common/picture_ids.h"
#include "common/settings.h"
#include "forms/app_messages.h"
#include "forms/control_names.h"
#include "forms/form_common.h"
#include "forms/form_host.h"
#include "forms/page_url.h"
#include "forms/platform_page_url.h"
#include "platform/platform.h"
#include "platform/start_trace.h"
#include "platform/text_encoding.h"
#include "platform/win_constants.h"
#include "skin/form_styles.h"
#include "skin/skin_image.h"
#include "skin/work_area.h"

using namespace platform;

namespace {

const wchar_t* const kErrorText = L"检测到您的网络异常，点击这里重试！";
const wchar_t* const kCheckingText = L"正在检测您的网络环境，请稍后...";
// The longest URL the Windows web control takes (2083 characters): Error/ErrorUrl keeps at
// most this much of a failed URL.
constexpr std::size_t kMaxErrorUrlUnits = 2083;

// The hover picture also fills the third picture slot, so that state looks the same as hovering.
void SetUpButton(CZRButton& button, int normal, int hover, const Rect& rect) {
    button.SetImages(normal, hover, hover);
    button.SetRect(rect);
    button.m_cursor = CursorShape::Hand;
}

// The QQ-login gateway's redirect address that a page's new-window request may carry.
std::wstring QqRedirectAddress() {
    return HostUrl(build_config::kQqGatewayHost, L"/qqconn/oauth/redirect_to_login.php");
}

}  // namespace

bool CFormLogin::CreateLogin(Hwnd owner) {
    if (!Create(m_host.WindowClass(), m_host.Title(), owner))
        return false;
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    windows.SetStyle(hwnd, (windows.GetStyle(hwnd) & ~kPopupFrameStyles) | kMinimisableStyles);
    std::uint32_t ex = (windows.GetExStyle(hwnd) & ~kDialogFrameExStyles) | wsx::Layered;
    if (m_host.TopMost())
        ex |= wsx::TopMost;
    windows.SetExStyle(hwnd, ex);
    windows.SetLayeredAttributes(hwnd, kSkinKeyColor, 0, lwa::ColorKey);
    CreateControls();
    return true;
}

void CFormLogin::CreateControls() {
    // The view comes first, so that the page loads while the buttons' pictures decode; the
    // controls' order is unchanged by it. Hidden outside the client area until the page
    // has loaded.
    view.Create(GetHwnd(), Rect{-100, -100, -50, -50}, L"about:blank");
    view.m_notify.AddHandler(this, &CFormLogin::OnWebNotify);
    view.blockNewWindows = true;
    view.Navigate(m_host.StartUrl(), std::string());
    view.FocusDocument();

    // A block of the key colour stretched over the whole form: the artwork shows through.
    background.m_alphaImage = LoadSkinImage(background.m_image, picture::LoginBackground);
    background.SetRect(Rect{0, 0, 1200, 800});
    background.m_skinned = false;  // a plain stretched copy
    background.m_margins = SkinMargins{5, 5, 5, 5};
    background.m_fillRect = true;
    AddControl(&background);

    SetUpButton(minimise, picture::LoginMinimise, picture::LoginMinimiseHover,
                Rect{993, 136, 1026, 170});
    AddControl(&minimise);
    SetUpButton(close, picture::LoginClose, picture::LoginCloseHover, Rect{1024, 135, 1069, 176});
    AddControl(&close);
    SetUpButton(homePage, picture::LoginHomePage, picture::LoginHomePageHover,
                Rect{391, 182, 530, 237});
    AddControl(&homePage);
    SetUpButton(topUp, picture::LoginTopUp, picture::LoginTopUpHover, Rect{530, 182, 640, 237});
    AddControl(&topUp);
    SetUpButton(customerService, picture::LoginCustomerService, picture::LoginCustomerServiceHover,
                Rect{928, 182, 1064, 237});
    AddControl(&customerService);
    SetUpButton(forum, picture::LoginForum, picture::LoginForumHover, Rect{805, 182, 928, 237});
    AddControl(&forum);

    statusLine.SetRect(Rect{567, 443, 887, 469});
    statusLine.SetTextColor(0x00FFFF, false);
    statusLine.SetUnderline(1, false);
    statusLine.SetFontSize(26, 0, false);
    statusLine.m_cursor = CursorShape::Hand;
    AddControl(&statusLine);
    forms::DescribeControls(*this);
}

void CFormLogin::ShowPage(bool error) {
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    std::uint32_t ex = (windows.GetExStyle(hwnd) & ~wsx::AppWindow) | wsx::ToolWindow;
    if (m_host.TopMost())
        ex |= wsx::TopMost;
    windows.SetExStyle(hwnd, ex);
    if (error) {
        view.MoveWin(-100, -100, 50, 50);
        statusLine.SetText(kErrorText, true);
        statusLine.m_cursor = CursorShape::Hand;
    } else {
        view.MoveWin(390, 237, 674, 439);
    }
    int x = 0;
    int y = 0;
    std::uint32_t flags = swp::ShowWindow | swp::NoRedraw | swp::NoSize;
    if (KeepsPlace()) {
        flags |= swp::NoMove;
    } else {
        windows.ShowWin(hwnd, sw::Hide);
        const Rect work = windows.GetWorkArea();
        const Rect client = windows.GetClientArea(hwnd);
        const Point at = skin::CentredOn(work, client.Width(), client.Height());
        x = at.x;
        y = at.y;
    }
    windows.PlaceWindow(hwnd, m_host.TopMost() ? kHwndTopMost : kHwndTop, x, y, 0, 0, flags);
    windows.ShowWin(hwnd, sw::ShowNormal);
}

void CFormLogin::ShowPair(bool error) {
    // Both windows move, or neither does: the backdrop carries the login window.
    const bool keep = KeepsPlace();
    ShowPage(error);
    m_host.Backdrop().RevealCentered(keep);
    pairShown = true;
    platform::TraceMilestone("pair-shown");
}

void CFormLogin::ReleasePage() {
    if (view.GetHwnd() == nullptr)
        return;
    releasedViewRect = view.GetViewRect();
    view.Destroy();
}

void CFormLogin::ReloadStartPage() {
    returnedFromGame = true;
    if (view.GetHwnd() == nullptr && GetHwnd() != nullptr) {
        view.Create(GetHwnd(), releasedViewRect, L"about:blank");
        view.Navigate(m_host.StartUrl(), std::string());
        view.FocusDocument();
        return;
    }
    view.Navigate(m_host.StartUrl(), std::string());
}

void CFormLogin::OnWebNotify(unsigned code, WParam, LParam) {
    switch (code) {
        case WN_DOCUMENT_COMPLETE:
            m_host.ReportActive();
            break;
        case WN_NAVIGATE_ERROR:
            if (returnedFromGame)
                break;
            // A page can fail on a URL of any length: what is kept stays a URL's size, so
            // the settings file cannot be blown up by it.
            common::WriteIniString(
                L"Error", L"ErrorUrl",
                std::wstring(platform::CutToUtf16Units(view.GetUrl(), kMaxErrorUrlUnits)));
            ShowPair(true);
            diagnostics::Note("start",
                              "the login page failed: the login screen shows its retry line");
            break;
        case WN_BEFORE_NAVIGATE:
            if (OnBeforeNavigate(view.GetUrl(), view.topLevelNavigation))
                view.cancelNavigation = true;
            break;
        case WN_NAVIGATE_COMPLETE:
            if (returnedFromGame)
                break;
            ShowPair(false);
            diagnostics::Note("start", "the login page came from " +
                                           diagnostics::UrlForLog(view.GetUrl()) +
                                           ": the login screen shows");
            m_host.StartUpdateCheck();
            break;
        case WN_EXTERNAL_NAVIGATE:
            if (OnExternalNavigate(view.GetUrl()))
                view.cancelNavigation = true;
            break;
        case WN_WEB_PROCESS_ENDED:
            OnWebProcessEnded();
            break;
        default:
            break;
    }
}

void CFormLogin::OnWebProcessEnded() {
    // While the game window is open the login is hidden; it reloads its start page when
    // the game window closes.
    if (!Windows().IsVisible(GetHwnd()))
        return;
    // The page is gone: the retry line, as for a page that failed, whose retry loads the
    // start page in a new process; its commit brings the page back as at the start.
    returnedFromGame = false;
    ShowPage(true);
    m_host.Backdrop().RevealCentered(retrying);
}

bool CFormLogin::OnBeforeNavigate(const std::wstring& url, bool topLevel) {
    const forms::PageUrlReading page = forms::ReadPageUrl(url);
    if (!page.userId.empty())
        m_host.SetUserId(page.userId);
    // The server counts only on the enter-game URL.
    m_host.SetServerId(page.enterGame ? page.serverId : std::wstring());
    if (!page.enterGame)
        return false;
    // The login view never loads the game page; the game form does. Only the login page
    // itself, the top-level document on the platform's hosts, enters the game: a frame or
    // another host's page that carries the marker never does.
    if (!topLevel || !forms::IsPlatformPageUrl(url)) {
        std::fputs("quentessal: an enter-game address from a frame or another host was refused\n",
                   stderr);
        return true;
    }
    gameUrl = url;
    platform::TraceMilestone("enter-game");
    Windows().PostToWindow(GetHwnd(), UM_OPEN_GAME, 0, 0);
    return true;
}

bool CFormLogin::OnExternalNavigate(const std::wstring& url) {
    // The enter-game address carries the player's id: it goes to the game window or
    // nowhere, never to the outside browser.
    if (forms::ReadPageUrl(url).enterGame) {
        std::fputs("quentessal: a new window to an enter-game address was refused\n", stderr);
        return true;
    }
    if (url.find(QqRedirectAddress()) != std::wstring::npos) {
        qqLoginUrl = url;
        Windows().PostToWindow(GetHwnd(), UM_OPEN_QQ_LOGIN, 0, 0);
        return true;
    }
    common::OpenUrlInBrowser(url);
    return false;
}

bool CFormLogin::OnLButtonDown(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == &background) {
        // Hands the press to the system's own window move, so the form needs no mouse tracking for
        // dragging.
        Windows().SendToWindow(GetHwnd(), wm::SysCommand, forms::kMoveByMouse, 0);
        return true;
    }
    if (control != nullptr)
        control->OnLButtonDown(keyFlags, point);
    return true;
}

bool CFormLogin::OnLButtonUp(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return true;
    control->OnLButtonUp(keyFlags, point);
    if (control == &minimise) {
        Windows().ShowWin(m_host.Backdrop().GetHwnd(), sw::Minimize);
    } else if (control == &close) {
        if (ConfirmExit())
            Close();
    } else if (control == &statusLine) {
        if (statusLine.GetText().find(L"异常") == std::wstring::npos)
            return true;
        retrying = true;
        view.Navigate(m_host.StartUrl(), std::string());
        statusLine.SetText(kCheckingText, true);
        statusLine.m_cursor = CursorShape::Arrow;
    } else if (control == &homePage) {
        common::OpenUrlInBrowser(HostUrl(build_config::kWebHost, L"/vlmr/"));
    } else if (control == &topUp) {
        common::OpenUrlInBrowser(m_host.BuildPayUrl());
    } else if (control == &customerService) {
        common::OpenUrlInBrowser(forms::PlatformLink(m_host, L"/action/redirect_kf.php"));
    } else if (control == &forum) {
        common::OpenUrlInBrowser(forms::PlatformLink(m_host, L"/action/redirect_bbs.php"));
    }
    return true;
}

int CFormLogin::PreTranslate(const Message& message) {
    if (IsKeyMessage(message.message)) {
        if (!forms::IsPageEditingKey(message))
            return 0;
        Message copy = message;
        return view.PreTranslateMessage(&copy);
    }
    if (message.message == wm::LButtonDown || message.message == wm::RButtonDown) {
        WindowSystem& windows = Windows();
        const Point origin = windows.ClientToScreenPoint(GetHwnd(), Point{0, 0});
        windows.PlaceWindow(m_host.Backdrop().GetHwnd(), nullptr, origin.x, origin.y, 0, 0,
                            swp::NoSize | swp::NoZOrder);
    }
    return 0;
}

bool CFormLogin::ConfirmExit() {
    return Current().Ui().ShowMessageBox(GetHwnd(), L"此操作将退出游戏，是否继续？", L"提示",
                                         mb::YesNo | mb::DefButton2) == mb::IdYes;
}

LResult CFormLogin::WindowProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (message == wm::Close) {
        // The desktop's close (Alt+F4, the window list) asks what the close button asks.
        if (ConfirmExit())
            Close();
        return 0;
    }
    if (CZRForm::WindowProc(hwnd, message, wParam, lParam) == 0)
        return 0;
    switch (message) {
        case wm::Destroy:
            Windows().PostQuit(0);
            return 0;
        case UM_EXIT_APP:
            Close();
            return 0;
        case UM_CONFIRM_EXIT:
            if (ConfirmExit()) {
                Windows().PostQuit(0);
                Close();
            }
            return 0;
        default:
            // UM_OPEN_QQ_LOGIN ends here too, after the window procedure opened the form.
            return Windows().DefaultProc(hwnd, message, wParam, lParam);
    }
}
