// Backend pieces that later work fills in. Each call fails loudly until then.
#pragma once

#include "platform/web_engine.h"

namespace gtkbackend {

class PendingWebEngine final : public platform::WebEngine {
  public:
    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd, const platform::Rect&,
                                                  platform::WebViewEvents&) override;
    void ClearCache() override;
};

}  // namespace gtkbackend
