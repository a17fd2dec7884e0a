// The web control site's IDocHostUIHandler: the engine's questions, asked of the view.
// The view's answers decide the context menu, the host info flags and the external object;
// every other question keeps the engine's own behaviour.
#include "platform/win32/web_site.h"

namespace win32backend {

STDMETHODIMP WebSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
    // S_OK: the host showed (or refused) a menu, the page shows none; S_FALSE: the
    // engine's standard menu.
    return events_ != nullptr && events_->OnShowContextMenu() ? S_OK : S_FALSE;
}

STDMETHODIMP WebSite::GetHostInfo(DOCHOSTUIINFO* info) {
    if (info == nullptr)
        return E_POINTER;
    std::uint32_t flags = info->dwFlags;
    if (events_ != nullptr)
        events_->OnGetHostInfo(flags);
    info->cbSize = sizeof(DOCHOSTUIINFO);
    info->dwFlags = flags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
}

STDMETHODIMP WebSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                             IOleInPlaceUIWindow*) {
    return E_NOTIMPL;  // the engine shows its own UI
}

STDMETHODIMP WebSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key != nullptr)
        *key = nullptr;  // the engine's default settings
    return S_OK;
}

STDMETHODIMP WebSite::GetDropTarget(IDropTarget*, IDropTarget** out) {
    if (out != nullptr)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP WebSite::GetExternal(IDispatch** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;  // empty unless the view's handler fills it
    if (events_ != nullptr)
        events_->OnGetExternal(reinterpret_cast<void**>(out));
    return S_OK;
}

STDMETHODIMP WebSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out) {
    if (out != nullptr)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP WebSite::FilterDataObject(IDataObject*, IDataObject** out) {
    if (out != nullptr)
        *out = nullptr;
    return E_NOTIMPL;
}

}  // namespace win32backend
