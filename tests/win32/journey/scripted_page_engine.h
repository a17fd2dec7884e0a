// The journey's web engine: the real WebBrowser control (Win32WebEngine) in every view,
// with the pages played by the test. Wine has no HTML engine, so its control raises only
// BeforeNavigate2 and NavigateError; every event goes through a relay that hands it on to
// the core and lets the test raise what a page would raise in its place:
//   - the control's own events reach the core unchanged, except the NavigateError of a
//     top-level load, which becomes the load that a real engine would have finished
//     (NavigateComplete2, TitleChange with the page's title, DocumentComplete): the
//     request has reached the server by then, only the rendering is missing;
//   - Page::Navigate, OpenWindow and ChangeTitle raise a link's BeforeNavigate2, a
//     target=_blank link's NewWindow2 / NewWindow3 and a title change, as the page's
//     script or the player's click in it would.
// UI thread only, like the control; a test on another thread goes through its own
// marshalling (journey_driver.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/web_engine.h"
#include "platform/win32/win32_web_engine.h"

namespace journey {

class ScriptedPageEngine;

// One view as the test sees it; kept by the engine after the view is gone.
class Page {
  public:
    // The view's host window (a child of the form's window), and its form's window.
    platform::Hwnd Host() const { return host_; }
    platform::Hwnd Parent() const { return parent_; }
    bool Closed() const { return Core() == nullptr; }
    // What the core asked of the view, in order ("navigate <url>", "refresh").
    const std::vector<std::wstring>& Calls() const { return calls_; }
    // The URL of the last load the relay completed.
    const std::wstring& DocumentUrl() const { return documentUrl_; }

    // A link or script of the page navigates; answers whether the core let it go on.
    bool Navigate(const std::wstring& url);
    // A target=_blank link or window.open; answers whether the core cancelled it.
    bool OpenWindow(const std::wstring& url);
    void ChangeTitle(const std::wstring& title);

  private:
    friend class ScriptedPageEngine;
    class Relay;
    class View;

    // The core's events; null once the view is gone.
    platform::WebViewEvents* Core() const;

    platform::Hwnd parent_ = nullptr;
    platform::Hwnd host_ = nullptr;
    std::unique_ptr<Relay> relay_;
    std::vector<std::wstring> calls_;
    std::wstring documentUrl_;
    const std::function<std::wstring(const std::wstring&)>* titleOf_ = nullptr;
};

class ScriptedPageEngine final : public platform::WebEngine {
  public:
    explicit ScriptedPageEngine(platform::UrlCache& urlCache);
    ~ScriptedPageEngine() override;

    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd parent,
                                                  const platform::Rect& clientRect,
                                                  const std::wstring& initialUrl,
                                                  platform::WebViewEvents& events) override;
    void ClearCache() override { real_.ClearCache(); }

    // The live page in parent's window, or null.
    Page* PageIn(platform::Hwnd parent);
    std::size_t PageCount() const { return pages_.size(); }

    // The title a loaded page has, by its URL.
    std::function<std::wstring(const std::wstring& url)> titleOf = [](const std::wstring&) {
        return std::wstring();
    };

  private:
    win32backend::Win32WebEngine real_;
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace journey
