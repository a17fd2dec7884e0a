#include "platform/gtk/webkit_view.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cstdio>

#include "platform/gtk/gtk_text.h"
#include "platform/gtk/webkit_edit_keys.h"
#include "platform/gtk/webkit_web_engine.h"
#include "platform/start_trace.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using platform::Rect;

// What the engine's signal handlers hold: the view, or null once it is gone. Owned by the
// WebKitWebView (its qdata), so it outlives every handler that runs on that widget.
struct WebkitView::Link {
    WebkitView* view = nullptr;
};

namespace {

// Keeps a GObject alive while a signal handler runs, whatever the handlers it calls do.
class Hold {
  public:
    explicit Hold(gpointer object) : object_(g_object_ref(object)) {}
    ~Hold() { g_object_unref(object_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    gpointer object_;
};

std::wstring Wide(const char* text) {
    return text != nullptr ? FromUtf8(text) : std::wstring();
}

// The body's scroll = "no" of every document, frames included: no scroll bars, and the
// player cannot scroll the document either.
constexpr char kNoScrollBarsCss[] = "html, body { overflow: hidden !important; }";

// NavigateError status codes of the WebBrowser control (INET_E_*), by WebKit error.
constexpr auto kInetCannotConnect = static_cast<std::int32_t>(0x800C0002u);
constexpr auto kInetResourceNotFound = static_cast<std::int32_t>(0x800C0005u);
constexpr auto kInetDownloadFailure = static_cast<std::int32_t>(0x800C0008u);
constexpr auto kInetUnknownProtocol = static_cast<std::int32_t>(0x800C000Du);
constexpr auto kInetInvalidCertificate = static_cast<std::int32_t>(0x800C0019u);

std::int32_t StatusOf(const GError* error) {
    if (error == nullptr)
        return kInetDownloadFailure;
    // What WebKit reports for stopped, superseded and policy-refused loads: aborts.
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
        return platform::kNavigateAborted;
    if (error->domain == WEBKIT_POLICY_ERROR &&
        error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)
        return platform::kNavigateAborted;
    if (error->domain == WEBKIT_POLICY_ERROR)
        return kInetUnknownProtocol;
    if (error->domain == G_RESOLVER_ERROR)
        return kInetResourceNotFound;
    if (error->domain == G_IO_ERROR)
        return kInetCannotConnect;
    if (error->domain == G_TLS_ERROR)
        return kInetInvalidCertificate;
    return kInetDownloadFailure;
}

// HTTP statuses from here on are errors of the page (4xx client, 5xx server).
constexpr guint kFirstHttpErrorStatus = 400;

// A link to a scheme WebKit cannot show (mailto:, tencent:, ...): the browser control hands
// such a URL to the shell and shows no error; the client opens nothing outside for it (only
// http and https ever go to the user's browser), so the page just stays.
bool IsUnshowableLink(const GError* error) {
    return error != nullptr && error->domain == WEBKIT_POLICY_ERROR &&
           error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI;
}

bool IsAttachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    if (headers == nullptr)
        return false;
    char* disposition = nullptr;
    const bool parsed =
        soup_message_headers_get_content_disposition(headers, &disposition, nullptr);
    const bool attachment =
        parsed && disposition != nullptr && g_ascii_strcasecmp(disposition, "attachment") == 0;
    g_free(disposition);
    return attachment;
}

gboolean DestroyDetachedWidget(gpointer widget) {
    gtk_widget_destroy(GTK_WIDGET(widget));
    g_object_unref(widget);
    return G_SOURCE_REMOVE;
}

}  // namespace

WebkitView::WebkitView(WebkitWebEngine& engine, GtkWindowSystem& windows, WebKitWebContext* context,
                       WebKitSettings* settings, LinuxWindow& parent,
                       const platform::Rect& clientRect, platform::WebViewEvents& events)
    : engine_(engine), windows_(windows), events_(events), bounds_(clientRect) {
    link_ = new Link{this};
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    web_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                        settings, "user-content-manager", content, nullptr));
    g_object_unref(content);
    g_object_ref_sink(web_);
    g_object_set_data_full(G_OBJECT(web_), "quentessal-link", link_,
                           [](gpointer link) { delete static_cast<Link*>(link); });
    scrollSheet_ =
        webkit_user_style_sheet_new(kNoScrollBarsCss, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);

    g_signal_connect(web_, "decide-policy", G_CALLBACK(OnDecidePolicy), link_);
    g_signal_connect(web_, "create", G_CALLBACK(OnCreate), link_);
    g_signal_connect(web_, "load-changed", G_CALLBACK(OnLoadChanged), link_);
    g_signal_connect(web_, "load-failed", G_CALLBACK(OnLoadFailed), link_);
    g_signal_connect(web_, "notify::title", G_CALLBACK(OnTitle), link_);
    g_signal_connect(web_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), link_);
    g_signal_connect(web_, "context-menu", G_CALLBACK(OnContextMenu), link_);
    g_signal_connect(web_, "authenticate", G_CALLBACK(OnAuthenticate), link_);
    ConnectEditKeys(web_);

    // The page's keys and clicks pass the application's message filter first, as the
    // browser's child window's messages do on Windows.
    GtkWindowSystem::HoldInputFor(GTK_WIDGET(web_), Handle());

    clip_ = gtk_layout_new(nullptr, nullptr);
    g_object_ref_sink(clip_);
    gtk_layout_put(GTK_LAYOUT(clip_), GTK_WIDGET(web_), 0, 0);
    gtk_widget_show(GTK_WIDGET(web_));

    fixed_ = GTK_WIDGET(windows_.ViewContainer(GtkWindowSystem::HandleOf(&parent)));
    canvas_ = parent.canvas;
    toplevel_ = parent.toplevel;
    gtk_fixed_put(GTK_FIXED(fixed_), clip_, 0, 0);
    g_signal_connect(canvas_, "notify::width-request", G_CALLBACK(OnCanvasResized), link_);
    g_signal_connect(canvas_, "notify::height-request", G_CALLBACK(OnCanvasResized), link_);
    g_signal_connect(toplevel_, "destroy", G_CALLBACK(OnParentDestroyed), link_);
    Layout();
    engine_.AddLiveView(this);
    platform::TraceMilestone("view-created");
}

