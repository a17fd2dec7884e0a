#include "forms/form_scan.h"

#include "common/host_urls.h"
#include "common/open_url.h"
#include "common/picture_ids.h"
#include "forms/app_messages.h"
#include "forms/control_names.h"
#include "forms/form_common.h"
#include "platform/platform.h"
#include "platform/win_constants.h"
#include "skin/form_styles.h"
#include "skin/skin_image.h"

using namespace platform;

std::wstring ScanPayPageUrl(const FormHost& host) {
    return HostUrl(build_config::kWebHost, L"/pay/wd-qrcode.html?gid=1091&sid=" + host.ServerId() +
                                               L"&uid=" + host.UserId());
}

bool CFormScan::CreateScan(Hwnd owner) {
    // Owned by the game window: a click on the game page leaves it above, and it has no
    // taskbar entry of its own.
    if (!Create(m_host.WindowClass(), m_host.Title(), owner))
        return false;
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    windows.SetStyle(hwnd, (windows.GetStyle(hwnd) & ~kSystemFrameStyles) | kMinimisableStyles);
    m_roundCorners = true;
    UpdateRegion();
    CreateControls();

    view.Create(hwnd, Rect{308, 170, 910, 547}, L"about:blank");
    view.m_notify.AddHandler(this, &CFormScan::OnWebNotify);
    view.blockNewWindows = true;
    view.Navigate(ScanPayPageUrl(m_host), std::string());
    return true;
}

void CFormScan::CreateControls() {
    // A light grey strip stretched over the whole pop-up.
    background.m_alphaImage = LoadSkinImage(background.m_image, picture::ScanBackground);
    background.SetRect(Rect{-10, 0, 400, 280});
    AddControl(&background);
    titleLabel.SetText(L"扫码充值", false);
    titleLabel.SetBold(true, false);
    titleLabel.SetRect(Rect{15, 0, 150, 30});
    AddControl(&titleLabel);
    close.SetImages(picture::ScanClose, picture::ScanCloseHover, picture::ScanClosePressed);
    close.SetRect(Rect{245, 0, 275, 30});
    close.m_cursor = CursorShape::Hand;
    AddControl(&close);
    forms::DescribeControls(*this);
}

void CFormScan::ShowAt(int x, int y) {
    WindowSystem& windows = Windows();
    const Rect work = windows.GetWorkArea();
    Rect r{m_rect.left + x, m_rect.top + y, m_rect.right + x, m_rect.bottom + y};
    const auto shift = [&r](int dx, int dy) {
        r = Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    };
    if (r.right > work.right)
        shift(work.right - r.right, 0);
    if (r.left < work.left)
        shift(work.left - r.left, 0);
    if (r.bottom > work.bottom)
        shift(0, work.bottom - r.bottom);
    if (r.top < work.top)
        shift(0, work.top - r.top);
    const Hwnd hwnd = GetHwnd();
    windows.PlaceWindow(hwnd, kHwndTop, r.left, r.top, r.Width(), r.Height(), swp::ShowWindow);
    view.MoveWin(2, 31, 274, 296);
    view.ShowWin(sw::Show);
    windows.ShowWin(hwnd, sw::ShowNormal);
    windows.UpdateNow(hwnd);
}

void CFormScan::OnWebNotify(unsigned code, WParam, LParam) {
    if (code == WN_EXTERNAL_NAVIGATE)
        common::OpenUrlInBrowser(view.GetUrl());
    else if (code == WN_WEB_PROCESS_ENDED)
        Close();  // the QR code is gone; the game window's button opens it again
}

bool CFormScan::OnLButtonDown(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return false;
    if (control == &background || control == &titleLabel) {
        Windows().SendToWindow(GetHwnd(), wm::SysCommand, forms::kMoveByMouse, 0);
        return true;
    }
    return control->OnLButtonDown(keyFlags, point);
}

bool CFormScan::OnLButtonUp(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return false;
    if (control == &close) {
        Close();  // at once: the button is gone with the window
        return true;
    }
    return control->OnLButtonUp(keyFlags, point);
}

int CFormScan::PreTranslate(const Message& message) {
    if (!forms::IsEscapePress(message))
        return 0;
    Close();
    return 1;
}

LResult CFormScan::WindowProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (CZRForm::WindowProc(hwnd, message, wParam, lParam) == 0)
        return 0;
    if (message == UM_CLOSE_SCAN) {
        Close();
        return 0;
    }
    return Windows().DefaultProc(hwnd, message, wParam, lParam);
}
