#include "browser/browser_view.h"

#include <algorithm>
#include <cstdio>

#include "browser/navigation_policy.h"
#include "common/diagnostics_log.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace {

constexpr std::uint32_t kMButtonDown = 0x0207;

// New-window requests kept waiting for their navigation at most.
constexpr std::size_t kMaxPendingNewWindows = 8;

// The input that shows the player acting in the page: a button pressed, a key struck.
bool IsGesture(std::uint32_t message) {
    return message == platform::wm::LButtonDown || message == platform::wm::RButtonDown ||
           message == kMButtonDown || message == platform::wm::KeyDown ||
           message == platform::wm::SysKeyDown;
}

// A navigation error's status as support reads it: "HTTP 404", or the engine's code.
std::string NavigateErrorText(std::int32_t status) {
    if (status >= 100 && status <= 999)
        return "HTTP " + std::to_string(status);
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status));
    return code;
}

// What every committed document asks of its host beyond the engine's defaults: no help
// menu, no 3-D borders.
constexpr std::uint32_t kDocumentHostFlags = platform::dochost::DisableHelpMenu |
                                             platform::dochost::No3dBorder |
                                             platform::dochost::No3dOuterBorder;

}  // namespace

CBrowserView::CBrowserView() : m_life(std::make_shared<char>()) {}

CBrowserView::~CBrowserView() = default;

bool CBrowserView::Create(platform::Hwnd parent, const platform::Rect& rect,
                          const std::wstring& text) {
    m_web.reset();
    m_documentHandler = false;
    m_web = platform::Current().Web().CreateView(parent, rect, text, *this);
    if (!m_web)
        return false;
    m_web->SetRegisterAsDropTarget(false);
    return true;
}

void CBrowserView::Destroy() {
    // Code of this view that runs on after a handler sees the old life expired.
    m_life = std::make_shared<char>();
    m_web.reset();
    m_documentHandler = false;
    awaitingCommit = false;
    topLevelBrowser = 0;
    // The page's new-window requests went with it: a later page's navigation to the same
    // address is its own.
    pendingNewWindows.clear();
}

bool CBrowserView::Navigate(const std::wstring& url, const std::string& body) {
    currentUrl = url;
    if (!m_web)
        return false;
    // The engine may announce the navigation before it returns, and a handler may then
    // destroy this view.
    const std::weak_ptr<char> life = m_life;
    platform::WebView* web = m_web.get();
    const bool started = web->Navigate(url, body);
    if (life.expired())
        return started;
    if (!started)
        return false;
    m_web->SetSilent(true);
    awaitingCommit = true;
    topLevelBrowser = 0;
    return true;
}

void CBrowserView::Refresh() {
    if (m_web)
        m_web->Refresh();
}

void CBrowserView::FocusDocument() {
    if (m_web)
        m_web->FocusDocument();
}

void CBrowserView::SetZoom(int percent) {
    if (m_web)
        m_web->SetZoom(percent);
}

int CBrowserView::PreTranslateMessage(platform::Message* msg) {
    if (msg == nullptr || !m_web)
        return 0;
    NoteUserInput(*msg);
    // The input messages a form's filter may hand to the view.
    const bool input =
        platform::IsKeyMessage(msg->message) || platform::IsMouseMessage(msg->message);
    if (!input || !m_web->TargetsView(*msg))
        return 0;
    return m_web->ForwardMessage(*msg) != 0 ? 1 : 0;
}

void CBrowserView::NoteUserInput(const platform::Message& msg) {
    if (!m_web || !IsGesture(msg.message) || !m_web->TargetsView(msg))
        return;
    m_outsideOpens.NoteGesture();
}

platform::Hwnd CBrowserView::GetHwnd() const {
    return m_web ? m_web->Handle() : nullptr;
}

bool CBrowserView::MoveWin(int x, int y, int width, int height, bool) {
    if (!m_web)
        return false;
    m_web->SetBounds(platform::Rect{x, y, x + width, y + height});
    return true;
}

bool CBrowserView::ShowWin(int command) {
    if (!m_web)
        return false;
    const bool wasVisible = m_web->IsVisible();
    m_web->SetVisible(command != platform::sw::Hide);
    return wasVisible;
}

bool CBrowserView::IsViewVisible() const {
    return m_web && m_web->IsVisible();
}

platform::Rect CBrowserView::GetViewRect() const {
    return m_web ? m_web->Bounds() : platform::Rect{};
}

bool CBrowserView::Raise(unsigned code, platform::WParam wparam) {
    return RaiseWith(code, wparam, reinterpret_cast<platform::LParam>(this));
}

