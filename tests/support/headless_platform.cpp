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

class UnscriptedHttp final : public platform::HttpTransport {
  public:
    bool SplitUrl(const std::wstring&, platform::UrlParts&) override {
        platform::NotImplemented("headless HttpTransport::SplitUrl");
    }
    std::unique_ptr<platform::HttpAttempt> NewAttempt() override {
        platform::NotImplemented("headless HttpTransport::NewAttempt");
    }
};

}  // namespace

HeadlessPlatform::HeadlessPlatform()
    : web_(std::make_unique<UnscriptedWebEngine>()),
      http_(std::make_unique<UnscriptedHttp>()),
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
    return *http_;
}
platform::ProfileStore& HeadlessPlatform::Profiles() {
    return *profiles_;
}

}  // namespace headless
