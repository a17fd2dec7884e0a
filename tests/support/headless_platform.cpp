#include "support/headless_platform.h"

namespace headless {
namespace {

// Interfaces the headless platform does not script yet fail loudly when used.
class UnscriptedHttp final : public platform::HttpTransport {
  public:
    bool SplitUrl(const std::wstring&, platform::UrlParts&) override {
        platform::NotImplemented("headless HttpTransport::SplitUrl");
    }
    std::unique_ptr<platform::HttpAttempt> NewAttempt() override {
        platform::NotImplemented("headless HttpTransport::NewAttempt");
    }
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
    : http_(std::make_unique<UnscriptedHttp>()), profiles_(std::make_unique<UnscriptedProfiles>()) {
    platform::Install(this);
}

HeadlessPlatform::~HeadlessPlatform() {
    platform::Install(nullptr);
}

platform::HttpTransport& HeadlessPlatform::Http() {
    return *http_;
}
platform::ProfileStore& HeadlessPlatform::Profiles() {
    return *profiles_;
}

}  // namespace headless
