#include "pageless_web_engine.h"

namespace installertest {
namespace {

// Between the control and the core's view: every event passes, a failed page is loaded.
class PagelessEvents final : public platform::WebViewEvents {
  public:
    explicit PagelessEvents(platform::WebViewEvents& core) : core_(core) {}

    void OnBeforeNavigate2(const platform::NavigationRequest& request, bool& cancel) override {
        core_.OnBeforeNavigate2(request, cancel);
    }
    void OnNewWindow2(bool& cancel) override { core_.OnNewWindow2(cancel); }
    void OnNewWindow3(const std::wstring& url, bool& cancel) override {
        core_.OnNewWindow3(url, cancel);
    }
    void OnNavigateComplete2(platform::BrowserId browser, const std::wstring& url) override {
        core_.OnNavigateComplete2(browser, url);
    }
    void OnDocumentComplete(platform::BrowserId browser, const std::wstring& url) override {
        core_.OnDocumentComplete(browser, url);
    }
    void OnTitleChange(const std::wstring& title) override { core_.OnTitleChange(title); }
    void OnNavigateError(platform::BrowserId browser, const std::wstring& url, std::int32_t status,
                         bool& cancel) override {
        if (status == platform::kNavigateAborted || browser == 0) {
            core_.OnNavigateError(browser, url, status, cancel);
            return;
        }
        cancel = true;  // no error page of the control's own
        core_.OnNavigateComplete2(browser, url);
        core_.OnDocumentComplete(browser, url);
    }
    bool OnShowContextMenu() override { return core_.OnShowContextMenu(); }
    void OnGetHostInfo(std::uint32_t& flags) override { core_.OnGetHostInfo(flags); }
    void OnGetExternal(void** external) override { core_.OnGetExternal(external); }
    void OnWebProcessTerminated() override { core_.OnWebProcessTerminated(); }

  private:
    platform::WebViewEvents& core_;
};

// The real view, which owns the events that stand between its control and the core.
class PagelessView final : public platform::WebView {
  public:
    explicit PagelessView(std::unique_ptr<PagelessEvents> events) : events_(std::move(events)) {}
    // The control goes before the events it raises.
    ~PagelessView() override { real_.reset(); }

    void Attach(std::unique_ptr<platform::WebView> real) { real_ = std::move(real); }
    PagelessEvents& Events() { return *events_; }

    bool Navigate(const std::wstring& url, const std::string& body) override {
        return real_->Navigate(url, body);
    }
    void Refresh() override { real_->Refresh(); }
    void SetSilent(bool silent) override { real_->SetSilent(silent); }
    void SetRegisterAsDropTarget(bool on) override { real_->SetRegisterAsDropTarget(on); }
    void HideScrollBars(platform::BrowserId browser) override { real_->HideScrollBars(browser); }
    void FocusDocument() override { real_->FocusDocument(); }
    void SetZoom(int percent) override { real_->SetZoom(percent); }
    platform::Hwnd Handle() override { return real_->Handle(); }
    bool TargetsView(const platform::Message& msg) override { return real_->TargetsView(msg); }
    platform::LResult ForwardMessage(const platform::Message& msg) override {
        return real_->ForwardMessage(msg);
    }
    void SetBounds(const platform::Rect& clientRect) override { real_->SetBounds(clientRect); }
    platform::Rect Bounds() override { return real_->Bounds(); }
    void SetVisible(bool visible) override { real_->SetVisible(visible); }
    bool IsVisible() override { return real_->IsVisible(); }

  private:
    std::unique_ptr<PagelessEvents> events_;
    std::unique_ptr<platform::WebView> real_;
};

}  // namespace

std::unique_ptr<platform::WebView> PagelessWebEngine::CreateView(platform::Hwnd parent,
                                                                 const platform::Rect& clientRect,
                                                                 const std::wstring& initialUrl,
                                                                 platform::WebViewEvents& events) {
    auto view = std::make_unique<PagelessView>(std::make_unique<PagelessEvents>(events));
    std::unique_ptr<platform::WebView> real =
        real_.CreateView(parent, clientRect, initialUrl, view->Events());
    if (!real)
        return nullptr;
    view->Attach(std::move(real));
    return view;
}

}  // namespace installertest
