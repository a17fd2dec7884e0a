#include "platform/win32/web_events_sink.h"

#include <exdisp.h>
#include <exdispid.h>

#include <string>

namespace win32backend {

namespace {

// The variant itself, or the one it refers to (the control passes most arguments as
// VT_BYREF | VT_VARIANT).
VARIANT* Deref(VARIANT* v) {
    // References can be nested, so this follows them until it reaches a value of another type or
    // null.
    while (v != nullptr && V_VT(v) == (VT_BYREF | VT_VARIANT))
        v = V_VARIANTREF(v);
    return v;
}

// The argument at position index from the left (DISPPARAMS holds them right to left).
VARIANT* Arg(DISPPARAMS& params, UINT index) {
    if (params.rgvarg == nullptr || index >= params.cArgs)
        return nullptr;
    // With 7 arguments, index 0 reads rgvarg[6] and index 6 reads rgvarg[0].
    return Deref(&params.rgvarg[params.cArgs - 1 - index]);
}

std::wstring TextOf(VARIANT* v) {
    if (v == nullptr)
        return std::wstring();
    BSTR text = nullptr;
    if (V_VT(v) == VT_BSTR)
        text = V_BSTR(v);
    else if (V_VT(v) == (VT_BYREF | VT_BSTR) && V_BSTRREF(v) != nullptr)
        text = *V_BSTRREF(v);
    // The length comes from the BSTR itself, so embedded null characters survive; a null BSTR
    // counts as an empty string. The text is copied and the control keeps its BSTR.
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

std::int32_t IntOf(VARIANT* v) {
    if (v == nullptr)
        return 0;
    switch (V_VT(v)) {
        case VT_I4:
            return V_I4(v);
        case VT_UI4:
            // The cast keeps the bit pattern, so an unsigned 0x80004004 compares equal to
            // kNavigateAborted.
            return static_cast<std::int32_t>(V_UI4(v));
        case VT_BYREF | VT_I4:
            return V_I4REF(v) != nullptr ? *V_I4REF(v) : 0;
        default:
            return 0;
    }
}

// The returned pointer is borrowed: no reference is added, so it must not be released or kept
// beyond the event.
IUnknown* ObjectOf(VARIANT* v) {
    if (v == nullptr)
        return nullptr;
    if (V_VT(v) == VT_DISPATCH)
        return V_DISPATCH(v);
    if (V_VT(v) == VT_UNKNOWN)
        return V_UNKNOWN(v);
    if (V_VT(v) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(v) != nullptr)
        return *V_DISPATCHREF(v);
    return nullptr;
}

// The bytes of a POST body: a VT_ARRAY | VT_UI1 safe array.
std::string BytesOf(VARIANT* v) {
    if (v == nullptr || V_VT(v) != (VT_ARRAY | VT_UI1) || V_ARRAY(v) == nullptr)
        return std::string();
    SAFEARRAY* array = V_ARRAY(v);
    LONG lower = 0;
    // Starting below the lower bound makes an array whose bounds cannot be read count as empty.
    LONG upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    if (upper < lower)
        return std::string();
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return std::string();
    // Both bounds are inclusive, so 0 to 4 means 5 bytes. The copy must be made before the array
    // is unaccessed, as the data pointer is only valid until then.
    std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(upper - lower + 1));
    SafeArrayUnaccessData(array);
    return bytes;
}

bool BoolOf(VARIANT* v) {
    if (v == nullptr)
        return false;
    if (V_VT(v) == (VT_BYREF | VT_BOOL) && V_BOOLREF(v) != nullptr)
        return *V_BOOLREF(v) != VARIANT_FALSE;
    return V_VT(v) == VT_BOOL && V_BOOL(v) != VARIANT_FALSE;
}

// Only a by-reference argument can carry an answer back to the control; for any other type the
// value is dropped.
void SetBool(VARIANT* v, bool value) {
    if (v != nullptr && V_VT(v) == (VT_BYREF | VT_BOOL) && V_BOOLREF(v) != nullptr)
        *V_BOOLREF(v) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

platform::BrowserId WebEventsSink::IdOf(IUnknown* browser) {
    if (browser == nullptr)
        return 0;
    IUnknown* identity = nullptr;
    // COM guarantees the same IUnknown pointer for one object whichever interface is asked, which
    // makes it usable as an identity. If the query fails, the given pointer serves as the id.
    if (FAILED(browser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) ||
        identity == nullptr)
        return reinterpret_cast<platform::BrowserId>(browser);
    identity->Release();  // compared only, never used through the id
    return reinterpret_cast<platform::BrowserId>(identity);
}

STDMETHODIMP WebEventsSink::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // The events interface is a dispinterface: its calls all arrive through Invoke, so the
    // IDispatch pointer serves for all three ids.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) WebEventsSink::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) WebEventsSink::Release() {
    // The count is kept in a local because the member is gone once the object deletes itself.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP WebEventsSink::GetTypeInfoCount(UINT* count) {
    if (count != nullptr)
        *count = 0;
    return S_OK;
}

STDMETHODIMP WebEventsSink::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
    if (out != nullptr)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP WebEventsSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

STDMETHODIMP WebEventsSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) {
    if (result != nullptr)
        VariantInit(result);
    // After Detach the control may still send events; they are accepted and ignored.
    if (params == nullptr || events_ == nullptr)
        return S_OK;
    AddRef();  // a handler may let the view, and with it this sink, go
    Raise(id, *params);
    // The pointer is borrowed from the event's arguments, so it is cleared before they go out of
    // scope, and before Release, which may delete this sink.
    current_ = nullptr;
    Release();
    return S_OK;
}

void WebEventsSink::Raise(DISPID id, DISPPARAMS& params) {
    platform::WebViewEvents& events = *events_;
    switch (id) {
        case DISPID_BEFORENAVIGATE2: {
            // (browser, URL, flags, target frame, post data, headers, Cancel)
            current_ = ObjectOf(Arg(params, 0));
            platform::NavigationRequest request;
            request.url = TextOf(Arg(params, 1));
            request.body = BytesOf(Arg(params, 4));
            request.method = request.body.empty() ? L"GET" : L"POST";
            request.topLevel = top_ == 0 || IdOf(current_) == top_;
            VARIANT* cancelArg = Arg(params, 6);
            bool cancel = BoolOf(cancelArg);
            events.OnBeforeNavigate2(request, cancel);
            SetBool(cancelArg, cancel);
            break;
        }
        case DISPID_NEWWINDOW2: {
            // (new browser out, Cancel)
            VARIANT* cancelArg = Arg(params, 1);
            bool cancel = BoolOf(cancelArg);
            events.OnNewWindow2(cancel);
            SetBool(cancelArg, cancel);
            break;
        }
        case DISPID_NEWWINDOW3: {
            // (new browser out, Cancel, flags, opener URL, URL)
            VARIANT* cancelArg = Arg(params, 1);
            bool cancel = BoolOf(cancelArg);
            events.OnNewWindow3(TextOf(Arg(params, 4)), cancel);
            SetBool(cancelArg, cancel);
            break;
        }
        case DISPID_NAVIGATECOMPLETE2:
        case DISPID_DOCUMENTCOMPLETE: {
            // (browser, URL)
            current_ = ObjectOf(Arg(params, 0));
            const platform::BrowserId browser = IdOf(current_);
            const std::wstring url = TextOf(Arg(params, 1));
            if (id == DISPID_NAVIGATECOMPLETE2)
                events.OnNavigateComplete2(browser, url);
            else
                events.OnDocumentComplete(browser, url);
            break;
        }
        case DISPID_TITLECHANGE:
            events.OnTitleChange(TextOf(Arg(params, 0)));
            break;
        case DISPID_NAVIGATEERROR: {
            // (browser, URL, frame, status, Cancel)
            current_ = ObjectOf(Arg(params, 0));
            VARIANT* cancelArg = Arg(params, 4);
            bool cancel = BoolOf(cancelArg);
            events.OnNavigateError(IdOf(current_), TextOf(Arg(params, 1)), IntOf(Arg(params, 3)),
                                   cancel);
            SetBool(cancelArg, cancel);
            break;
        }
        default:
            break;
    }
}

}  // namespace win32backend
