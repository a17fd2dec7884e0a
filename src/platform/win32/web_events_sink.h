// The DWebBrowserEvents2 sink of one WebBrowser control: an IDispatch whose Invoke turns
// the control's events into the view's WebViewEvents calls.
//
// Checklist (implemented): BeforeNavigate2 (URL, POST body bytes, whether its browser is
// the control's own or a frame's, Cancel), NewWindow2 and
// NewWindow3 (Cancel, URL), NavigateComplete2 and DocumentComplete (browser, URL),
// TitleChange, NavigateError (browser, URL, status, Cancel); arguments read whether the
// control passes them by value or by reference. The browser of an event is named by its
// IUnknown identity, so one browser object gives one BrowserId in every event.
// The control runs its pages in the client's own process, so nothing raises
// WebProcessTerminated.
// Not here: the other events (progress, status text, command state, window size and
// position requests, downloads), which the core does not use; type information.
//
// One COM object with its own reference count, freed by its last Release. Detach stops
// every later event at once; an event whose handler detaches the sink (the view destroyed
// inside it) returns safely, since Invoke holds a reference while it runs.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include "platform/web_engine.h"

namespace win32backend {

class WebEventsSink final : public IDispatch {
  public:
    // top: the control's own browser object, whose navigations are the top-level ones.
    WebEventsSink(platform::WebViewEvents* events, platform::BrowserId top)
        : events_(events), top_(top) {}
    WebEventsSink(const WebEventsSink&) = delete;
    WebEventsSink& operator=(const WebEventsSink&) = delete;

    void Detach() { events_ = nullptr; }
    // The browser object of the event being raised, or null between events.
    IUnknown* CurrentBrowser() const { return current_; }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT*) override;

    // The BrowserId an event's browser object stands for (its IUnknown identity).
    static platform::BrowserId IdOf(IUnknown* browser);

  private:
    ~WebEventsSink() = default;
    void Raise(DISPID id, DISPPARAMS& params);

    LONG refs_ = 1;
    platform::WebViewEvents* events_ = nullptr;
    platform::BrowserId top_ = 0;
    IUnknown* current_ = nullptr;
};

}  // namespace win32backend
