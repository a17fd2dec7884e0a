// The web engine on Windows: the system's WebBrowser control (win32_web_view.h).
//
// Checklist (implemented): views in a child host window of a private window class; the
// deferred close of controls and host windows (a view may be destroyed inside one of its
// control's events, so nothing is torn down under the control's feet: a message-only
// window of the engine closes them from the message loop, and the engine's destructor
// closes what is left); ClearCache through the WinINet URL cache that the control uses,
// keeping cookies and history, as the system's cache cleaner does.
// Not here: a per-process data folder (the control keeps the user's own cache and
// cookies, as on Windows), downloads inside the client (the core's policy sends them
// outside).
//
// Threads: UI thread only (the control lives in its single-threaded apartment).
#pragma once

#include <windows.h>

#include <vector>

#include "platform/url_cache.h"
#include "platform/web_engine.h"

namespace win32backend {

class Win32WebEngine final : public platform::WebEngine {
  public:
    explicit Win32WebEngine(platform::UrlCache& urlCache);
    ~Win32WebEngine() override;
    Win32WebEngine(const Win32WebEngine&) = delete;
    Win32WebEngine& operator=(const Win32WebEngine&) = delete;

    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd parent,
                                                  const platform::Rect& clientRect,
                                                  const std::wstring& initialUrl,
                                                  platform::WebViewEvents& events) override;
    void ClearCache() override;

    // A control and its host window to close from the message loop: the events
    // connection cookie is unadvised, the control closed and let go (ole's one reference is
    // taken over) and the host window destroyed. Either may be null.
    void CloseLater(IOleObject* ole, HWND host, DWORD cookie);

    static constexpr wchar_t kHostClass[] = L"QuenTessalWebHost";

  private:
    struct Pending {
        IOleObject* ole = nullptr;
        HWND host = nullptr;
        DWORD cookie = 0;
    };
    static LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ReaperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool EnsureClasses();
    void ClosePending();

    platform::UrlCache& urlCache_;
    HWND reaper_ = nullptr;  // message-only window that runs the deferred closes
    bool classesRegistered_ = false;
    bool closePosted_ = false;
    std::vector<Pending> pending_;
};

}  // namespace win32backend
