/*
 * Turns a test's script calls into host callbacks that run before the call returns. The engine
 * owns the pages, while the core owns a handle that refers to one and queues its navigations in
 * pending_. LoadPending drains that queue through AnnouncePending, PageNavigate announces its own
 * URL, and both then share CompleteLoad. A callback may destroy the view, so the script calls test
 * Live again before they raise the next event. Live and CreateView ask the current platform about
 * windows, so one must be installed first.
 */
#include "support/headless_web_engine.h"

#include "platform/platform.h"

namespace headless {
namespace {
// The match is exact and case-sensitive, and covers only navigations the page starts; those from
// the core are announced whatever their scheme.
bool IsScriptUrl(const std::wstring& url) {
    return url.starts_with(L"javascript:");
}
}  // namespace

// The view the core owns. It forwards to the engine's page and closes the page when it
// is destroyed, so that the page raises nothing more.
class HeadlessViewHandle final : public platform::WebView {
  public:
    explicit HeadlessViewHandle(HeadlessWebPage& page) : page_(page) {}
    ~HeadlessViewHandle() override {
        // The engine still owns the page, so only the link to the host is cut. Without this, a
        // later script call would reach an events object that may be gone.
        page_.events_ = nullptr;
        page_.pending_.clear();
    }

    bool Navigate(const std::wstring& url, const std::string& body) override {
        if (page_.refuseNavigate)
            return false;
        // navigations is the lasting log, pending_ the queue that AnnouncePending empties. A
        // refused navigation enters neither.
        page_.navigations.push_back({url, body, false});
        page_.pending_.push_back({url, body, false});
        return true;
    }
    void Refresh() override {
        // The URL is taken now, not when the reload is played, so a commit in between does not
        // change it. Before the first commit it is empty.
        page_.navigations.push_back({page_.documentUrl_, std::string(), true});
        page_.pending_.push_back({page_.documentUrl_, std::string(), true});
    }
    void SetSilent(bool silent) override { page_.silent = silent; }
    void SetRegisterAsDropTarget(bool on) override { page_.dropTarget = on; }
    void HideScrollBars(platform::BrowserId browser) override {
        page_.scrollBarsHidden.push_back(browser);
    }
    void FocusDocument() override { ++page_.focusRequests; }
    void SetZoom(int percent) override { page_.zoomPercent = percent; }

    platform::Hwnd Handle() override { return page_.Handle(); }
    bool TargetsView(const platform::Message& msg) override {
        return msg.hwnd != nullptr && msg.hwnd == page_.Handle();
    }
    platform::LResult ForwardMessage(const platform::Message& msg) override {
        page_.forwarded.push_back(msg);
        return page_.forwardAnswer;
    }
    void SetBounds(const platform::Rect& clientRect) override { page_.bounds = clientRect; }
    platform::Rect Bounds() override { return page_.bounds; }
    void SetVisible(bool visible) override { page_.visible = visible; }
    bool IsVisible() override { return page_.visible; }

