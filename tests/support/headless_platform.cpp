#include "support/headless_platform.h"

#include "common/process_caches.h"
#include "platform/ini_profile_store.h"

namespace headless {

HeadlessPlatform::HeadlessPlatform()
    : profiles_(std::make_unique<platform::IniProfileStore>(files)) {
    // The once-per-process caches (data and temporary folder, GUID text) belong to the
    // platform they were built from: each test case's platform starts and ends without them.
    common::ForgetProcessCaches();
    platform::Install(this);
}

HeadlessPlatform::~HeadlessPlatform() {
    platform::Install(nullptr);
    common::ForgetProcessCaches();
}

platform::HttpTransport& HeadlessPlatform::Http() {
    return httpOverride != nullptr ? *httpOverride : http;
}
platform::ProfileStore& HeadlessPlatform::Profiles() {
    return *profiles_;
}

}  // namespace headless
