/*
 * Puts a layer on each side of a real control: a Relay between the control's events and the core,
 * and a View between the core's calls and the control. CreateView ties both to one Page, where
 * they leave the completed URL and the call log for the test. A Page raises its own events
 * straight at the core through the relay. Destroying the View detaches the relay, which turns the
 * Page into a closed record that the engine keeps.
 */
#include "scripted_page_engine.h"

#include "win32/forwarding_web_view.h"

namespace journey {

// The events of one real control, on their way to the core.
class Page::Relay final : public win32test::ForwardingEvents {
  public:
    Relay(Page& page, platform::WebViewEvents& core) : ForwardingEvents(&core), page_(page) {}

    void OnNavigateError(platform::BrowserId browser, const std::wstring& url, std::int32_t status,
                         bool& cancel) override {
        if (Core() == nullptr)
            return;
        // A cancelled load stays one; about:blank and the like are no page of the platform.
        const bool pageLoad = status != platform::kNavigateAborted && url.rfind(L"http", 0) == 0;
        if (!pageLoad) {
            ForwardingEvents::OnNavigateError(browser, url, status, cancel);
            return;
        }
        cancel = true;  // no error page: the page "loaded"
        page_.documentUrl_ = url;
        OnNavigateComplete2(browser, url);
        // An empty title raises no title event.
        const std::wstring title = (*page_.titleOf_)(url);
        if (!title.empty())
            OnTitleChange(title);
        OnDocumentComplete(browser, url);
    }

  private:
    Page& page_;
};

// The core's view: the real one, with the calls the core makes written down.
class Page::View final : public win32test::ForwardingWebView {
  public:
    View(Page& page, std::unique_ptr<platform::WebView> real)
        : ForwardingWebView(std::move(real)), page_(page) {}
    ~View() override {
        // This runs before the base class lets go of the control, so an event raised during that
        // teardown finds no core.
        page_.relay_->Detach();  // the core's events object may go with the view
    }

    bool Navigate(const std::wstring& url, const std::string& body) override {
        // Logged before forwarding, so the call is on record even when the control refuses it.
        page_.calls_.push_back(L"navigate " + url);
        return ForwardingWebView::Navigate(url, body);
    }
    void Refresh() override {
        page_.calls_.push_back(L"refresh");
        ForwardingWebView::Refresh();
    }

  private:
    Page& page_;
};

platform::WebViewEvents* Page::Core() const {
    return relay_->Core();
}

bool Page::Navigate(const std::wstring& url) {
    if (Core() == nullptr)
        return false;
    // Only the core is asked: the control loads nothing, even when the answer is true.
    bool cancel = false;
    Core()->OnBeforeNavigate2(platform::NavigationRequest{url, L"GET", std::string()}, cancel);
    return !cancel;
}

bool Page::OpenWindow(const std::wstring& url) {
    if (Core() == nullptr)
        return false;
    bool cancel = false;
    Core()->OnNewWindow2(cancel);
    // Asked again because the core may have destroyed the view while handling NewWindow2.
    if (Core() != nullptr)
        Core()->OnNewWindow3(url, cancel);
    return cancel;
}

void Page::ChangeTitle(const std::wstring& title) {
    if (Core() != nullptr)
        Core()->OnTitleChange(title);
}

ScriptedPageEngine::ScriptedPageEngine(platform::UrlCache& urlCache) : real_(urlCache) {}

ScriptedPageEngine::~ScriptedPageEngine() = default;

std::unique_ptr<platform::WebView> ScriptedPageEngine::CreateView(platform::Hwnd parent,
                                                                  const platform::Rect& clientRect,
                                                                  const std::wstring& initialUrl,
                                                                  platform::WebViewEvents& events) {
    auto page = std::make_unique<Page>();
    page->parent_ = parent;
    // A pointer, so a titleOf assigned later still applies; the engine must therefore stay at its
    // address.
    page->titleOf_ = &titleOf;
    page->relay_ = std::make_unique<Page::Relay>(*page, events);
    std::unique_ptr<platform::WebView> real =
        real_.CreateView(parent, clientRect, initialUrl, *page->relay_);
    if (!real)
        return nullptr;
    page->host_ = real->Handle();
    auto view = std::make_unique<Page::View>(*page, std::move(real));
    pages_.push_back(std::move(page));
    return view;
}

Page* ScriptedPageEngine::PageIn(platform::Hwnd parent) {
    // Newest first, skipping closed pages, since a later window can get the same handle value.
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
        if ((*it)->parent_ == parent && !(*it)->Closed())
            return it->get();
    }
    return nullptr;
}

}  // namespace journey
