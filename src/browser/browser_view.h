// The browser view: the child window through which a form shows a web page. It hosts the
// platform's web engine, applies the navigation policy (downloads and new windows never
// open inside the client), answers the engine's host questions and reports what happens
// through m_notify. It never knows which form owns it.
//
// Policy, with blockNewWindows set as every form does:
//   "javascript..." / "about:blank..."      proceeds silently
//   URL containing ".exe"                    cancelled; WN_EXTERNAL_NAVIGATE
//   new window to a URL with "127.0.0.1"     refused, nothing else
//   any other new-window request             no window; WN_EXTERNAL_NAVIGATE with its URL
//   ordinary navigation                      WN_BEFORE_NAVIGATE; a handler may cancel it
//   navigation error other than an abort     WN_NAVIGATE_ERROR; no engine error page
// The URL is recorded before a notification is raised, and a navigation is cancelled (or
// not) only after the handlers have returned.
//
// Beyond that policy, for pages that attack the player:
// - a diverted new window is diverted by its own navigation only: the view keeps the URL
//   each new-window request navigates to (pendingNewWindows), and only the announcement
//   of that URL is sent outside. The page's own navigations, which an engine may announce
//   before it (the enter-game link the player clicked, a script's location change), stay
//   ordinary navigations;
// - a new-window request to a "javascript..." or "about:blank..." URL, or to no URL at
//   all, is refused without a word: there is nothing to open outside; a diverted new
//   window whose navigation cannot start is forgotten at once;
// - a page sends a navigation outside (WN_EXTERNAL_NAVIGATE) only within a second of the
//   player's click or key in the view, one per gesture (OutsideOpenLimiter); any other is
//   cancelled, raises nothing and is logged;
// - the engine's web process that ends (crash, memory limit, killed) raises
//   WN_WEB_PROCESS_ENDED (0, view); the page is gone until the view navigates again.
//
// Threads: UI thread only. A handler may destroy the view during a notification.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/outside_open_limiter.h"
#include "browser/web_notify.h"
#include "platform/web_engine.h"

class CBrowserView : private platform::WebViewEvents {
  public:
    CBrowserView();
    ~CBrowserView() override;
    CBrowserView(const CBrowserView&) = delete;
    CBrowserView& operator=(const CBrowserView&) = delete;

    // Creates the view's window in parent at rect (client coordinates), visible, loading
    // text as its first page (every form passes "about:blank"); nothing can be dropped
    // onto its pages. False when the engine gives no view.
    bool Create(platform::Hwnd parent, const platform::Rect& rect, const std::wstring& text);
    // Destroys the view's window with its page (the engine may end the process that showed
    // it) and forgets the page's pending new windows; the subscriptions and flags stay for a
    // later Create. Nothing more is raised for the page, also when a handler of this view's
    // notification calls it.
    void Destroy();
    // Loads url; an empty body is a plain GET, any other a form-encoded POST. Arms
    // WN_NAVIGATE_COMPLETE for the next commit. False when the navigation cannot start.
    bool Navigate(const std::wstring& url, const std::string& body);
    void Refresh();             // an ordinary reload
    void SetZoom(int percent);  // percent of the page's normal size, for its later pages too
    std::wstring GetUrl() const { return currentUrl; }
    void FocusDocument();
    // For the forms' message filters: a keyboard (IsKeyMessage) or mouse (IsMouseMessage)
    // message aimed at the view goes to the engine's accelerator handling; nonzero when
    // the engine consumed it. Every other message answers 0.
    int PreTranslateMessage(platform::Message* msg);
    // For the application's message filter, which sees every input message: a click or key
    // aimed at the view is the player's gesture, which lets the page open one page outside.
    // PreTranslateMessage notes the messages a form hands it the same way.
    void NoteUserInput(const platform::Message& msg);

    // The view's window: its handle (null before Create), placement and visibility.
    platform::Hwnd GetHwnd() const;
    bool MoveWin(int x, int y, int width, int height, bool repaint = true);
    // ShowWindow: sw::Hide hides the view, every other command shows it. Answers whether
    // it was visible.
    bool ShowWin(int command);
    bool IsViewVisible() const;
    platform::Rect GetViewRect() const;

    CWebNotify m_notify;
    bool awaitingCommit = false;
    platform::BrowserId topLevelBrowser = 0;  // compared only
    std::wstring currentUrl;
    std::string postData;
    // The method of the latest recorded navigation; unlike its body, every engine has it.
    std::wstring postMethod;
    // Whether the latest recorded navigation is the top-level document's: false for a
    // frame's, where the engine tells frames apart (the WebBrowser control does).
    bool topLevelNavigation = true;
    bool hideScrollBars = true;
    bool cancelNavigation = false;
    bool blockNewWindows = false;
    // The URLs of new-window requests whose navigation has not been announced yet, oldest
    // first; each is diverted once, by the navigation to it.
    std::vector<std::wstring> pendingNewWindows;
    OutsideOpenLimiter m_outsideOpens;

  private:
    // The engine's events.
    void OnBeforeNavigate2(const platform::NavigationRequest& request, bool& cancel) override;
    void OnNewWindow2(bool& cancel) override;
    void OnNewWindow3(const std::wstring& url, bool& cancel) override;
    void OnNavigateComplete2(platform::BrowserId browser, const std::wstring& url) override;
    void OnDocumentComplete(platform::BrowserId browser, const std::wstring& url) override;
    void OnTitleChange(const std::wstring& title) override;
    void OnNavigateError(platform::BrowserId browser, const std::wstring& url, std::int32_t status,
                         bool& cancel) override;
    bool OnShowContextMenu() override;
    void OnGetHostInfo(std::uint32_t& flags) override;
    void OnGetExternal(void** external) override;
    void OnWebProcessTerminated() override;

    // Takes url's entry out of pendingNewWindows; false when it has none.
    bool TakePendingNewWindow(const std::wstring& url);

    // Fires a notification with this view as lparam unless given; answers whether the
    // view survived the handlers.
    bool Raise(unsigned code, platform::WParam wparam = 0);
    bool RaiseWith(unsigned code, platform::WParam wparam, platform::LParam lparam);

    std::unique_ptr<platform::WebView> m_web;
    // The host-level answers hold until the first commit; each committed document then
    // gets the document-level ones (the standard context menu, no scroll bars).
    bool m_documentHandler = false;
    // Expires when the view is destroyed, so that code running after a handler can tell.
    std::shared_ptr<char> m_life;
};

// The view that a notification's lparam carries (every code but WN_TITLE_CHANGE).
inline CBrowserView* BrowserViewFrom(platform::LParam lparam) {
    return reinterpret_cast<CBrowserView*>(lparam);
}

// The title that WN_TITLE_CHANGE's lparam carries, valid during the notification only.
inline const wchar_t* TitleTextFrom(platform::LParam lparam) {
    return reinterpret_cast<const wchar_t*>(lparam);
}
