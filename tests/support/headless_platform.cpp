#include "support/headless_platform.h"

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

class UnscriptedProfiles final : public platform::ProfileStore {
  public:
    std::wstring ReadString(const std::wstring&, const std::wstring&, const std::wstring&,
                            const std::wstring&, std::size_t) override {
        platform::NotImplemented("headless ProfileStore::ReadString");
    }
    int ReadInt(const std::wstring&, const std::wstring&, const std::wstring&, int) override {
        platform::NotImplemented("headless ProfileStore::ReadInt");
    }
    bool WriteString(const std::wstring&, const std::wstring&, const std::wstring&,
                     const std::wstring&) override {
        platform::NotImplemented("headless ProfileStore::WriteString");
    }
};

}  // namespace

HeadlessPlatform::HeadlessPlatform()
    : web_(std::make_unique<UnscriptedWebEngine>()),
      profiles_(std::make_unique<UnscriptedProfiles>()) {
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
