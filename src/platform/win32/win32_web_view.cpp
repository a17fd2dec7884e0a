#include "platform/win32/win32_web_view.h"

#include <mshtml.h>
#include <ocidl.h>

#include <cstring>

#include "platform/win32/web_events_sink.h"
#include "platform/win32/web_site.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_web_engine.h"

namespace win32backend {

namespace {

// A COM pointer released at the end of its scope; enough for the few calls here.
template <typename T>
class Com {
  public:
    Com() = default;
    ~Com() {
        if (p_ != nullptr)
            p_->Release();
    }
    // A copy would release the same reference twice.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // Only for an empty holder: filling it again through Out or OutVoid would overwrite the held
    // pointer without releasing it.
    T** Out() { return &p_; }
    void** OutVoid() { return reinterpret_cast<void**>(&p_); }
    T* operator->() const { return p_; }
    // The pointer is borrowed; the holder still releases it at the end of its scope.
    T* Get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

// The HTML document of a browser object (the top-level browser or a frame's).
bool DocumentOf(IUnknown* browser, Com<IHTMLDocument2>& document) {
    if (browser == nullptr)
        return false;
    Com<IWebBrowser2> web;
    if (FAILED(browser->QueryInterface(IID_IWebBrowser2, web.OutVoid())) || !web)
        return false;
    Com<IDispatch> dispatch;
    // A success code alone does not prove that there is a document, so the pointer is tested as
    // well.
    if (FAILED(web->get_Document(dispatch.Out())) || !dispatch)
        return false;
    return SUCCEEDED(dispatch->QueryInterface(IID_IHTMLDocument2, document.OutVoid())) &&
           static_cast<bool>(document);
}

}  // namespace

Win32WebView::Win32WebView(Win32WebEngine& engine, HWND host, const platform::Rect& bounds)
    : engine_(engine), host_(host), bounds_(bounds) {}

Win32WebView::~Win32WebView() {
    Detach();
}

bool Win32WebView::Start(platform::WebViewEvents& events) {
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&ole_))) ||
        ole_ == nullptr) {
        ole_ = nullptr;
        return false;
    }
    site_ = new WebSite(host_, &events);
    ole_->SetClientSite(site_);
    OleSetContainedObject(ole_, TRUE);
    RECT client{};
    GetClientRect(host_, &client);
    ole_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, host_, &client);
    Com<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(ole_->QueryInterface(IID_IOleInPlaceObject, inPlace.OutVoid())) && inPlace) {
        site_->SetInPlaceObject(inPlace.Get());
        site_->FitToHost();
    }
    if (FAILED(ole_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_))))
        browser_ = nullptr;
    Com<IConnectionPointContainer> container;
    Com<IConnectionPoint> point;
    if (SUCCEEDED(ole_->QueryInterface(IID_IConnectionPointContainer, container.OutVoid())) &&
        container &&
        SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Out())) && point) {
        sink_ = new WebEventsSink(&events, WebEventsSink::IdOf(browser_));
        if (FAILED(point->Advise(sink_, &cookie_)))
            cookie_ = 0;
    }
    return browser_ != nullptr && cookie_ != 0;
}

void Win32WebView::Detach() {
    // Sink and site are cut off first: the control lives on until the engine closes it and must
    // not reach the events object through them any more.
    if (sink_ != nullptr) {
        sink_->Detach();
        sink_->Release();  // the connection point keeps its own until the close
        sink_ = nullptr;
    }
    if (site_ != nullptr) {
        site_->Detach();
        site_->Release();  // the control keeps its own until the close
        site_ = nullptr;
    }
    if (browser_ != nullptr) {
        browser_->Release();
        browser_ = nullptr;
    }
    if (host_ != nullptr) {
        // From here HostProc finds no view, so later messages to the window cannot reach an object
        // that may be gone. The window is hidden at once because its destruction waits for the
        // engine.
        SetWindowLongPtrW(host_, GWLP_USERDATA, 0);
        ShowWindow(host_, SW_HIDE);
    }
    // The reference in ole_ passes to the engine, so it is not released here.
    if (ole_ != nullptr || host_ != nullptr)
        engine_.CloseLater(ole_, host_, cookie_);
    ole_ = nullptr;
    host_ = nullptr;
    cookie_ = 0;
}

void Win32WebView::OnHostDestroyed() {
    // The window is going with its parent: nothing is left for the engine to destroy.
    SetWindowLongPtrW(host_, GWLP_USERDATA, 0);
    // Cleared before Detach, which then neither hides nor queues the dying window and hands over
    // only the control.
    host_ = nullptr;
    Detach();
}

void Win32WebView::OnHostResized() {
    if (site_ != nullptr)
        site_->FitToHost();
}

