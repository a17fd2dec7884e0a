// The web engine on Linux: WebKit2GTK 4.1.
//
// Checklist: one web context per process, with its data, cache and persistent cookies
// (SQLite) under the data folder's "web" subfolder; cache clearing that keeps cookies,
// also from the cache-cleaning thread (ClearCacheAndWait);
// no download ever starts (undisplayable responses and attachments are refused, and the
// context cancels any download that starts anyway); no window ever opens; each web process
// has a memory limit, a quarter of the machine's memory, at which WebKit ends it (the
// view reports the end, webkit_view.h). Each view is a
// WebKitWebView in its form's window (webkit_view.h).
// Not here: POST bodies (WebKit cannot send one from the API, Navigate answers false) and
// the external object (WebKit never asks; pages see none).
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "platform/gtk/gtk_window_system.h"
#include "platform/web_engine.h"

namespace gtkbackend {

class WebkitView;

class WebkitWebEngine final : public platform::WebEngine {
  public:
    explicit WebkitWebEngine(GtkWindowSystem& windows);
    ~WebkitWebEngine() override;
    WebkitWebEngine(const WebkitWebEngine&) = delete;
    WebkitWebEngine& operator=(const WebkitWebEngine&) = delete;

    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd parent,
                                                  const platform::Rect& clientRect,
                                                  const std::wstring& initialUrl,
                                                  platform::WebViewEvents& events) override;
    void ClearCache() override;
    // Clears the disk and memory caches (cookies and local storage stay) and waits until
    // WebKit has done so. Any thread: from a worker the clearing starts on the UI thread and
    // the worker waits, at most kCacheClearWait; false when the clearing did not finish
    // (the message loop has ended, or WebKit took longer).
    bool ClearCacheAndWait();
    static constexpr std::chrono::seconds kCacheClearWait{30};

    // The memory, in MB, a web process may use before WebKit ends it: a quarter of the
    // machine's (at least 256 MB), or QUENTESSAL_TEST_WEB_MEMORY_LIMIT_MB, which only the
    // tests set.
    static unsigned WebProcessMemoryLimitMb();
    static constexpr unsigned kMemoryShare = 4;
    static constexpr unsigned kFallbackMemoryLimitMb = 2048;

    // The folder under which the context keeps its site data and cookies.
    static std::string DataFolder();
    // "KestoMarwen游戏/vlmr/web/" in the user's cache folder: WebKit's caches.
    static std::string CacheFolder();

    // The live view whose handle is hwnd, or null (for the tests of this backend, which
    // drive pages with scripts).
    WebkitView* ViewOf(platform::Hwnd hwnd) const;
    void AddLiveView(WebkitView* view) { views_.insert(view); }
    void RemoveLiveView(WebkitView* view) { views_.erase(view); }

    // Runs done once, right after the web context (and with it WebKit's GL display) is made.
    void WhenContextMade(std::function<void()> done) { contextMade_ = std::move(done); }

  private:
    WebKitWebContext* Context();
    static WebKitMemoryPressureSettings* NewMemoryPressureSettings();
    // UI thread: starts the clearing; done (may be empty) runs there when WebKit is done.
    void StartCacheClear(std::function<void()> done);
    static void OnDownloadStarted(WebKitWebContext* context, WebKitDownload* download,
                                  gpointer data);

    GtkWindowSystem& windows_;
    WebKitWebContext* context_ = nullptr;
    WebKitWebsiteDataManager* dataManager_ = nullptr;
    WebKitSettings* settings_ = nullptr;
    std::set<WebkitView*> views_;
    std::function<void()> contextMade_;
};

}  // namespace gtkbackend
