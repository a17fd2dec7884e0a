// The forms' tests: a headless platform with the skin pictures at their real sizes (each
// filled with a colour of its own, so a test can tell which one a control holds), and a
// started client whose login page has loaded, from which the game, QQ-login and scan
// forms open as they do in a run: through the window procedure.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/global_module.h"
#include "app_fixture.h"
#include "common/picture_ids.h"
#include "skin/skin_image.h"

// Whether image holds the picture with this resource id (its size and its colour).
::testing::AssertionResult HoldsPicture(const CSkinImage& image, int id);

// One control as its form lays it out: where it is and the pictures it holds (image
// control: its picture; button: normal, hover, pressed).
struct ExpectedControl {
    const char* name;
    CZRBaseControl* control;
    platform::Rect rect;
    std::vector<int> pictures;
};
// The form's controls are exactly these, added in this order, each in its place with its
// pictures, the buttons with the hand cursor.
void ExpectControls(const std::vector<CZRBaseControl*>& controls,
                    const std::vector<ExpectedControl>& expected);

class FormsTest : public AppTest {
  protected:
    FormsTest();

    // Builds the module, the backdrop and the login form on a 1920 x 1040 work area and
    // loads the start page.
    void Start();
    // The login page enters the game by url; the game form opens.
    CFormGame& EnterGame();
    // The login page asks for a QQ sign-in window on the gateway; the pop-up opens.
    // The player's click in a page, as the message filter sees it: without one a page may
    // send one page outside a second.
    void ClickInPage(headless::HeadlessWebPage& page);
    CFormQQLogin& OpenQQLogin(const std::wstring& query = L"site=vlmr");
    // The game window's scan button asks for the scan pop-up with the pointer at cursor.
    CFormScan& OpenScan(platform::Point cursor);

    CFormLogin& Login() { return module->m_formLogin; }
    // The page of the login's live view (a new one after each return from the game).
    headless::HeadlessWebPage& LoginPage() { return PageOf(Login()); }
    // The page of the live view in the form's window.
    headless::HeadlessWebPage& PageOf(CZRForm& form);
    headless::HeadlessWindow& Window(platform::Hwnd hwnd) { return *platform.windows.Find(hwnd); }
    headless::HeadlessWindow& Window(CZRForm& form) { return Window(form.GetHwnd()); }
    // A button press and release on the control, 2 pixels inside its top-left corner.
    void Click(CZRForm& form, CZRBaseControl& control);
    void Mouse(CZRForm& form, std::uint32_t message, const CZRBaseControl& control);
    // What the client opened in the user's browser, in order.
    std::vector<std::wstring> OpenedUrls();
    // Runs the queued messages.
    void Pump() { platform.windows.PumpPending(); }

    std::unique_ptr<CGlobalModule> module;
    std::wstring gameUrl;
};
