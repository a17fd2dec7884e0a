// The OLE faces of the web control's site: identity, client site, in-place site and frame.
#include "platform/win32/web_site.h"

namespace win32backend {

WebSite::~WebSite() {
    if (inPlace_ != nullptr)
        inPlace_->Release();
}

// Takes its own reference to the new object and gives back the old one; null just clears the slot.
void WebSite::SetInPlaceObject(IOleInPlaceObject* object) {
    // AddRef comes before Release, so passing the object already held cannot drop its last
    // reference midway.
    if (object != nullptr)
        object->AddRef();
    if (inPlace_ != nullptr)
        inPlace_->Release();
    inPlace_ = object;
}

void WebSite::FitToHost() {
    // Nothing to size before an in-place object is set, after Detach, or without a host window.
    if (inPlace_ == nullptr || host_ == nullptr)
        return;
    RECT client{};
    GetClientRect(host_, &client);
    inPlace_->SetObjectRects(&client, &client);
}

// With events_ null, the IDocHostUIHandler methods fall back to their default answers.
void WebSite::Detach() {
    events_ = nullptr;
    SetInPlaceObject(nullptr);
}

STDMETHODIMP WebSite::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // Each interface goes out through a fixed base, because the bases have different addresses.
    // IUnknown is answered through IOleClientSite, so COM identity comparisons hold.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        *out = static_cast<IOleInPlaceFrame*>(this);
    else if (riid == IID_IDocHostUIHandler)
        *out = static_cast<IDocHostUIHandler*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) WebSite::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) WebSite::Release() {
    // The count is kept in a local because refs_ is gone after the delete.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP WebSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out != nullptr)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP WebSite::GetContainer(IOleContainer** out) {
    if (out != nullptr)
        *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP WebSite::GetWindow(HWND* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = host_;
    return S_OK;
}

STDMETHODIMP WebSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                       LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame != nullptr) {
        *frame = this;
        // The frame pointer is an out parameter, so the caller owns this reference and releases
        // it.
        AddRef();
    }
    // A null document window tells the object that frame and document window are the same.
    if (document != nullptr)
        *document = nullptr;
    RECT client{};
    GetClientRect(host_, &client);
    if (position != nullptr)
        *position = client;
    if (clip != nullptr)
        *clip = client;
    if (info != nullptr) {
        info->cb = sizeof(OLEINPLACEFRAMEINFO);
        info->fMDIApp = FALSE;
        info->hwndFrame = GetAncestor(host_, GA_ROOT);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

// After this, FitToHost and OnPosRectChange do nothing until another object is set.
STDMETHODIMP WebSite::OnInPlaceDeactivate() {
    SetInPlaceObject(nullptr);
    return S_OK;
}

// Grants the rectangle the object asks for, unclipped, since position and clip are the same.
STDMETHODIMP WebSite::OnPosRectChange(LPCRECT position) {
    if (inPlace_ != nullptr && position != nullptr)
        inPlace_->SetObjectRects(position, position);
    return S_OK;
}

}  // namespace win32backend
