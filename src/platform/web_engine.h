// The embedded web engine: the WebBrowser control on Windows, WebKit2GTK on Linux.
// Shaped after the WebBrowser control, so that the Windows backend is a pass-through:
// WebViewEvents carries its DWebBrowserEvents2 events and its IDocHostUIHandler host
// questions, WebView its IWebBrowser2 calls and its host window. The navigation policy
// is the core's (browser/browser_view.h); an engine only reports and obeys.
//
// A view lives in a form's window at a rectangle in the window's client coordinates.
// Threads: UI thread only. Events are raised on the UI thread, mostly from the message
// loop, but an engine may also raise them inside a call on the view (the WebBrowser
// control raises BeforeNavigate2 inside Navigate2). An event handler may destroy the view
// it came from (a form closing itself); the engine must survive that and raise nothing
// more for that view. Once the parent window is destroyed the view raises nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/types.h"

namespace platform {

// The browser object an event is about: the view's top-level browser or one of its frames'
// (the event's IDispatch on Windows). Compared only; 0 is "none" and never given.
using BrowserId = std::uintptr_t;

// NavigateError status of a load that was cancelled rather than failed (stopped,
// superseded, or refused by a policy decision): E_ABORT.
inline constexpr std::int32_t kNavigateAborted = static_cast<std::int32_t>(0x80004004u);

// DOCHOSTUIINFO flags that the host's GetHostInfo answer can add.
namespace dochost {
inline constexpr std::uint32_t DisableHelpMenu = 0x00000002;
inline constexpr std::uint32_t No3dBorder = 0x00000004;
inline constexpr std::uint32_t ScrollNo = 0x00000008;
inline constexpr std::uint32_t No3dOuterBorder = 0x00200000;
}  // namespace dochost

// What BeforeNavigate2 reports about a navigation.
struct NavigationRequest {
    std::wstring url;
    std::wstring method;  // "GET", "POST", ...
    // The request body, where the engine gives it (the WebBrowser control's PostData).
    // WebKit2GTK has no API for it: always empty there, also for a POST.
    std::string body;
    // False for a frame's navigation, where the engine tells (the WebBrowser control names
    // the frame's browser object). WebKit2GTK's API does not tell frames apart: true there.
    bool topLevel = true;
};

class WebViewEvents {
  public:
    virtual ~WebViewEvents() = default;

    // --- DWebBrowserEvents2 -------------------------------------------------------------
    // A navigation of the top-level document or of a frame is about to start; setting
    // cancel keeps the page as it is and sends no request. Not raised for "javascript:"
    // URLs, server redirects or reloads (the WebBrowser control raises none for them).
    virtual void OnBeforeNavigate2(const NavigationRequest& request, bool& cancel) = 0;
    // The page asks for a new window (a target=_blank link, window.open). One request
    // raises NewWindow2 and then NewWindow3, with the same cancel flag, whatever NewWindow2
    // answered. WebKit never opens a window, whatever the answer.
    virtual void OnNewWindow2(bool& cancel) = 0;
    virtual void OnNewWindow3(const std::wstring& url, bool& cancel) = 0;
    // A document was committed (its first bytes arrived) in browser.
    virtual void OnNavigateComplete2(BrowserId browser, const std::wstring& url) = 0;
    // The document of browser finished loading.
    virtual void OnDocumentComplete(BrowserId browser, const std::wstring& url) = 0;
    // The page's title; the text is the engine's, valid during the call.
    virtual void OnTitleChange(const std::wstring& title) = 0;
    // A navigation failed with status (an HRESULT or an HTTP status; kNavigateAborted for
    // a cancelled load). Setting cancel suppresses the engine's own error page.
    virtual void OnNavigateError(BrowserId browser, const std::wstring& url, std::int32_t status,
                                 bool& cancel) = 0;
    // The engine's process that ran the page ended without being asked to (WebKit's
    // web-process-terminated: a crash, its memory limit, a kill). The view shows nothing
    // until it navigates or reloads, which starts a new process. The WebBrowser control
    // runs in the client's own process and never raises it.
    virtual void OnWebProcessTerminated() = 0;

    // --- IDocHostUIHandler: the engine's questions to its host ------------------------
    // The page asks for a context menu: true means the host handled it and the page
    // shows none; false lets the engine show its standard menu.
    virtual bool OnShowContextMenu() = 0;
    // GetHostInfo: the host may add dochost:: flags. The engine honours ScrollNo.
    virtual void OnGetHostInfo(std::uint32_t& flags) = 0;
    // GetExternal: the host may store the page's external object in *external (an
    // IDispatch on Windows). WebKit never asks; its pages have no external object.
    virtual void OnGetExternal(void** external) = 0;
};

class WebView {
  public:
    virtual ~WebView() = default;

    // --- IWebBrowser2 ------------------------------------------------------------------
    // Navigate2 with a URL and, when body is not empty, a form-encoded POST body. False
    // when the navigation cannot be started (WebKit cannot send a body).
    virtual bool Navigate(const std::wstring& url, const std::string& body) = 0;
    virtual void Refresh() = 0;
    // Silent: no script-error, authentication or other dialogs of the engine's own.
    virtual void SetSilent(bool silent) = 0;
    // RegisterAsDropTarget: false means nothing can be dropped onto the page.
    virtual void SetRegisterAsDropTarget(bool on) = 0;
    // Hides the scroll bars of browser's document (its body's scroll = "no").
    virtual void HideScrollBars(BrowserId browser) = 0;
    // Gives the keyboard focus to the page (IHTMLWindow2::focus on its window).
    virtual void FocusDocument() = 0;
    // Zooms the page, text and pictures alike, to percent of its normal size; it stays for
    // the view's later pages (ExecWB(OLECMDID_OPTICAL_ZOOM) on Windows).
    virtual void SetZoom(int percent) = 0;

    // --- the host window -----------------------------------------------------------------
    // The view's window (the ActiveX host window on Windows; on Linux, where a view is no
    // window of the window system, a handle that only names the view).
    virtual Hwnd Handle() = 0;
    // Whether msg, a keyboard or mouse message the loop took, is aimed at the page: its
    // target is the view's window or one of its descendants (IsChild on Windows).
    virtual bool TargetsView(const Message& msg) = 0;
    // WM_FORWARDMSG: offers an input message aimed at the page to the engine's accelerator
    // handling; nonzero when the engine consumed it, which means the engine has the input
    // already (so a filter may stop the message). WebKit takes every key offered this way
    // and answers nonzero; mouse messages it takes when they are dispatched (answer 0).
    virtual LResult ForwardMessage(const Message& msg) = 0;
    // Position and size in the parent's client coordinates (MoveWindow); parts outside the
    // parent's client area are clipped, as for a child window.
    virtual void SetBounds(const Rect& clientRect) = 0;
    virtual Rect Bounds() = 0;
    virtual void SetVisible(bool visible) = 0;  // ShowWindow
    virtual bool IsVisible() = 0;
};

class WebEngine {
  public:
    virtual ~WebEngine() = default;
    // A visible view in parent's client area at clientRect whose first page loads
    // initialUrl; events go to events, which outlives the view. Null when parent is not
    // a live window or the engine cannot make a view.
    virtual std::unique_ptr<WebView> CreateView(Hwnd parent, const Rect& clientRect,
                                                const std::wstring& initialUrl,
                                                WebViewEvents& events) = 0;
    // Clears the engine's disk and memory caches; cookies and history stay. UI thread;
    // WebKit finishes the clearing in its own processes shortly after the call.
    virtual void ClearCache() = 0;
};

}  // namespace platform
