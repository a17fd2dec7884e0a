#include "platform/win32/win32_web_engine.h"

#include <ocidl.h>
#include <oleidl.h>

#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_web_view.h"

namespace win32backend {

namespace {
constexpr wchar_t kReaperClass[] = L"QuenTessalWebReaper";
constexpr UINT kCloseMessage = WM_APP + 1;

// Null while the host is being created and again once its view has detached, so HostProc has to
// test it.
Win32WebView* ViewOf(HWND host) {
    return reinterpret_cast<Win32WebView*>(GetWindowLongPtrW(host, GWLP_USERDATA));
}

// Unadvises, deactivates, closes and lets go of one control.
void CloseControl(IOleObject* ole, DWORD cookie) {
    if (ole == nullptr)
        return;
    // A cookie of 0 means that no events connection was made, so there is none to end.
    if (cookie != 0) {
        IConnectionPointContainer* container = nullptr;
        if (SUCCEEDED(ole->QueryInterface(IID_IConnectionPointContainer,
                                          reinterpret_cast<void**>(&container))) &&
            container != nullptr) {
            IConnectionPoint* point = nullptr;
            if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)) &&
                point != nullptr) {
                point->Unadvise(cookie);
                point->Release();
            }
            container->Release();
        }
    }
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(ole->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))) &&
        inPlace != nullptr) {
        inPlace->InPlaceDeactivate();
        inPlace->Release();
    }
    ole->Close(OLECLOSE_NOSAVE);
    ole->SetClientSite(nullptr);
    // Gives up the reference that CloseLater took over from the view, so it comes after the last
    // call on the control.
    ole->Release();
}
}  // namespace

Win32WebEngine::Win32WebEngine(platform::UrlCache& urlCache) : urlCache_(urlCache) {}

Win32WebEngine::~Win32WebEngine() {
    // Closes whatever the reaper's message has not reached yet; a message still posted to the
    // reaper goes with its window.
    ClosePending();
    if (reaper_ != nullptr)
        DestroyWindow(reaper_);
}

bool Win32WebEngine::EnsureClasses() {
    if (classesRegistered_)
        return true;
    WNDCLASSEXW host{};
    host.cbSize = sizeof(host);
    host.lpfnWndProc = HostProc;
    host.hInstance = AppInstance();
    host.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    host.lpszClassName = kHostClass;
    WNDCLASSEXW reaper{};
    reaper.cbSize = sizeof(reaper);
    reaper.lpfnWndProc = ReaperProc;
    reaper.hInstance = AppInstance();
    reaper.lpszClassName = kReaperClass;
    // Another engine of this process may have registered them already.
    auto registered = [](const WNDCLASSEXW& wc) {
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    };
    // If only the second registration fails, the next call tries both again, and the host class
    // then counts as already existing.
    if (!registered(host) || !registered(reaper))
        return false;
    reaper_ = CreateWindowExW(0, kReaperClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              AppInstance(), nullptr);
    // Without a reaper window views still work, but their closes wait in pending_ for the
    // destructor.
    if (reaper_ != nullptr)
        SetWindowLongPtrW(reaper_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    classesRegistered_ = true;
    return true;
}

std::unique_ptr<platform::WebView> Win32WebEngine::CreateView(platform::Hwnd parent,
                                                              const platform::Rect& clientRect,
                                                              const std::wstring& initialUrl,
                                                              platform::WebViewEvents& events) {
    const HWND parentWindow = ToHwnd(parent);
    if (parentWindow == nullptr || IsWindow(parentWindow) == FALSE || !EnsureClasses())
        return nullptr;
    const RECT place = ToPhysical(clientRect, WindowScale(parentWindow));  // logical in the form
    const HWND host = CreateWindowExW(
        0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, place.left,
        place.top, place.right - place.left, place.bottom - place.top, parentWindow, nullptr,
        AppInstance(), nullptr);
    if (host == nullptr)
        return nullptr;
    auto view = std::make_unique<Win32WebView>(*this, host, clientRect);
    SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.get()));
    if (!view->Start(events))
        return nullptr;  // the view's destructor hands what was made to CloseLater
    view->Navigate(initialUrl, std::string());
    return view;
}

void Win32WebEngine::ClearCache() {
    urlCache_.CleanUrlCacheEntries(&platform::IsCacheEntryToDelete);
}

void Win32WebEngine::CloseLater(IOleObject* ole, HWND host, DWORD cookie) {
    pending_.push_back(Pending{ole, host, cookie});
    // One message serves all entries queued before it runs: three views let go in a row make three
    // entries and one post. If the post fails, closePosted_ stays false and the next CloseLater
    // tries again.
    if (!closePosted_ && reaper_ != nullptr)
        closePosted_ = PostMessageW(reaper_, kCloseMessage, 0, 0) != FALSE;
}

void Win32WebEngine::ClosePending() {
    // Reset first, so that an entry queued during the closes can post again; if the loop has
    // already taken that entry, the extra message finds an empty list.
    closePosted_ = false;
    // Closing a control may run code that lets another view go: take the list first.
    while (!pending_.empty()) {
        std::vector<Pending> batch;
        batch.swap(pending_);
        for (const Pending& p : batch) {
            CloseControl(p.ole, p.cookie);
            // The parent may have destroyed the host since it was queued. The view cleared its
            // pointer in the window before queuing it, so the WM_DESTROY sent from here reaches no
            // view.
            if (p.host != nullptr && IsWindow(p.host) != FALSE)
                DestroyWindow(p.host);
        }
    }
}

LRESULT CALLBACK Win32WebEngine::ReaperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCloseMessage) {
        auto* engine = reinterpret_cast<Win32WebEngine*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (engine != nullptr)
            engine->ClosePending();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32WebEngine::HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32WebView* view = ViewOf(hwnd);
    switch (message) {
        case WM_SIZE:
            if (view != nullptr)
                view->OnHostResized();
            return 0;
        case WM_SETFOCUS:
            DefWindowProcW(hwnd, message, wParam, lParam);
            if (view != nullptr)
                view->OnHostFocused();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the control covers the whole window
        case WM_DESTROY:
            // A view is still attached here only when the window goes first, for instance with its
            // parent.
            if (view != nullptr)
                view->OnHostDestroyed();
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace win32backend
