// Backend pieces that later work fills in. Each call fails loudly until then.
#pragma once

#include "platform/http_transport.h"
#include "platform/resources.h"
#include "platform/web_engine.h"

namespace gtkbackend {

class PendingWebEngine final : public platform::WebEngine {
  public:
    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd, const platform::Rect&,
                                                  platform::WebViewEvents&) override;
    void ClearCache() override;
};

class PendingHttp final : public platform::HttpTransport {
  public:
    bool SplitUrl(const std::wstring&, platform::UrlParts&) override;
    std::unique_ptr<platform::HttpAttempt> NewAttempt() override;
};

class PendingResources final : public platform::Resources {
  public:
    platform::ResourceBytes FindPng(int) override;
    platform::ResourceBytes FindBitmap(int) override;
    std::wstring LoadText(int, std::size_t) override;
    std::vector<platform::MenuPopup> LoadMenuPopups(int) override;
};

}  // namespace gtkbackend