  private:
    HeadlessWebPage& page_;
};

platform::Hwnd HeadlessWebPage::Handle() const {
    // Unique per page and never a window of the window system.
    return reinterpret_cast<platform::Hwnd>(const_cast<HeadlessWebPage*>(this));
}

platform::BrowserId HeadlessWebPage::TopBrowser() const {
    return reinterpret_cast<platform::BrowserId>(this);
}

platform::BrowserId HeadlessWebPage::FrameBrowser(int n) const {
    // The id is the page's address plus n, so it cannot equal another page's id while n stays
    // below the size of the page object.
    return TopBrowser() + static_cast<platform::BrowserId>(n);
}

bool HeadlessWebPage::Live() const {
    return events_ != nullptr && platform::Current().Windows().IsLiveWindow(parent);
}

bool HeadlessWebPage::Announce(const std::wstring& url, const std::wstring& method, bool topLevel) {
    if (!Live())
        return false;
    bool cancel = false;
    events_->OnBeforeNavigate2(platform::NavigationRequest{url, method, std::string(), topLevel},
                               cancel);
    // The host may have destroyed the view inside the callback, in which case permission to
    // navigate counts for nothing.
    return !cancel && Live();
}

void HeadlessWebPage::Commit(const std::wstring& url) {
    if (!Live())
        return;
    // Set before the event, so a host that looks at the page from its handler finds the new URL
    // and no title left from the old document.
    documentUrl_ = url;
    title_.clear();
    events_->OnNavigateComplete2(TopBrowser(), url);
}

void HeadlessWebPage::Finish(platform::BrowserId browser) {
    if (Live())
        events_->OnDocumentComplete(browser != 0 ? browser : TopBrowser(), documentUrl_);
}

bool HeadlessWebPage::Error(const std::wstring& url, std::int32_t status) {
    if (!Live())
        return false;
    bool cancel = false;
    events_->OnNavigateError(TopBrowser(), url, status, cancel);
    return cancel;
}

bool HeadlessWebPage::CompleteLoad(const std::wstring& url, const std::wstring& title,
                                   const std::vector<std::wstring>& frames) {
    requests_.push_back(url);
    Commit(url);
    // The frame's answer is ignored: a cancelled frame does not stop the page from finishing.
    for (const std::wstring& frame : frames)
        FrameNavigate(frame);
    if (!title.empty())
        ChangeTitle(title);
    Finish();
    return Live();
}

bool HeadlessWebPage::AnnouncePending(std::wstring& lastUrl) {
    if (pending_.empty() || !Live())
        return false;
    std::vector<CoreNavigation> queue;
    // Handlers may call Navigate or destroy the view, and both change pending_. Looping over a
    // separate queue keeps the iteration valid and leaves a navigation started meanwhile for the
    // next call.
    queue.swap(pending_);
    bool allowed = false;
    for (const CoreNavigation& nav : queue) {
        // A reload is not announced; the others are, the superseded ones too.
        allowed = nav.reload || Announce(nav.url, nav.body.empty() ? L"GET" : L"POST");
        if (!Live())
            return false;
    }
    lastUrl = queue.back().url;
    return allowed;
}

bool HeadlessWebPage::LoadPending(const std::wstring& title,
                                  const std::vector<std::wstring>& frames) {
    std::wstring url;
    return AnnouncePending(url) && CompleteLoad(url, title, frames);
}

bool HeadlessWebPage::FailPending(std::int32_t status) {
    std::wstring url;
    if (!AnnouncePending(url))
        return false;
    // No commit takes place, so the previous document's URL and title stay.
    Error(url, status);
    return Live();
}

bool HeadlessWebPage::PageNavigate(const std::wstring& url, const std::wstring& title,
                                   const std::wstring& method,
                                   const std::vector<std::wstring>& frames) {
    if (IsScriptUrl(url))
        return false;  // WebKit runs the script and announces nothing
    if (!Announce(url, method))
        return false;
    return CompleteLoad(url, title, frames);
}

bool HeadlessWebPage::PageNavigateFails(const std::wstring& url, std::int32_t status) {
    if (IsScriptUrl(url) || !Announce(url))
        return false;
    Error(url, status);
    return Live();
}

bool HeadlessWebPage::FrameNavigate(const std::wstring& url) {
    // topLevel is true for a frame unless tellsFrames is set, so by default the host cannot tell
    // it from a page navigation.
    if (IsScriptUrl(url) || !Announce(url, L"GET", !tellsFrames))
        return false;
    requests_.push_back(url);
    return true;
}

bool HeadlessWebPage::OpenWindow(const std::wstring& url) {
    if (!Live())
        return false;
    windowRequests_.push_back(url);
    bool cancel = false;
    events_->OnNewWindow2(cancel);
    // cancel keeps what NewWindow2 put in it, so that answer stands if the view is now gone or
    // NewWindow3 leaves it alone.
    if (Live())
        events_->OnNewWindow3(url, cancel);
    return cancel;
}

void HeadlessWebPage::EndProcess() {
    if (!Live())
        return;
    title_.clear();  // the engine keeps the URL, which a reload loads again
    events_->OnWebProcessTerminated();
}

void HeadlessWebPage::ChangeTitle(const std::wstring& title) {
    title_ = title;
    if (Live())
        events_->OnTitleChange(title_);
}

bool HeadlessWebPage::ContextMenuShown() {
    // A true answer from the host means that it suppresses the menu.
    return Live() && !events_->OnShowContextMenu();
}

std::uint32_t HeadlessWebPage::HostInfoFlags() {
    std::uint32_t flags = 0;
    if (Live())
        events_->OnGetHostInfo(flags);
    return flags;
}

void* HeadlessWebPage::External() {
    // Starting from a non-null value shows whether the host really writes the slot: one that
    // leaves it alone yields this pointer, not null.
    void* external = reinterpret_cast<void*>(this);  // whatever the slot held before
    if (!Live())
        return nullptr;
    events_->OnGetExternal(&external);
    return external;
}

HeadlessWebEngine::HeadlessWebEngine() = default;
HeadlessWebEngine::~HeadlessWebEngine() = default;

std::unique_ptr<platform::WebView> HeadlessWebEngine::CreateView(platform::Hwnd parent,
                                                                 const platform::Rect& clientRect,
                                                                 const std::wstring& initialUrl,
                                                                 platform::WebViewEvents& events) {
    if (!platform::Current().Windows().IsLiveWindow(parent))
        return nullptr;
    auto page = std::make_unique<HeadlessWebPage>();
    page->parent = parent;
    page->bounds = clientRect;
    page->events_ = &events;
    page->navigations.push_back({initialUrl, std::string(), false});
    page->pending_.push_back({initialUrl, std::string(), false});
    // Each page has its own allocation, so the reference survives growth of pages_. The handle
    // uses it until destruction, so the engine must outlive its views.
    HeadlessWebPage& ref = *page;
    pages_.push_back(std::move(page));
    return std::make_unique<HeadlessViewHandle>(ref);
}

HeadlessWebPage* HeadlessWebEngine::PageIn(platform::Hwnd parent) {
    // Closed pages stay in the list with their parent, so a window whose view was recreated has
    // several; the search runs from the newest and skips those no longer live.
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
        if ((*it)->parent == parent && (*it)->Live())
            return it->get();
    }
    return nullptr;
}

}  // namespace headless
