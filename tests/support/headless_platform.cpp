#include "support/headless_platform.h"

#include "common/ini_profile_store.h"

namespace headless {
namespace {

// Interfaces the headless platform does not script yet fail loudly when used.
class UnscriptedWebEngine final : public platform::WebEngine {
  public:
    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd, const platform::Rect&,
                                                  platform::WebViewEvents&) override {
        platform::NotImplemented("headless WebEngine::CreateView");
    }
    void ClearCache() override { platform::NotImplemented("headless WebEngine::ClearCache"); }
};

}  // namespace

HeadlessPlatform::HeadlessPlatform()
    : web_(std::make_unique<UnscriptedWebEngine>()),
      profiles_(std::make_unique<common::IniProfileStore>(files)) {
    platform::Install(this);
}

HeadlessPlatform::~HeadlessPlatform() {
    platform::Install(nullptr);
}

platform::WebEngine& HeadlessPlatform::Web() {
    return *web_;
}
platform::HttpTransport& HeadlessPlatform::Http() {
    return httpOverride != nullptr ? *httpOverride : http;
}
platform::ProfileStore& HeadlessPlatform::Profiles() {
    return *profiles_;
}

}  // namespace headless
