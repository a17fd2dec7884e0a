// The scan-to-pay pop-up: a 278 x 329 window with rounded corners that shows the platform's
// QR-code top-up page for the player's server and account. The window procedure opens it on
// UM_OPEN_SCAN (the game window's scan-to-pay button) beside the mouse pointer, after
// closing any earlier one; UM_CLOSE_SCAN or its close button closes it. UI thread only.
#pragma once

#include <string>

#include "browser/browser_view.h"
#include "forms/form_host.h"
#include "skin/zr_button.h"
#include "skin/zr_form.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"

class CFormScan : public CZRForm {
  public:
    explicit CFormScan(FormHost& host) : m_host(host) {}

    bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point) override;
    bool OnLButtonUp(platform::WParam keyFlags, const platform::Point& point) override;
    // Esc closes the pop-up; every other message is left to normal dispatch.
    int PreTranslate(const platform::Message& message) override;
    platform::LResult WindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) override;
    // Creates the round-cornered window (the caller has set the rectangle to 278 x 329),
    // owned by owner (the game window: a click on the game page leaves it above, and it has
    // no taskbar entry of its own), its controls and the view, which starts loading the
    // QR-code page. False when the window cannot be created.
    virtual bool CreateScan(platform::Hwnd owner);

    // Moves the form by (x, y), back inside the work area's edges (right before left, bottom
    // before top), and shows it with its page.
    void ShowAt(int x, int y);
    void OnWebNotify(unsigned code, platform::WParam wparam, platform::LParam lparam);

    CZRButton close;
    CZRImage background;
    CZRLabel titleLabel;
    CBrowserView view;

  private:
    void CreateControls();

    FormHost& m_host;
};

// The QR-code top-up page for the player's server and user id (empty while unknown).
std::wstring ScanPayPageUrl(const FormHost& host);