WebkitView::~WebkitView() {
    engine_.RemoveLiveView(this);
    Detach();
    webkit_user_style_sheet_unref(scrollSheet_);
}

void WebkitView::Detach() {
    if (web_ == nullptr)
        return;
    if (initialLoad_ != 0)
        g_source_remove(initialLoad_);
    initialLoad_ = 0;
    link_->view = nullptr;
    g_signal_handlers_disconnect_by_data(web_, link_);
    if (canvas_ != nullptr)
        g_signal_handlers_disconnect_by_data(canvas_, link_);
    if (toplevel_ != nullptr)
        g_signal_handlers_disconnect_by_data(toplevel_, link_);
    // Out of the window now, so that its destruction never reaches the web view from
    // inside one of the view's own signals; the widgets go at the next idle moment.
    if (fixed_ != nullptr && gtk_widget_get_parent(clip_) == fixed_)
        gtk_container_remove(GTK_CONTAINER(fixed_), clip_);
    fixed_ = canvas_ = toplevel_ = nullptr;
    g_idle_add(DestroyDetachedWidget, clip_);  // takes our reference
    clip_ = nullptr;
    g_object_unref(web_);
    web_ = nullptr;
    link_ = nullptr;  // freed with the widget
}

bool WebkitView::Navigate(const std::wstring& url, const std::string& body) {
    // WebKit's API cannot send a request body.
    if (web_ == nullptr || !body.empty())
        return false;
    if (initialLoad_ != 0)
        g_source_remove(initialLoad_);  // superseded before it started
    initialLoad_ = 0;
    const std::string uri = ToUtf8(url);
    if (raisingNewWindow_) {
        // The new window's own navigation: told now, so that no navigation of the page can
        // come between the request and its announcement, and loaded only if allowed.
        const Hold hold(web_);
        Link* link = link_;
        bool cancel = false;
        events_.OnBeforeNavigate2(platform::NavigationRequest{url, L"GET", std::string()}, cancel);
        if (cancel || link->view == nullptr)
            return true;
        announcedLoad_ = uri;
    }
    platform::TraceMilestone("load-requested", uri.c_str());
    webkit_web_view_load_uri(web_, uri.c_str());
    return true;
}

