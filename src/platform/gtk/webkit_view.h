// One web view on Linux: a WebKitWebView in its form's window, raising the WebBrowser
// control's events at the moments the browser view expects them:
//   decide-policy NAVIGATION_ACTION (main frame and sub-frames alike)  BeforeNavigate2,
//       decided after the handlers returned (cancel = ignore); server redirects and
//       reloads are not announced, as the WebBrowser control announces none
//   decide-policy NEW_WINDOW_ACTION, and "create" (window.open)         NewWindow2 + 3;
//       no window ever opens. A Navigate during them (the browser view's diverted new
//       window) is announced inside the call, as the WebBrowser control announces its
//       Navigate2, and loads only when not cancelled: a load started for it would be
//       announced after the page's own navigation and would supersede it
//   load-changed COMMITTED                                              NavigateComplete2
//   load-changed FINISHED after a load that did not fail                DocumentComplete
//   notify::title (a non-empty title)                                   TitleChange
//   load-failed                                                         NavigateError;
//       cancellations (WebKitNetworkError 302, WebKitPolicyError 102) as aborts;
//       WebKit's own error page always suppressed; a link to a scheme WebKit cannot
//       show (WebKitPolicyError 101: mailto:, tencent:, ...) raises nothing, the page stays
//   decide-policy RESPONSE of the main frame with HTTP status >= 400     NavigateError with
//       that status; the response is ignored, so the server's error page never shows,
//       nothing commits and no document completes
//   decide-policy RESPONSE the view cannot display, or an attachment    ignored: no
//       download
//   context-menu, authenticate                                          host answers,
//       Silent
//   web-process-terminated (crash, memory limit, killed)                 WebProcessTerminated;
//       a Refresh then loads the page's address again (WebKit's reload would load nothing)
// Events come from the main frame only (WebKit reports no sub-frame loads), so every
// NavigateComplete2 / DocumentComplete names the view's top-level browser.
//
// Placement: the WebKitWebView sits in a GtkLayout that the view puts into the window's
// view container, above the canvas. The layout covers the part of the view's rectangle
// inside the client area, so a view partly or wholly outside is clipped like a child
// window and never makes the form's window grow.
//
// Input: the window system holds a view's keys and clicks back from GTK and queues them as
// the form's messages, so the message loop's filter sees them first; TargetsView tells a
// form's filter which of those are this page's. ForwardMessage hands a key that the filter
// offers to the page to WebKit at once and answers "consumed", as the browser control's
// accelerator handling does with the keys it takes (WebKit moves the focus on Tab, submits
// on Enter and runs the clipboard keys itself); other input reaches WebKit when the loop
// dispatches it. A key the filter consumes without offering it to the page is dropped.
//
// Lifetime: the engine's signal handlers reach the view through a small link that lives
// as long as the widget, so a handler that destroys the view (a form closing itself) is
// survived. When the form's window is destroyed first, the view detaches its widget and
// raises nothing more. Widgets are destroyed from an idle callback, never inside one of
// their own signals.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>

#include "platform/gtk/gtk_window_system.h"
#include "platform/web_engine.h"

namespace gtkbackend {

class WebkitWebEngine;

class WebkitView final : public platform::WebView {
  public:
    WebkitView(WebkitWebEngine& engine, GtkWindowSystem& windows, WebKitWebContext* context,
               WebKitSettings* settings, LinuxWindow& parent, const platform::Rect& clientRect,
               platform::WebViewEvents& events);
    ~WebkitView() override;
    WebkitView(const WebkitView&) = delete;
    WebkitView& operator=(const WebkitView&) = delete;

    bool Navigate(const std::wstring& url, const std::string& body) override;
    // The page the view was created with: loaded at the next idle moment, unless a
    // navigation asked for before then supersedes it. The forms create their views with
    // "about:blank" and navigate at once, and WebKit would load the blank page to its end
    // before the page they ask for.
    void LoadInitialPage(const std::wstring& url);
    void Refresh() override;
    void SetSilent(bool silent) override { silent_ = silent; }
    void SetRegisterAsDropTarget(bool on) override;
    void HideScrollBars(platform::BrowserId browser) override;
    void FocusDocument() override;
    void SetZoom(int percent) override;

    platform::Hwnd Handle() override { return reinterpret_cast<platform::Hwnd>(this); }
    bool TargetsView(const platform::Message& msg) override;
    platform::LResult ForwardMessage(const platform::Message& msg) override;
    void SetBounds(const platform::Rect& clientRect) override;
    platform::Rect Bounds() override { return bounds_; }
    void SetVisible(bool visible) override;
    bool IsVisible() override { return visible_; }

    // For tests of the backend: the WebKitWebView, or null once detached.
    WebKitWebView* Widget() const { return web_; }

  private:
    struct Link;

    void Layout();
    void SetScrollSheet(bool on);
    void Detach();
    platform::BrowserId TopBrowser() const { return reinterpret_cast<platform::BrowserId>(this); }
    static void RaiseNewWindow(Link* link, const std::wstring& url);
    // NavigateError for a main-frame answer with an HTTP error status; false for any other.
    static bool RaiseHttpError(Link* link, WebKitResponsePolicyDecision* decision);

    static gboolean OnDecidePolicy(WebKitWebView* web, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data);
    static GtkWidget* OnCreate(WebKitWebView* web, WebKitNavigationAction* action, gpointer data);
    static void OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer data);
    static gboolean OnLoadFailed(WebKitWebView* web, WebKitLoadEvent event, gchar* uri,
                                 GError* error, gpointer data);
    static void OnTitle(WebKitWebView* web, GParamSpec* spec, gpointer data);
    static void OnWebProcessTerminated(WebKitWebView* web, WebKitWebProcessTerminationReason reason,
                                       gpointer data);
    static gboolean OnContextMenu(WebKitWebView* web, WebKitContextMenu* menu, GdkEvent* event,
                                  WebKitHitTestResult* hit, gpointer data);
    static gboolean OnAuthenticate(WebKitWebView* web, WebKitAuthenticationRequest* request,
                                   gpointer data);
    static gboolean OnInitialLoad(gpointer data);
    static void OnCanvasResized(GObject* canvas, GParamSpec* spec, gpointer data);
    static void OnParentDestroyed(GtkWidget* toplevel, gpointer data);

    WebkitWebEngine& engine_;
    GtkWindowSystem& windows_;
    platform::WebViewEvents& events_;
    Link* link_ = nullptr;           // owned by the WebKitWebView (freed when it is)
    WebKitWebView* web_ = nullptr;   // our reference; null once detached
    GtkWidget* clip_ = nullptr;      // the GtkLayout; our reference
    GtkWidget* fixed_ = nullptr;     // the window's GtkFixed; null once detached
    GtkWidget* canvas_ = nullptr;    // the window's canvas, whose size is the client area
    GtkWidget* toplevel_ = nullptr;  // the window's toplevel
    WebKitUserStyleSheet* scrollSheet_ = nullptr;
    bool scrollSheetOn_ = false;
    platform::Rect bounds_;
    bool visible_ = true;
    bool silent_ = false;
    bool loadFailed_ = false;
    bool httpErrorPending_ = false;  // NavigateError raised; the load's failure follows
    bool raisingNewWindow_ = false;  // NewWindow2 / NewWindow3 are being raised
    bool processEnded_ = false;      // the page's web process ended; no load started since
    std::string announcedLoad_;      // a load announced inside Navigate, not to announce again
    std::wstring initialUrl_;
    guint initialLoad_ = 0;  // the idle source of LoadInitialPage, while pending
};

}  // namespace gtkbackend
