#include "support/headless_platform.h"

#include "common/ini_profile_store.h"

namespace headless {

HeadlessPlatform::HeadlessPlatform() : profiles_(std::make_unique<common::IniProfileStore>(files)) {
    platform::Install(this);
}

HeadlessPlatform::~HeadlessPlatform() {
    platform::Install(nullptr);
}

platform::HttpTransport& HeadlessPlatform::Http() {
    return httpOverride != nullptr ? *httpOverride : http;
}
platform::ProfileStore& HeadlessPlatform::Profiles() {
    return *profiles_;
}

}  // namespace headless