void WebkitView::LoadInitialPage(const std::wstring& url) {
    if (web_ == nullptr)
        return;
    initialUrl_ = url;
    if (initialLoad_ == 0)
        initialLoad_ = g_idle_add(OnInitialLoad, link_);
}

gboolean WebkitView::OnInitialLoad(gpointer data) {
    auto* link = static_cast<Link*>(data);
    WebkitView* self = link->view;
    if (self != nullptr) {
        self->initialLoad_ = 0;
        self->Navigate(self->initialUrl_, std::string());
    }
    return G_SOURCE_REMOVE;
}

void WebkitView::Refresh() {
    if (web_ == nullptr)
        return;
    const char* uri = webkit_web_view_get_uri(web_);
    if (processEnded_ && uri != nullptr && *uri != '\0') {
        // WebKit's reload loads nothing once the page's process has ended: the page's
        // address again, in a new process, unannounced as a reload is.
        processEnded_ = false;
        announcedLoad_ = uri;
        webkit_web_view_load_uri(web_, announcedLoad_.c_str());
        return;
    }
    webkit_web_view_reload(web_);
}

void WebkitView::SetRegisterAsDropTarget(bool on) {
    if (web_ == nullptr)
        return;
    if (on) {
        // What WebKitWebViewBase registers for itself.
        gtk_drag_dest_set(GTK_WIDGET(web_), static_cast<GtkDestDefaults>(0), nullptr, 0,
                          static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE |
                                                     GDK_ACTION_LINK | GDK_ACTION_PRIVATE));
    } else {
        gtk_drag_dest_unset(GTK_WIDGET(web_));
    }
}

void WebkitView::HideScrollBars(platform::BrowserId) {
    // The style sheet covers every frame of the page at once.
    SetScrollSheet(true);
}

void WebkitView::SetScrollSheet(bool on) {
    if (web_ == nullptr || on == scrollSheetOn_)
        return;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_);
    if (on)
        webkit_user_content_manager_add_style_sheet(content, scrollSheet_);
    else
        webkit_user_content_manager_remove_style_sheet(content, scrollSheet_);
    scrollSheetOn_ = on;
}

void WebkitView::SetZoom(int percent) {
    if (web_ != nullptr)
        webkit_web_view_set_zoom_level(web_, percent / 100.0);
}

void WebkitView::FocusDocument() {
    if (web_ != nullptr)
        gtk_widget_grab_focus(GTK_WIDGET(web_));
}

void WebkitView::SetBounds(const platform::Rect& clientRect) {
    bounds_ = clientRect;
    Layout();
}

void WebkitView::SetVisible(bool visible) {
    visible_ = visible;
    Layout();
}

void WebkitView::Layout() {
    if (web_ == nullptr)
        return;
    int clientWidth = 0;
    int clientHeight = 0;
    gtk_widget_get_size_request(canvas_, &clientWidth, &clientHeight);
    const Rect shown = platform::Intersection(bounds_, Rect{0, 0, clientWidth, clientHeight});
    if (!visible_ || shown.IsEmpty()) {
        gtk_widget_hide(clip_);
        return;
    }
    gtk_fixed_move(GTK_FIXED(fixed_), clip_, shown.left, shown.top);
    gtk_widget_set_size_request(clip_, shown.Width(), shown.Height());
    gtk_layout_move(GTK_LAYOUT(clip_), GTK_WIDGET(web_), bounds_.left - shown.left,
                    bounds_.top - shown.top);
    gtk_widget_set_size_request(GTK_WIDGET(web_), bounds_.Width(), bounds_.Height());
    gtk_widget_show(clip_);
}

bool WebkitView::TargetsView(const platform::Message& msg) {
    if (web_ == nullptr)
        return false;
    const GdkEvent* event = windows_.HeldEventOf(msg);
    if (event == nullptr)
        return false;
    if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE)
        return toplevel_ != nullptr &&
               gtk_window_get_focus(GTK_WINDOW(toplevel_)) == GTK_WIDGET(web_);
    GtkWidget* target = gtk_get_event_widget(const_cast<GdkEvent*>(event));
    return target != nullptr &&
           (target == GTK_WIDGET(web_) || gtk_widget_is_ancestor(target, GTK_WIDGET(web_)));
}

