#include "pageless_web_engine.h"

#include "win32/forwarding_web_view.h"

namespace installertest {
namespace {

// Between the control and the core's view: every event passes, a failed page is loaded.
class PagelessEvents final : public win32test::ForwardingEvents {
  public:
    using ForwardingEvents::ForwardingEvents;

    void OnNavigateError(platform::BrowserId browser, const std::wstring& url, std::int32_t status,
                         bool& cancel) override {
        if (status == platform::kNavigateAborted || browser == 0) {
            ForwardingEvents::OnNavigateError(browser, url, status, cancel);
            return;
        }
        cancel = true;  // no error page of the control's own
        OnNavigateComplete2(browser, url);
        OnDocumentComplete(browser, url);
    }
};

// The real view, which owns the events that stand between its control and the core.
class PagelessView final : public win32test::ForwardingWebView {
  public:
    explicit PagelessView(std::unique_ptr<PagelessEvents> events) : events_(std::move(events)) {}
    // The control goes before the events it raises.
    ~PagelessView() override { real_.reset(); }

    PagelessEvents& Events() { return *events_; }

  private:
    std::unique_ptr<PagelessEvents> events_;
};

}  // namespace

std::unique_ptr<platform::WebView> PagelessWebEngine::CreateView(platform::Hwnd parent,
                                                                 const platform::Rect& clientRect,
                                                                 const std::wstring& initialUrl,
                                                                 platform::WebViewEvents& events) {
    auto view = std::make_unique<PagelessView>(std::make_unique<PagelessEvents>(&events));
    std::unique_ptr<platform::WebView> real =
        real_.CreateView(parent, clientRect, initialUrl, view->Events());
    if (!real)
        return nullptr;
    view->Attach(std::move(real));
    return view;
}

}  // namespace installertest
