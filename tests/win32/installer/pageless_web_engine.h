// The web engine of the installer tests' clients: the real WebBrowser control, with one
// difference. Wine has no HTML engine, so its control answers every page it fetched with
// NavigateError; here a top-level NavigateError (other than a cancelled load) is reported
// as the page having committed and loaded, NavigateComplete2 then DocumentComplete, as a
// control with an HTML engine reports the demo platform's login page. The client then
// runs what follows a loaded login page under wine: the login pair on screen, the update
// check and the activity report. Only the test clients link this; QuenTessal.exe does not.
#pragma once

#include <memory>

#include "platform/web_engine.h"

namespace installertest {

class PagelessWebEngine final : public platform::WebEngine {
  public:
    explicit PagelessWebEngine(platform::WebEngine& real) : real_(real) {}

    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd parent,
                                                  const platform::Rect& clientRect,
                                                  const std::wstring& initialUrl,
                                                  platform::WebViewEvents& events) override;
    void ClearCache() override { real_.ClearCache(); }

  private:
    platform::WebEngine& real_;
};

}  // namespace installertest
