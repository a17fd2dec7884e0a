#include "platform/gtk/webkit_web_engine.h"

#include <glib/gstdio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/gtk/gtk_text.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/gtk/webkit_view.h"
#include "platform/platform.h"
#include "platform/start_trace.h"

namespace gtkbackend {

WebkitWebEngine::WebkitWebEngine(GtkWindowSystem& windows) : windows_(windows) {}

unsigned WebkitWebEngine::WebProcessMemoryLimitMb() {
    // Only the tests set it, to reach the limit with little memory.
    if (const char* forTests = std::getenv("QUENTESSAL_TEST_WEB_MEMORY_LIMIT_MB")) {
        const unsigned long mb = std::strtoul(forTests, nullptr, 10);
        if (mb > 0 && mb < 1u << 20)
            return static_cast<unsigned>(mb);
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kFallbackMemoryLimitMb;
    const unsigned long long total = static_cast<unsigned long long>(pages) *
                                     static_cast<unsigned long long>(pageSize) / (1024 * 1024);
    return static_cast<unsigned>(std::max<unsigned long long>(total / kMemoryShare, 256));
}

WebKitMemoryPressureSettings* WebkitWebEngine::NewMemoryPressureSettings() {
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, WebProcessMemoryLimitMb());
    // WebKit frees its caches from a third of the limit on and harder from half; at the
    // limit itself the process is ended, which the view reports, instead of the page
    // taking the machine's memory. Looked at every second: a hostile page allocates
    // hundreds of megabytes a second.
    webkit_memory_pressure_settings_set_kill_threshold(settings, 1.0);
    webkit_memory_pressure_settings_set_poll_interval(settings, 1.0);
    return settings;
}

WebkitWebEngine::~WebkitWebEngine() {
    if (settings_ != nullptr)
        g_object_unref(settings_);
    if (context_ != nullptr)
        g_object_unref(context_);
}

std::string WebkitWebEngine::DataFolder() {
    // The client's data folder, as the settings file has it, and "web" in it.
    return ToUtf8(platform::Current().Process().AppDataFolder() + L"KestoMarwen游戏/vlmr/web/");
}

std::string WebkitWebEngine::CacheFolder() {
    return ToUtf8(platform::Current().Process().CacheFolder() + L"KestoMarwen游戏/vlmr/web/");
}

WebKitWebContext* WebkitWebEngine::Context() {
    if (context_ != nullptr)
        return context_;
    const std::string folder = DataFolder();
    g_mkdir_with_parents(folder.c_str(), 0700);
    const std::string data = folder + "data";
    // The caches go with the user's caches, which a desktop may clear or leave out of
    // backups; the cookies and the rest of the site data stay in the data folder.
    const std::string cache = CacheFolder();
    g_mkdir_with_parents(cache.c_str(), 0700);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitMemoryPressureSettings* memory = NewMemoryPressureSettings();
    context_ =
        WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                        "memory-pressure-settings", memory, nullptr));
    webkit_memory_pressure_settings_free(memory);
    // Cookies survive the process, and clearing the cache leaves them.
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager),
        (folder + "cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_object_unref(manager);  // the context keeps it
    g_signal_connect(context_, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);

    settings_ = webkit_settings_new();
    // A pop-up needs a click, as in a browser; the view diverts those that come.
    webkit_settings_set_javascript_can_open_windows_automatically(settings_, FALSE);
    webkit_settings_set_enable_developer_extras(settings_, FALSE);
    platform::TraceMilestone("web-context");
    if (contextMade_)
        std::exchange(contextMade_, nullptr)();
    return context_;
}

std::unique_ptr<platform::WebView> WebkitWebEngine::CreateView(platform::Hwnd parent,
                                                               const platform::Rect& clientRect,
                                                               const std::wstring& initialUrl,
                                                               platform::WebViewEvents& events) {
    LinuxWindow* window = windows_.Live(parent);
    if (window == nullptr || windows_.ViewContainer(parent) == nullptr)
        return nullptr;
    auto view = std::make_unique<WebkitView>(*this, windows_, Context(), settings_, *window,
                                             clientRect, events);
    if (!initialUrl.empty())
        view->LoadInitialPage(initialUrl);
    return view;
}

WebkitView* WebkitWebEngine::ViewOf(platform::Hwnd hwnd) const {
    for (WebkitView* view : views_) {
        if (view->Handle() == hwnd)
            return view;
    }
    return nullptr;
}

void WebkitWebEngine::ClearCache() {
    StartCacheClear(nullptr);
}

void WebkitWebEngine::StartCacheClear(std::function<void()> done) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(Context());
    // Cookies, local storage and the rest of the website data stay: the player stays in.
    const auto caches = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_DISK_CACHE |
                                                            WEBKIT_WEBSITE_DATA_MEMORY_CACHE);
    webkit_website_data_manager_clear(
        manager, caches, 0, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result,
                                                     nullptr);
            auto* finished = static_cast<std::function<void()>*>(data);
            if (*finished)
                (*finished)();
            delete finished;
        },
        new std::function<void()>(std::move(done)));
}

bool WebkitWebEngine::ClearCacheAndWait() {
    struct Waiter {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto waiter = std::make_shared<Waiter>();
    auto finished = [waiter] {
        {
            std::lock_guard<std::mutex> lock(waiter->mutex);
            waiter->done = true;
        }
        waiter->cv.notify_all();
    };
    // GTK and WebKit are the UI thread's: the clearing starts there.
    if (!RunOnUiThread([&] { StartCacheClear(finished); }))
        return false;  // the message loop has ended
    if (OnUiThread()) {
        // WebKit answers through this thread's main loop: turn it until the answer came.
        while (!waiter->done)
            g_main_context_iteration(nullptr, TRUE);
        return true;
    }
    // Bounded, so that a loop that stops turning (the client quitting) cannot hold the
    // worker for ever; the answer, should it come later, finds the waiter still alive.
    std::unique_lock<std::mutex> lock(waiter->mutex);
    return waiter->cv.wait_for(lock, kCacheClearWait, [&] { return waiter->done; });
}

void WebkitWebEngine::OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
    // Nothing is ever downloaded inside the client.
    webkit_download_cancel(download);
}

}  // namespace gtkbackend