bool CBrowserView::RaiseWith(unsigned code, platform::WParam wparam, platform::LParam lparam) {
    const std::weak_ptr<char> life = m_life;
    m_notify.Fire(code, wparam, lparam);
    return !life.expired();
}

void CBrowserView::OnBeforeNavigate2(const platform::NavigationRequest& request, bool& cancel) {
    cancelNavigation = false;
    if (!navigation_policy::IsSilentUrl(request.url)) {
        currentUrl = request.url;
        postData = request.body;
        postMethod = request.method;
        topLevelNavigation = request.topLevel;
        bool alive = true;
        if (TakePendingNewWindow(request.url) || navigation_policy::IsProgramUrl(request.url)) {
            cancelNavigation = true;
            // Only the player's click or key lets a page send a page outside.
            if (m_outsideOpens.AllowOpen())
                alive = Raise(WN_EXTERNAL_NAVIGATE);
            else
                std::fputs(
                    "quentessal: a page's outside open without the player's click or key "
                    "was dropped\n",
                    stderr);
        } else {
            alive = Raise(WN_BEFORE_NAVIGATE);
        }
        if (!alive) {
            // The form went away with its view: nothing is left to show the page in.
            cancel = true;
            return;
        }
    }
    if (cancelNavigation)
        cancel = true;
}

bool CBrowserView::TakePendingNewWindow(const std::wstring& url) {
    const auto it = std::find(pendingNewWindows.begin(), pendingNewWindows.end(), url);
    if (it == pendingNewWindows.end())
        return false;
    pendingNewWindows.erase(it);
    return true;
}

void CBrowserView::OnNewWindow2(bool& cancel) {
    cancel = blockNewWindows;
}

void CBrowserView::OnNewWindow3(const std::wstring& url, bool& cancel) {
    cancel = blockNewWindows;
    if (navigation_policy::IsRefusedNewWindowUrl(url)) {
        cancel = true;
        return;
    }
    // Nothing to open outside; a silent URL's navigation is never announced either.
    if (url.empty() || navigation_policy::IsSilentUrl(url))
        return;
    // The page stays; the request comes back as this view's own navigation to url, which
    // BeforeNavigate2 diverts. A page that asks for windows faster than the engine
    // announces them loses the oldest requests, not the view's memory.
    if (pendingNewWindows.size() >= kMaxPendingNewWindows)
        pendingNewWindows.erase(pendingNewWindows.begin());
    pendingNewWindows.push_back(url);
    const std::weak_ptr<char> life = m_life;
    if (!Navigate(url, std::string()) && !life.expired())
        TakePendingNewWindow(url);  // no navigation will come to take it
}

void CBrowserView::OnNavigateComplete2(platform::BrowserId browser, const std::wstring& url) {
    if (awaitingCommit && !navigation_policy::IsBlankPage(url)) {
        awaitingCommit = false;
        topLevelBrowser = browser;
        if (!Raise(WN_NAVIGATE_COMPLETE))
            return;
    }
    m_documentHandler = true;
}

void CBrowserView::OnDocumentComplete(platform::BrowserId browser, const std::wstring&) {
    if (browser != 0 && browser == topLevelBrowser) {
        if (!Raise(WN_DOCUMENT_COMPLETE))
            return;
    }
    if (hideScrollBars && m_web)
        m_web->HideScrollBars(browser);
}

void CBrowserView::OnTitleChange(const std::wstring& title) {
    RaiseWith(WN_TITLE_CHANGE, 0, reinterpret_cast<platform::LParam>(title.c_str()));
}

void CBrowserView::OnNavigateError(platform::BrowserId, const std::wstring& url,
                                   std::int32_t status, bool& cancel) {
    if (status == platform::kNavigateAborted)
        return;
    diagnostics::Note("navigate",
                      "error " + NavigateErrorText(status) + " at " + diagnostics::UrlForLog(url));
    Raise(WN_NAVIGATE_ERROR);
    cancel = true;
}

bool CBrowserView::OnShowContextMenu() {
    return !m_documentHandler;
}

void CBrowserView::OnGetHostInfo(std::uint32_t& flags) {
    if (!m_documentHandler)
        return;
    flags |= kDocumentHostFlags;
    if (hideScrollBars)
        flags |= platform::dochost::ScrollNo;
}

void CBrowserView::OnWebProcessTerminated() {
    diagnostics::NoteWebProcessEnded(GetUrl());
    // Nothing of the page is left: a later commit is the view's own again.
    pendingNewWindows.clear();
    Raise(WN_WEB_PROCESS_ENDED);
}

void CBrowserView::OnGetExternal(void** external) {
    if (external == nullptr)
        return;
    *external = nullptr;
    Raise(WN_GET_EXTERNAL, reinterpret_cast<platform::WParam>(external));
}