platform::LResult WebkitView::ForwardMessage(const platform::Message& msg) {
    if (!platform::IsKeyMessage(msg.message) || !TargetsView(msg))
        return 0;
    // The page takes the key now; consumed means WebKit has it, so nothing is lost when the
    // filter stops the message here.
    return windows_.DeliverHeldInput(msg) ? 1 : 0;
}

void WebkitView::RaiseNewWindow(Link* link, const std::wstring& url) {
    bool cancel = false;
    link->view->raisingNewWindow_ = true;
    link->view->events_.OnNewWindow2(cancel);
    if (link->view != nullptr)
        link->view->events_.OnNewWindow3(url, cancel);
    if (link->view != nullptr)
        link->view->raisingNewWindow_ = false;
    // No window opens whatever the answer: the request was refused already.
}

gboolean WebkitView::OnDecidePolicy(WebKitWebView* web, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, gpointer data) {
    auto* link = static_cast<Link*>(data);
    if (link->view == nullptr)
        return FALSE;
    const Hold hold(web);
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(
                    WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            if (webkit_navigation_action_is_redirect(action) ||
                webkit_navigation_action_get_navigation_type(action) ==
                    WEBKIT_NAVIGATION_TYPE_RELOAD) {
                return FALSE;  // WebKit's own answer: go on
            }
            WebKitURIRequest* request = webkit_navigation_action_get_request(action);
            const char* uri = webkit_uri_request_get_uri(request);
            if (!link->view->announcedLoad_.empty()) {
                const bool told = uri != nullptr && link->view->announcedLoad_ == uri;
                link->view->announcedLoad_.clear();
                if (told)
                    return FALSE;  // announced and allowed inside Navigate: go on
            }
            const char* method = webkit_uri_request_get_http_method(request);
            const platform::NavigationRequest announced{
                Wide(uri), method != nullptr ? Wide(method) : std::wstring(L"GET"), std::string()};
            bool cancel = false;
            link->view->events_.OnBeforeNavigate2(announced, cancel);
            // Decided only now that the handlers have run; a view that went away with
            // its form loads nothing more.
            if (cancel || link->view == nullptr)
                webkit_policy_decision_ignore(decision);
            else
                webkit_policy_decision_use(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(
                    WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const std::wstring url =
                Wide(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
            webkit_policy_decision_ignore(decision);
            RaiseNewWindow(link, url);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            if (RaiseHttpError(link, response)) {
                webkit_policy_decision_ignore(decision);  // the server's error page stays out
                return TRUE;
            }
            if (!webkit_response_policy_decision_is_mime_type_supported(response) ||
                IsAttachment(webkit_response_policy_decision_get_response(response))) {
                webkit_policy_decision_ignore(decision);  // never a download
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

bool WebkitView::RaiseHttpError(Link* link, WebKitResponsePolicyDecision* decision) {
    // The browser control reports an HTTP error status of the page itself as NavigateError
    // with that status, instead of showing the server's error page; WebKit loads that page
    // like any other. Sub-resources and frames are the page's own business.
    if (!webkit_response_policy_decision_is_main_frame_main_resource(decision))
        return false;
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    const guint status = webkit_uri_response_get_status_code(response);
    if (status < kFirstHttpErrorStatus)
        return false;
    WebkitView* self = link->view;
    // Ignoring the response fails the load as an interrupted one: that is this error's end,
    // not a second error, and no document completes.
    self->httpErrorPending_ = true;
    self->loadFailed_ = true;
    bool cancel = false;
    self->events_.OnNavigateError(self->TopBrowser(), Wide(webkit_uri_response_get_uri(response)),
                                  static_cast<std::int32_t>(status), cancel);
    return true;
}

GtkWidget* WebkitView::OnCreate(WebKitWebView* web, WebKitNavigationAction* action, gpointer data) {
    auto* link = static_cast<Link*>(data);
    if (link->view != nullptr) {
        const Hold hold(web);
        RaiseNewWindow(
            link, Wide(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))));
    }
    return nullptr;  // no window
}

void WebkitView::OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer data) {
    auto* link = static_cast<Link*>(data);
    if (link->view == nullptr)
        return;
    const Hold hold(web);
    WebkitView* self = link->view;
    switch (event) {
        case WEBKIT_LOAD_STARTED: {
            platform::TraceMilestone("load-started");
            self->processEnded_ = false;
            self->loadFailed_ = false;
            self->httpErrorPending_ = false;
            std::uint32_t flags = 0;
            self->events_.OnGetHostInfo(flags);
            if (link->view != nullptr)
                self->SetScrollSheet((flags & platform::dochost::ScrollNo) != 0);
            break;
        }
        case WEBKIT_LOAD_COMMITTED:
            platform::TraceMilestone("committed", webkit_web_view_get_uri(web));
            self->events_.OnNavigateComplete2(self->TopBrowser(),
                                              Wide(webkit_web_view_get_uri(web)));
            break;
        case WEBKIT_LOAD_FINISHED:
            platform::TraceMilestone("finished", webkit_web_view_get_uri(web));
            if (!self->loadFailed_)
                self->events_.OnDocumentComplete(self->TopBrowser(),
                                                 Wide(webkit_web_view_get_uri(web)));
            break;
        default:
            break;
    }
}

gboolean WebkitView::OnLoadFailed(WebKitWebView* web, WebKitLoadEvent, gchar* uri, GError* error,
                                  gpointer data) {
    auto* link = static_cast<Link*>(data);
    if (link->view != nullptr) {
        const Hold hold(web);
        WebkitView* self = link->view;
        self->loadFailed_ = true;
        const bool endOfHttpError = self->httpErrorPending_;
        self->httpErrorPending_ = false;
        if (!endOfHttpError && !IsUnshowableLink(error)) {
            bool cancel = false;
            self->events_.OnNavigateError(self->TopBrowser(), Wide(uri), StatusOf(error), cancel);
        }
    }
    return TRUE;  // never WebKit's own error page
}

void WebkitView::OnTitle(WebKitWebView* web, GParamSpec*, gpointer data) {
    auto* link = static_cast<Link*>(data);
    const char* title = webkit_web_view_get_title(web);
    // WebKit clears the title at each commit; only a title the page set is news.
    if (link->view == nullptr || title == nullptr || *title == '\0')
        return;
    const Hold hold(web);
    link->view->events_.OnTitleChange(Wide(title));
}

void WebkitView::OnWebProcessTerminated(WebKitWebView* web,
                                        WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* link = static_cast<Link*>(data);
    // Asked for by the client itself: nothing to recover (the client never asks today).
    if (link->view == nullptr || reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    const Hold hold(web);
    std::fprintf(stderr, "quentessal: a page's web process ended (%s)\n",
                 reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash");
    link->view->loadFailed_ = true;
    link->view->processEnded_ = true;
    link->view->events_.OnWebProcessTerminated();
}

gboolean WebkitView::OnContextMenu(WebKitWebView* web, WebKitContextMenu*, GdkEvent*,
                                   WebKitHitTestResult*, gpointer data) {
    auto* link = static_cast<Link*>(data);
    if (link->view == nullptr)
        return TRUE;
    const Hold hold(web);
    return link->view->events_.OnShowContextMenu() ? TRUE : FALSE;
}

gboolean WebkitView::OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request,
                                    gpointer data) {
    auto* link = static_cast<Link*>(data);
    if (link->view == nullptr || !link->view->silent_)
        return FALSE;
    // Go on without credentials: the server's own answer is shown, as when a browser's
    // password dialog is dismissed.
    webkit_authentication_request_authenticate(request, nullptr);
    return TRUE;
}

void WebkitView::OnCanvasResized(GObject*, GParamSpec*, gpointer data) {
    auto* link = static_cast<Link*>(data);
    if (link->view != nullptr)
        link->view->Layout();
}

void WebkitView::OnParentDestroyed(GtkWidget*, gpointer data) {
    auto* link = static_cast<Link*>(data);
    if (link->view != nullptr)
        link->view->Detach();
}

}  // namespace gtkbackend
