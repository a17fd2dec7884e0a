// The scripted web engine of the headless platform. A test plays the page: each script
// call raises, at once and synchronously, the engine events that WebKit2GTK raises for
// the same thing, in the order it raises them (measured on the real engine):
//   a load            BeforeNavigate2, NavigateComplete2 (commit), TitleChange (when the
//                     page has a title), DocumentComplete (finish)
//   a failed load     BeforeNavigate2, NavigateError
//   a cancelled one   BeforeNavigate2, nothing more (no request, the page stays)
//   a sub-frame       BeforeNavigate2 only (WebKit reports no sub-frame loads)
//   a new window      NewWindow2, then NewWindow3; no window ever opens
//   a reload          NavigateComplete2, DocumentComplete (no BeforeNavigate2)
//   a process's end   WebProcessTerminated; the page is gone, its URL stays for a reload
// Navigations the core starts (Navigate, Refresh, the first page of CreateView) wait
// until the test calls LoadPending or FailPending, as a real engine answers later; so
// does the Navigate of a diverted new window (WebKit announces that one inside the call,
// the control too: waiting is the harder order for the core, since the page's own
// navigations can then be announced first).
// A page raises nothing once its view is destroyed or its parent window is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/web_engine.h"

namespace headless {

// One view of the scripted engine, as a test sees it. The engine keeps it after the view
// itself is gone, so a test can still look at what happened.
class HeadlessWebPage {
  public:
    struct CoreNavigation {
        std::wstring url;
        std::string body;
        bool reload = false;
    };

    // --- what the core did with the view ---------------------------------------------
    platform::Hwnd parent = nullptr;
    platform::Rect bounds;
    bool visible = true;
    bool silent = false;
    bool dropTarget = true;
    int focusRequests = 0;
    int zoomPercent = 100;                    // the latest SetZoom
    std::vector<CoreNavigation> navigations;  // the first page, Navigate and Refresh, in order
    std::vector<platform::BrowserId> scrollBarsHidden;  // HideScrollBars calls, in order
    std::vector<platform::Message> forwarded;           // ForwardMessage calls, in order
    platform::LResult forwardAnswer = 0;                // what ForwardMessage answers
    // Whether a navigation that the core starts is refused (as WebKit refuses a body).
    bool refuseNavigate = false;
    // Whether frames' navigations are announced as frames (the WebBrowser control names
    // their browser object); WebKit does not tell them apart, nor does this engine unless
    // set.
    bool tellsFrames = false;

    // --- the page's state --------------------------------------------------------------
    bool Closed() const { return events_ == nullptr; }
    const std::wstring& DocumentUrl() const { return documentUrl_; }
    const std::wstring& Title() const { return title_; }
    std::size_t PendingCount() const { return pending_.size(); }
    // URLs that reached the network: loads and frame loads that were not cancelled.
    const std::vector<std::wstring>& Requests() const { return requests_; }
    // New-window requests the page made, and how many windows opened (always none).
    const std::vector<std::wstring>& WindowRequests() const { return windowRequests_; }
    // The view's window: messages with this target are aimed at the page.
    platform::Hwnd Handle() const;
    // The top-level browser object of this page, and that of its frame number n (1, 2...).
    platform::BrowserId TopBrowser() const;
    platform::BrowserId FrameBrowser(int n) const;

    // --- scripting the page ------------------------------------------------------------
    // Each answers false when the navigation was cancelled, when nothing was pending, or
    // when the view went away meanwhile.
    //
    // Loads the navigation the core started last; earlier pending ones are announced
    // first and superseded, as WebKit does when two loads are started in a row. The page
    // sets title and loads its frames (each announced after the commit, as in WebKit).
    bool LoadPending(const std::wstring& title = std::wstring(),
                     const std::vector<std::wstring>& frames = {});
    // The pending navigation fails with status (kNavigateAborted for a cancelled load).
    bool FailPending(std::int32_t status);
    // The page navigates by itself: a link, a script, a form post (method "POST").
    bool PageNavigate(const std::wstring& url, const std::wstring& title = std::wstring(),
                      const std::wstring& method = L"GET",
                      const std::vector<std::wstring>& frames = {});
    // A page-started navigation that fails.
    bool PageNavigateFails(const std::wstring& url, std::int32_t status);
    // A frame of the page navigates (also after the page has loaded).
    bool FrameNavigate(const std::wstring& url);
    // The page asks for a new window (target=_blank, window.open). Answers the host's
    // cancel answer; no window opens either way.
    bool OpenWindow(const std::wstring& url);
    // The page sets its title.
    void ChangeTitle(const std::wstring& title);
    // The engine's process of the page ends (it crashed, went past its memory limit, was
    // killed): nothing shows until the core navigates or reloads.
    void EndProcess();

    // --- the engine's questions to the host --------------------------------------------
    // Whether the page shows a context menu when the player asks for one.
    bool ContextMenuShown();
    std::uint32_t HostInfoFlags();
    // The page's external object, as the host answers it.
    void* External();

    // --- single raw events, for tests that need their own interleaving ---------------
    // BeforeNavigate2 as given (also for URLs WebKit never announces); answers whether
    // the navigation may go on.
    bool Announce(const std::wstring& url, const std::wstring& method = L"GET",
                  bool topLevel = true);
    // Announces every pending navigation; false when none was allowed or the page is gone.
    // lastUrl receives the newest one, the one that loads.
    bool AnnouncePending(std::wstring& lastUrl);
    // NavigateComplete2 of the top-level browser.
    void Commit(const std::wstring& url);
    // DocumentComplete of browser (the top-level one when 0).
    void Finish(platform::BrowserId browser = 0);
    // NavigateError; answers whether the host suppressed the error page.
    bool Error(const std::wstring& url, std::int32_t status);

  private:
    friend class HeadlessWebEngine;
    friend class HeadlessViewHandle;

    bool Live() const;
    // Commit, title and finish of a load the navigation decision let through.
    bool CompleteLoad(const std::wstring& url, const std::wstring& title,
                      const std::vector<std::wstring>& frames);

    platform::WebViewEvents* events_ = nullptr;
    std::vector<CoreNavigation> pending_;
    std::wstring documentUrl_;
    std::wstring title_;
    std::vector<std::wstring> requests_;
    std::vector<std::wstring> windowRequests_;
};

class HeadlessWebEngine final : public platform::WebEngine {
  public:
    HeadlessWebEngine();
    ~HeadlessWebEngine() override;

    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd parent,
                                                  const platform::Rect& clientRect,
                                                  const std::wstring& initialUrl,
                                                  platform::WebViewEvents& events) override;
    void ClearCache() override { ++cacheClears; }

    // Every page made, in creation order; the latest is the one a form just created.
    std::size_t PageCount() const { return pages_.size(); }
    HeadlessWebPage& Page(std::size_t index) { return *pages_.at(index); }
    HeadlessWebPage& LastPage() { return *pages_.back(); }
    // The page of the live view in window parent, or null.
    HeadlessWebPage* PageIn(platform::Hwnd parent);

    int cacheClears = 0;

  private:
    std::vector<std::unique_ptr<HeadlessWebPage>> pages_;
};

}  // namespace headless
