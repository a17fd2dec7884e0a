// The login window: a colour-keyed window laid over the backdrop, with its link buttons,
// a retry line and the browser view that shows the platform's login page. It reads the
// player's user and server id from the page's navigations, turns the page's enter-game and
// QQ-login requests into application messages and shows a retry line when the page fails.
// It lives for the whole run; destroying it ends the message loop and the client.
// UI thread only.
#pragma once

#include <string>

#include "browser/browser_view.h"
#include "forms/form_host.h"
#include "skin/zr_button.h"
#include "skin/zr_form.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"

class CFormLogin : public CZRForm {
  public:
    explicit CFormLogin(FormHost& host) : m_host(host) {}

    bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point) override;
    bool OnLButtonUp(platform::WParam keyFlags, const platform::Point& point) override;
    platform::LResult WindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) override;
    int PreTranslate(const platform::Message& message) override;
    // Creates the window, owned by the backdrop window, its controls and the hidden view,
    // which starts loading the start page.
    virtual bool CreateLogin(platform::Hwnd owner);

    // Brings the form on screen, with the page or (error) with the retry line instead:
    // centred the first time, in place once it has been on screen (a retry, or the page
    // the QQ sign-in handed over).
    void ShowPage(bool error);
    void OnWebNotify(unsigned code, platform::WParam wparam, platform::LParam lparam);
    std::wstring GetGameUrl() const { return gameUrl; }
    std::wstring GetQQLoginUrl() const { return qqLoginUrl; }
    // While the game window is open: the hidden login page is not kept, so its view goes
    // with the page and WebKit's process for it (ReloadStartPage makes a new one).
    void ReleasePage();
    // After the game window closed: loads the start page again, in place (in a new view
    // at the old view's place when ReleasePage took it).
    void ReloadStartPage();

    CZRImage background;
    CZRButton close;
    CZRButton minimise;
    CZRButton homePage;
    CZRButton customerService;
    CZRButton topUp;
    CZRButton forum;
    CBrowserView view;
    CZRLabel statusLine;

    // Whether the start page is being loaded again after the retry line was clicked.
    bool IsRetrying() const { return retrying; }
    // Whether the start page was reloaded after the game window closed.
    bool ReturnedFromGame() const { return returnedFromGame; }

  private:
    // ShowPage and the backdrop's reveal, at the same place.
    void ShowPair(bool error);
    bool KeepsPlace() const { return retrying || pairShown; }
    // "This will leave the game; continue?" with Yes and No, No preselected.
    bool ConfirmExit();
    void CreateControls();
    // The page navigates to url (topLevel: its top-level document, not a frame): reads the
    // player's ids from it and, for the enter-game link of the login page itself, keeps it
    // for the game form and asks for that form. True: the view cancels (every enter-game
    // URL: the login view never loads one).
    bool OnBeforeNavigate(const std::wstring& url, bool topLevel);
    // A navigation outside the page's own site: the QQ-login gateway opens the QQ-login
    // form (true: the view cancels); an enter-game address goes nowhere; any other address
    // opens in the user's browser.
    bool OnExternalNavigate(const std::wstring& url);
    // The page's web process ended: the retry line, unless the login is hidden.
    void OnWebProcessEnded();

    FormHost& m_host;
    bool retrying = false;
    bool returnedFromGame = false;
    // The pair has been on screen: a later load leaves it where the player put it.
    bool pairShown = false;
    // The last enter-game and QQ-login URLs, for the window procedure that opens their form.
    std::wstring gameUrl;
    std::wstring qqLoginUrl;
    // Where the view was when ReleasePage took it.
    platform::Rect releasedViewRect{};
};
