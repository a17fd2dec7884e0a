#include "scripted_page_engine.h"

namespace journey {

// The events of one real control, on their way to the core.
class Page::Relay final : public platform::WebViewEvents {
  public:
    explicit Relay(Page& page) : page_(page) {}

    void OnBeforeNavigate2(const platform::NavigationRequest& request, bool& cancel) override {
        if (page_.core_ != nullptr)
            page_.core_->OnBeforeNavigate2(request, cancel);
    }
    void OnNewWindow2(bool& cancel) override {
        if (page_.core_ != nullptr)
            page_.core_->OnNewWindow2(cancel);
    }
    void OnNewWindow3(const std::wstring& url, bool& cancel) override {
        if (page_.core_ != nullptr)
            page_.core_->OnNewWindow3(url, cancel);
    }
    void OnNavigateComplete2(platform::BrowserId browser, const std::wstring& url) override {
        if (page_.core_ != nullptr)
            page_.core_->OnNavigateComplete2(browser, url);
    }
    void OnDocumentComplete(platform::BrowserId browser, const std::wstring& url) override {
        if (page_.core_ != nullptr)
            page_.core_->OnDocumentComplete(browser, url);
    }
    void OnTitleChange(const std::wstring& title) override {
        if (page_.core_ != nullptr)
            page_.core_->OnTitleChange(title);
    }
    void OnNavigateError(platform::BrowserId browser, const std::wstring& url, std::int32_t status,
                         bool& cancel) override {
        if (page_.core_ == nullptr)
            return;
        // A cancelled load stays one; about:blank and the like are no page of the platform.
        const bool pageLoad = status != platform::kNavigateAborted && url.rfind(L"http", 0) == 0;
        if (!pageLoad) {
            page_.core_->OnNavigateError(browser, url, status, cancel);
            return;
        }
        cancel = true;  // no error page: the page "loaded"
        page_.documentUrl_ = url;
        page_.core_->OnNavigateComplete2(browser, url);
        const std::wstring title = (*page_.titleOf_)(url);
        if (page_.core_ != nullptr && !title.empty())
            page_.core_->OnTitleChange(title);
        if (page_.core_ != nullptr)
            page_.core_->OnDocumentComplete(browser, url);
    }
    bool OnShowContextMenu() override {
        return page_.core_ != nullptr && page_.core_->OnShowContextMenu();
    }
    void OnGetHostInfo(std::uint32_t& flags) override {
        if (page_.core_ != nullptr)
            page_.core_->OnGetHostInfo(flags);
    }
    void OnGetExternal(void** external) override {
        if (page_.core_ != nullptr)
            page_.core_->OnGetExternal(external);
    }
    void OnWebProcessTerminated() override {
        if (page_.core_ != nullptr)
            page_.core_->OnWebProcessTerminated();
    }

  private:
    Page& page_;
};

// The core's view: the real one, with the calls the core makes written down.
class Page::View final : public platform::WebView {
  public:
    View(Page& page, std::unique_ptr<platform::WebView> real)
        : page_(page), real_(std::move(real)) {}
    ~View() override {
        page_.core_ = nullptr;  // the core's events object may go with the view
    }

    bool Navigate(const std::wstring& url, const std::string& body) override {
        page_.calls_.push_back(L"navigate " + url);
        return real_->Navigate(url, body);
    }
    void Refresh() override {
        page_.calls_.push_back(L"refresh");
        real_->Refresh();
    }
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
    Page& page_;
    std::unique_ptr<platform::WebView> real_;
};

bool Page::Navigate(const std::wstring& url) {
    if (core_ == nullptr)
        return false;
    bool cancel = false;
    core_->OnBeforeNavigate2(platform::NavigationRequest{url, L"GET", std::string()}, cancel);
    return !cancel;
}

bool Page::OpenWindow(const std::wstring& url) {
    if (core_ == nullptr)
        return false;
    bool cancel = false;
    core_->OnNewWindow2(cancel);
    if (core_ != nullptr)
        core_->OnNewWindow3(url, cancel);
    return cancel;
}

void Page::ChangeTitle(const std::wstring& title) {
    if (core_ != nullptr)
        core_->OnTitleChange(title);
}

ScriptedPageEngine::ScriptedPageEngine(platform::UrlCache& urlCache) : real_(urlCache) {}

ScriptedPageEngine::~ScriptedPageEngine() = default;

std::unique_ptr<platform::WebView> ScriptedPageEngine::CreateView(platform::Hwnd parent,
                                                                  const platform::Rect& clientRect,
                                                                  const std::wstring& initialUrl,
                                                                  platform::WebViewEvents& events) {
    auto page = std::make_unique<Page>();
    page->parent_ = parent;
    page->core_ = &events;
    page->titleOf_ = &titleOf;
    page->relay_ = std::make_unique<Page::Relay>(*page);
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
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
        if ((*it)->parent_ == parent && !(*it)->Closed())
            return it->get();
    }
    return nullptr;
}

}  // namespace journey
