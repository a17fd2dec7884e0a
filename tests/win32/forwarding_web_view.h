// A web view and a set of view events that pass every call on, for the test engines under
// wine (installer/ and journey/): each wraps the real WebBrowser control in them and
// overrides only what it changes. Wine's control raises only BeforeNavigate2 and
// NavigateError, so both engines turn a page's NavigateError into the load that a control
// with an HTML engine would have finished.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/web_engine.h"

namespace win32test {

// Hands each event to the core's events, until Detach (the core's view is gone).
class ForwardingEvents : public platform::WebViewEvents {
  public:
    explicit ForwardingEvents(platform::WebViewEvents* core) : core_(core) {}

    platform::WebViewEvents* Core() const { return core_; }
    void Detach() { core_ = nullptr; }

    void OnBeforeNavigate2(const platform::NavigationRequest& request, bool& cancel) override {
        if (core_ != nullptr)
            core_->OnBeforeNavigate2(request, cancel);
    }
    void OnNewWindow2(bool& cancel) override {
        if (core_ != nullptr)
            core_->OnNewWindow2(cancel);
    }
    void OnNewWindow3(const std::wstring& url, bool& cancel) override {
        if (core_ != nullptr)
            core_->OnNewWindow3(url, cancel);
    }
    void OnNavigateComplete2(platform::BrowserId browser, const std::wstring& url) override {
        if (core_ != nullptr)
            core_->OnNavigateComplete2(browser, url);
    }
    void OnDocumentComplete(platform::BrowserId browser, const std::wstring& url) override {
        if (core_ != nullptr)
            core_->OnDocumentComplete(browser, url);
    }
    void OnTitleChange(const std::wstring& title) override {
        if (core_ != nullptr)
            core_->OnTitleChange(title);
    }
    void OnNavigateError(platform::BrowserId browser, const std::wstring& url, std::int32_t status,
                         bool& cancel) override {
        if (core_ != nullptr)
            core_->OnNavigateError(browser, url, status, cancel);
    }
    void OnWebProcessTerminated() override {
        if (core_ != nullptr)
            core_->OnWebProcessTerminated();
    }
    bool OnShowContextMenu() override { return core_ != nullptr && core_->OnShowContextMenu(); }
    void OnGetHostInfo(std::uint32_t& flags) override {
        if (core_ != nullptr)
            core_->OnGetHostInfo(flags);
    }
    void OnGetExternal(void** external) override {
        if (core_ != nullptr)
            core_->OnGetExternal(external);
    }

  private:
    platform::WebViewEvents* core_;
};

// Hands each call to the real view it holds.
class ForwardingWebView : public platform::WebView {
  public:
    explicit ForwardingWebView(std::unique_ptr<platform::WebView> real = nullptr)
        : real_(std::move(real)) {}

    void Attach(std::unique_ptr<platform::WebView> real) { real_ = std::move(real); }

    bool Navigate(const std::wstring& url, const std::string& body) override {
        return real_->Navigate(url, body);
    }
    void Refresh() override { real_->Refresh(); }
    void SetSilent(bool silent) override { real_->SetSilent(silent); }
    void SetRegisterAsDropTarget(bool on) override { real_->SetRegisterAsDropTarget(on); }
    void HideScrollBars(platform::BrowserId browser) override { real_->HideScrollBars(browser); }
    void FocusDocument() override { real_->FocusDocument(); }
    void SetZoom(int percent) override { real_->SetZoom(percent); }
    platform::Hwnd Handle() override { return real_->Handle(); }
    bool TargetsView(const platform::Message& msg) override { return real_->TargetsView(msg); }
    platform::LResult ForwardMessage(const platform::Message& msg) override {
        return real_->ForwardMessage(msg);
    }
    void SetBounds(const platform::Rect& clientRect) override { real_->SetBounds(clientRect); }
    platform::Rect Bounds() override { return real_->Bounds(); }
    void SetVisible(bool visible) override { real_->SetVisible(visible); }
    bool IsVisible() override { return real_->IsVisible(); }

  protected:
    std::unique_ptr<platform::WebView> real_;
};

}  // namespace win32test