bool Win32WebView::Navigate(const std::wstring& url, const std::string& body) {
    if (browser_ == nullptr)
        return false;
    // The control announces the navigation inside Navigate2, and a handler may destroy
    // this view then: nothing of it is used after the call.
    IWebBrowser2* browser = browser_;
    // This extra reference keeps the browser object alive through Navigate2 even if a handler
    // destroys the view and Detach releases browser_.
    browser->AddRef();
    VARIANT target;
    VARIANT empty;
    VARIANT post;
    VARIANT headers;
    VariantInit(&target);
    VariantInit(&empty);
    VariantInit(&post);
    VariantInit(&headers);
    V_VT(&target) = VT_BSTR;
    V_BSTR(&target) = SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
    if (!body.empty()) {
        // The body goes as raw bytes without a terminator: "a=1" makes an array of 3 elements.
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(body.size()));
        void* data = nullptr;
        if (array != nullptr && SUCCEEDED(SafeArrayAccessData(array, &data))) {
            std::memcpy(data, body.data(), body.size());
            SafeArrayUnaccessData(array);
            V_VT(&post) = VT_ARRAY | VT_UI1;
            // The VARIANT now owns the array, and VariantClear destroys it after the call; an
            // array that could not be filled is destroyed directly instead.
            V_ARRAY(&post) = array;
        } else if (array != nullptr) {
            SafeArrayDestroy(array);
        }
        V_VT(&headers) = VT_BSTR;
        V_BSTR(&headers) = SysAllocString(L"Content-Type: application/x-www-form-urlencoded\r\n");
    }
    const HRESULT hr = browser->Navigate2(&target, &empty, &empty, &post, &headers);
    // Frees the strings and the array; the variant named empty holds nothing that needs clearing.
    VariantClear(&target);
    VariantClear(&post);
    VariantClear(&headers);
    browser->Release();
    // A POST's result is not the caller's concern: the page reports how it went.
    return body.empty() ? SUCCEEDED(hr) : true;
}

void Win32WebView::Refresh() {
    if (browser_ != nullptr)
        browser_->Refresh();
}

void Win32WebView::SetSilent(bool silent) {
    if (browser_ != nullptr)
        browser_->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE);
}

void Win32WebView::SetRegisterAsDropTarget(bool on) {
    if (browser_ != nullptr)
        browser_->put_RegisterAsDropTarget(on ? VARIANT_TRUE : VARIANT_FALSE);
}

void Win32WebView::HideScrollBars(platform::BrowserId id) {
    // The id names the event's browser object (a frame's or the top-level one); only those
    // two are known alive here.
    IUnknown* browser = nullptr;
    if (sink_ != nullptr && id == WebEventsSink::IdOf(sink_->CurrentBrowser()))
        browser = sink_->CurrentBrowser();
    else if (browser_ != nullptr && id == WebEventsSink::IdOf(browser_))
        browser = browser_;
    Com<IHTMLDocument2> document;
    // An id that matches neither browser leaves the pointer null, and DocumentOf then answers
    // false.
    if (!DocumentOf(browser, document))
        return;
    Com<IHTMLElement> body;
    Com<IHTMLBodyElement> bodyElement;
    if (FAILED(document->get_body(body.Out())) || !body ||
        FAILED(body->QueryInterface(IID_IHTMLBodyElement, bodyElement.OutVoid())) || !bodyElement)
        return;
    BSTR no = SysAllocString(L"no");
    bodyElement->put_scroll(no);
    // The property setter does not take over the string, so it is freed here.
    SysFreeString(no);
}

void Win32WebView::SetZoom(int percent) {
    if (browser_ == nullptr)
        return;
    VARIANT in;
    VariantInit(&in);
    // The percentage goes as a plain integer, 150 for one and a half times normal size. VT_I4 owns
    // no memory, so no VariantClear is needed.
    in.vt = VT_I4;
    in.lVal = percent;
    browser_->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &in, nullptr);
}

void Win32WebView::FocusDocument() {
    Com<IHTMLDocument2> document;
    if (!DocumentOf(browser_, document))
        return;
    Com<IHTMLWindow2> window;
    if (SUCCEEDED(document->get_parentWindow(window.Out())) && window)
        window->focus();
}

platform::Hwnd Win32WebView::Handle() {
    return FromHwnd(host_);
}

bool Win32WebView::TargetsView(const platform::Message& msg) {
    const HWND target = ToHwnd(msg.hwnd);
    // IsChild covers descendants at any depth but not the host itself, hence the separate
    // comparison.
    return host_ != nullptr && target != nullptr &&
           (target == host_ || IsChild(host_, target) != FALSE);
}

platform::LResult Win32WebView::ForwardMessage(const platform::Message& msg) {
    if (browser_ == nullptr)
        return 0;
    Com<IOleInPlaceActiveObject> active;
    if (FAILED(browser_->QueryInterface(IID_IOleInPlaceActiveObject, active.OutVoid())) || !active)
        return 0;
    MSG native{};
    native.hwnd = ToHwnd(msg.hwnd);
    native.message = msg.message;
    native.wParam = msg.wParam;
    native.lParam = msg.lParam;
    native.time = static_cast<DWORD>(GetMessageTime());
    // S_OK means the control used the message as one of its own keys, reported as 1; with any
    // other result the message is still the caller's to handle.
    return active->TranslateAccelerator(&native) == S_OK ? 1 : 0;
}

void Win32WebView::SetBounds(const platform::Rect& clientRect) {
    bounds_ = clientRect;
    if (host_ != nullptr) {
        const RECT place = ToPhysical(clientRect, WindowScale(GetParent(host_)));
        MoveWindow(host_, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   TRUE);
    }
}

void Win32WebView::SetVisible(bool visible) {
    visible_ = visible;
    // SW_SHOWNA shows the window without activating it.
    if (host_ != nullptr)
        ShowWindow(host_, visible ? SW_SHOWNA : SW_HIDE);
}

}  // namespace win32backend
