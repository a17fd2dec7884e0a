#include "forms/form_qq_login.h"

#include "common/host_urls.h"
#include "common/open_url.h"
#include "common/picture_ids.h"
#include "forms/app_messages.h"
#include "forms/control_names.h"
#include "forms/form_common.h"
#include "forms/page_url.h"
#include "platform/platform.h"
#include "platform/win_constants.h"
#include "skin/form_styles.h"
#include "skin/skin_image.h"
#include "skin/work_area.h"

using namespace platform;

namespace {

void SetUpImage(CZRImage& image, int id, const Rect& rect) {
    image.m_alphaImage = LoadSkinImage(image.m_image, id);
    image.SetRect(rect);
}

}  // namespace

std::wstring AccountLoginAddress() {
    return HostUrl(build_config::kAccountHost, L"/login?go");
}

bool CFormQQLogin::CreateQQLogin(const std::wstring& url, Hwnd owner) {
    // Owned by the login window: it stays above it and has no taskbar entry of its own.
    if (!Create(m_host.WindowClass(), m_host.Title(), owner))
        return false;
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    windows.SetStyle(hwnd, (windows.GetStyle(hwnd) & ~kSystemFrameStyles) | kMinimisableStyles);
    if (m_host.TopMost())
        windows.SetExStyle(hwnd, windows.GetExStyle(hwnd) | wsx::TopMost);
    CreateControls();

    view.Create(hwnd, Rect{308, 170, 910, 547}, L"about:blank");
    view.m_notify.AddHandler(this, &CFormQQLogin::OnWebNotify);
    view.blockNewWindows = true;
    view.Navigate(url, std::string());
    return true;
}

void CFormQQLogin::CreateControls() {
    SetUpImage(titleBar, picture::QqLoginTitleBar, Rect{0, 0, 880, 27});
    AddControl(&titleBar);
    SetUpImage(leftBorder, picture::QqLoginSideBorder, Rect{0, 27, 3, 420});
    AddControl(&leftBorder);
    // The view covers all of it but its rightmost 3 pixels.
    SetUpImage(rightBorder, picture::QqLoginSideBorder, Rect{697, 27, 880, 420});
    AddControl(&rightBorder);
    SetUpImage(bottomBorder, picture::QqLoginBottomBorder, Rect{0, 416, 880, 420});
    AddControl(&bottomBorder);
    close.SetImages(picture::QqLoginClose, picture::QqLoginCloseHover, picture::QqLoginCloseHover);
    close.m_cursor = CursorShape::Hand;
    AddControl(&close);
    titleLabel.SetText(L"账号安全登录", false);
    titleLabel.SetTextColor(0x00FFFF, false);
    AddControl(&titleLabel);
    forms::DescribeControls(*this);
}

void CFormQQLogin::ShowCentred() {
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    const Rect work = windows.GetWorkArea();
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    const Hwnd after = m_host.TopMost() ? kHwndTopMost : kHwndTop;
    const Point at = skin::CentredOn(work, width, height);
    windows.PlaceWindow(hwnd, after, at.x, at.y, width, height, swp::ShowWindow);
    Layout();
    windows.ShowWin(hwnd, sw::ShowNormal);
    windows.UpdateNow(hwnd);
}

void CFormQQLogin::Layout() {
    const Rect client = Windows().GetClientArea(GetHwnd());
    const int w = client.Width();
    const int h = client.Height();
    const int t = titleBar.ImageHeight();
    titleBar.SetRect(Rect{0, 0, w, t});
    close.SetRect(Rect{w - close.ImageWidth(), 0, w, close.ImageHeight()});
    titleLabel.SetRect(Rect{5, 2, 205, 22});
    // Leaves 3 pixels at each side and 4 at the bottom for the frame. In an 880 x 420 client area
    // with a 27-pixel title bar the view is 874 x 389 and ends at y 416, where the bottom border
    // starts.
    view.MoveWin(3, t, w - 6, h - t - 4);
    view.ShowWin(sw::Show);
}

void CFormQQLogin::OnWebNotify(unsigned code, WParam, LParam) {
    if (code == WN_BEFORE_NAVIGATE) {
        const std::wstring url = view.GetUrl();
        if (url.find(AccountLoginAddress()) != std::wstring::npos) {
            // The login view loads the signed-in address, once: this view does not.
            view.cancelNavigation = true;
            m_host.LoadInLoginView(url);
            Close();
        } else if (forms::ReadPageUrl(url).returnToLogin) {
            Close();
        }
    } else if (code == WN_EXTERNAL_NAVIGATE) {
        common::OpenUrlInBrowser(view.GetUrl());
    } else if (code == WN_WEB_PROCESS_ENDED) {
        Close();  // the sign-in page is gone; the player starts it again from the login
    }
}

bool CFormQQLogin::OnLButtonDown(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return false;
    // The title label lies over the title bar, so it has to start a window move as well; otherwise
    // the text would be a dead spot for dragging.
    if (control == &titleBar || control == &titleLabel) {
        Windows().SendToWindow(GetHwnd(), wm::SysCommand, forms::kMoveByMouse, 0);
        return true;
    }
    return control->OnLButtonDown(keyFlags, point);
}

bool CFormQQLogin::OnLButtonUp(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return false;
    control->OnLButtonUp(keyFlags, point);
    if (control == &close)
        Close();
    return true;
}

int CFormQQLogin::PreTranslate(const Message& message) {
    if (forms::IsEscapePress(message)) {
        Close();
        return 1;
    }
    if (!forms::IsPageEditingKey(message))
        return 0;
    Message copy = message;
    return view.PreTranslateMessage(&copy);
}

LResult CFormQQLogin::WindowProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (CZRForm::WindowProc(hwnd, message, wParam, lParam) == 0)
        return 0;
    if (message == UM_CLOSE_QQ_LOGIN) {
        Close();
        return 0;
    }
    return Windows().DefaultProc(hwnd, message, wParam, lParam);
}
