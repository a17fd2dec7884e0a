// The embedded web engine (the WebBrowser control on Windows, WebKit2GTK on Linux).
// A view lives in a form's window at a rectangle in client coordinates and raises the
// engine events the browser view's policy is written against.
// Threads: UI thread only; events are raised on the UI thread.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

namespace platform {

// Engine events, named after the WebBrowser control's DWebBrowserEvents2.
class WebViewEvents {
  public:
    virtual ~WebViewEvents() = default;
    // A navigation is about to start, in the main frame or a sub-frame. Setting cancel keeps
    // the page as it is and sends no request.
    virtual void OnBeforeNavigate(const std::wstring& url, bool topLevel, bool& cancel) = 0;
    // The page asks for a new window (target=_blank, window.open). No window ever opens
    // unless the handler leaves cancel false and the engine supports it; this system
    // always cancels.
    virtual void OnNewWindow(const std::wstring& url, bool& cancel) = 0;
    virtual void OnNavigateComplete(const std::wstring& url, bool topLevel) = 0;
    virtual void OnDocumentComplete(const std::wstring& url, bool topLevel) = 0;
    virtual void OnTitleChange(const std::wstring& title) = 0;
    // A navigation failed. Setting cancel suppresses the engine's own error page.
    virtual void OnNavigateError(const std::wstring& url, int statusCode, bool& cancel) = 0;
};

class WebView {
  public:
    virtual ~WebView() = default;
    virtual void Navigate(const std::wstring& url) = 0;
    virtual void Refresh() = 0;
    virtual std::wstring CurrentUrl() = 0;
    virtual void SetBounds(const Rect& clientRect) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void FocusDocument() = 0;
    // Host answers: scroll bars hidden in every frame; the standard context menu allowed.
    virtual void SetScrollBarsHidden(bool hidden) = 0;
    virtual void SetContextMenuAllowed(bool allowed) = 0;
};

class WebEngine {
  public:
    virtual ~WebEngine() = default;
    // A hidden view in parent's client area; events go to events, which outlives the view.
    virtual std::unique_ptr<WebView> CreateView(Hwnd parent, const Rect& clientRect,
                                                WebViewEvents& events) = 0;
    // Clears the engine's disk and memory caches; cookies and history stay.
    virtual void ClearCache() = 0;
};

}  // namespace platform
