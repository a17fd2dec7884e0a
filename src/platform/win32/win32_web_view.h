// One web view on Windows: the system's WebBrowser control (CLSID_WebBrowser), in place in
// a child "host" window of its form's window, with the client's own site (web_site.h) and
// event sink (web_events_sink.h). Its calls are IWebBrowser2's:
//   Navigate            Navigate2 (a POST body as a VT_UI1 array with the form content type)
//   Refresh, SetSilent, SetRegisterAsDropTarget   Refresh, put_Silent, put_RegisterAsDropTarget
//   HideScrollBars      the browser's document body: IHTMLBodyElement::put_scroll("no")
//   FocusDocument       the document's parent window: IHTMLWindow2::focus
//   SetZoom             ExecWB(OLECMDID_OPTICAL_ZOOM) with the percentage
//   ForwardMessage      IOleInPlaceActiveObject::TranslateAccelerator of the control
//   TargetsView         the message's window is the host or inside it (IsChild)
//   SetBounds, SetVisible   MoveWindow / ShowWindow of the host; the control follows the
//                       host's client area
// Under wine (no HTML engine) only BeforeNavigate2 and NavigateError arrive.
//
// Lifetime: the view owns its host window and, through the engine, the control. When the
// view goes, its events stop at once (site and sink detached) and the engine destroys the
// host window and closes the control from the message loop later, because the view may be
// destroyed inside one of the control's own events. When the host window is destroyed
// first (with its form's window), the view is detached the same way and raises nothing
// more.
#pragma once

#include <exdisp.h>
#include <windows.h>

#include "platform/web_engine.h"

namespace win32backend {

class Win32WebEngine;
class WebSite;
class WebEventsSink;

class Win32WebView final : public platform::WebView {
  public:
    Win32WebView(Win32WebEngine& engine, HWND host, const platform::Rect& bounds);
    ~Win32WebView() override;
    Win32WebView(const Win32WebView&) = delete;
    Win32WebView& operator=(const Win32WebView&) = delete;

    // Creates and activates the control in the host window and connects its events.
    bool Start(platform::WebViewEvents& events);

    bool Navigate(const std::wstring& url, const std::string& body) override;
    void Refresh() override;
    void SetSilent(bool silent) override;
    void SetRegisterAsDropTarget(bool on) override;
    void HideScrollBars(platform::BrowserId browser) override;
    void FocusDocument() override;
    void SetZoom(int percent) override;

    platform::Hwnd Handle() override;
    bool TargetsView(const platform::Message& msg) override;
    platform::LResult ForwardMessage(const platform::Message& msg) override;
    void SetBounds(const platform::Rect& clientRect) override;
    platform::Rect Bounds() override { return bounds_; }
    void SetVisible(bool visible) override;
    bool IsVisible() override { return visible_; }

    // From the host window's procedure.
    void OnHostResized();
    void OnHostFocused() { FocusDocument(); }
    void OnHostDestroyed();

  private:
    // Stops the events and hands the control to the engine to close.
    void Detach();

    Win32WebEngine& engine_;
    HWND host_ = nullptr;
    IOleObject* ole_ = nullptr;
    IWebBrowser2* browser_ = nullptr;
    WebSite* site_ = nullptr;
    WebEventsSink* sink_ = nullptr;
    DWORD cookie_ = 0;
    platform::Rect bounds_;
    bool visible_ = true;
};

}  // namespace win32backend
