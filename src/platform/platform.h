// The platform boundary: everything the system asks of the operating system.
// One Platform object per process, installed by the entry point (or a test) before any
// core code runs, and alive until the core is gone.
#pragma once

#include "platform/auto_start.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/guid_source.h"
#include "platform/http_transport.h"
#include "platform/installer_trust.h"
#include "platform/machine_facts.h"
#include "platform/process_facts.h"
#include "platform/profile_store.h"
#include "platform/resources.h"
#include "platform/shell_actions.h"
#include "platform/shell_ui.h"
#include "platform/text_renderer.h"
#include "platform/url_cache.h"
#include "platform/web_engine.h"
#include "platform/window_system.h"

namespace platform {

class Platform {
  public:
    virtual ~Platform() = default;
    virtual WindowSystem& Windows() = 0;
    virtual TextRenderer& Text() = 0;
    virtual ShellUi& Ui() = 0;
    virtual WebEngine& Web() = 0;
    virtual HttpTransport& Http() = 0;
    virtual ProcessFacts& Process() = 0;
    virtual Clock& Time() = 0;
    virtual GuidSource& Guids() = 0;
    virtual ShellActions& Shell() = 0;
    virtual InstallerTrust& Installers() = 0;
    virtual AutoStart& Startup() = 0;
    virtual MachineFacts& Machine() = 0;
    virtual UrlCache& Cache() = 0;
    virtual FileSystem& Files() = 0;
    virtual ProfileStore& Profiles() = 0;
    virtual Resources& Res() = 0;
};

// The installed platform. Calling it before Install is a programming error and aborts.
Platform& Current();
// The installed platform's window system, which the forms and the skin call most.
inline WindowSystem& Windows() {
    return Current().Windows();
}
// Installs p (or uninstalls with null). Not thread-safe: call it before other threads run.
void Install(Platform* p);

// For backend calls that are not implemented yet: reports what was called and aborts, so
// nothing pretends to work.
[[noreturn]] void NotImplemented(const char* what);

}  // namespace platform
