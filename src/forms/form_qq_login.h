// The QQ sign-in pop-up: an 880 x 420 skinned window with a title bar, a thin frame, a close
// button and the browser view that shows the QQ sign-in pages. The window procedure opens it
// centred on UM_OPEN_QQ_LOGIN with the gateway URL the login page asked for. When the
// sign-in reaches the account host's login address, the form hands that URL to the login
// form's view and closes; a page that asks to return to the login closes it too.
// UI thread only.
#pragma once

#include <string>

#include "browser/browser_view.h"
#include "forms/form_host.h"
#include "skin/zr_button.h"
#include "skin/zr_form.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"

class CFormQQLogin : public CZRForm {
  public:
    explicit CFormQQLogin(FormHost& host) : m_host(host) {}

    bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point) override;
    bool OnLButtonUp(platform::WParam keyFlags, const platform::Point& point) override;
    platform::LResult WindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) override;
    int PreTranslate(const platform::Message& message) override;
    // Creates the window (the caller has set the rectangle to 880 x 420), owned by owner (the
    // login window: it stays above it, with no taskbar entry of its own), its controls and
    // the view, which starts loading url. False when the window cannot be created.
    virtual bool CreateQQLogin(const std::wstring& url, platform::Hwnd owner);

    // Centres the window on the work area, shows it and lays it out.
    void ShowCentred();
    void Layout();
    void OnWebNotify(unsigned code, platform::WParam wparam, platform::LParam lparam);

    CZRImage titleBar;
    CZRImage leftBorder;
    CZRImage rightBorder;
    CZRImage bottomBorder;
    CZRButton close;
    CZRLabel titleLabel;
    CBrowserView view;

  private:
    void CreateControls();

    FormHost& m_host;
};

// The account host's login address that ends a QQ sign-in: "http://" + account host +
// "/login?go", compared as a substring of the whole URL.
std::wstring AccountLoginAddress();
