// The Windows backend's user-interface classes (windows, text, shell UI, web engine,
// resources) with the headless platform's system side, installed while it lives. The
// class name the tests register is their own, so nothing meets the client's.
#pragma once

#include "platform/platform.h"
#include "platform/win32/gdi_text_renderer.h"
#include "platform/win32/win32_resources.h"
#include "platform/win32/win32_shell_ui.h"
#include "platform/win32/win32_web_engine.h"
#include "platform/win32/win32_window_system.h"
#include "support/headless_platform.h"

namespace win32test {

class Win32UiTestPlatform final : public platform::Platform {
  public:
    Win32UiTestPlatform();
    ~Win32UiTestPlatform() override;

    platform::WindowSystem& Windows() override { return windows; }
    platform::TextRenderer& Text() override { return text; }
    platform::ShellUi& Ui() override { return ui; }
    platform::WebEngine& Web() override { return web; }
    platform::HttpTransport& Http() override { return rest_.Http(); }
    platform::ProcessFacts& Process() override { return rest_.Process(); }
    platform::Clock& Time() override { return rest_.Time(); }
    platform::GuidSource& Guids() override { return rest_.Guids(); }
    platform::ShellActions& Shell() override { return rest_.Shell(); }
    platform::InstallerTrust& Installers() override { return rest_.Installers(); }
    platform::AutoStart& Startup() override { return rest_.Startup(); }
    platform::MachineFacts& Machine() override { return rest_.Machine(); }
    platform::UrlCache& Cache() override { return rest_.Cache(); }
    platform::FileSystem& Files() override { return rest_.Files(); }
    platform::ProfileStore& Profiles() override { return rest_.Profiles(); }
    platform::Resources& Res() override { return resources; }

    // Takes and dispatches messages until done() answers true; false when the quit
    // message came first or limit messages went by without it (the test then fails
    // instead of hanging: an idle loop turns on a 50 ms timer).
    template <typename Done>
    bool PumpUntil(Done done, int limit = 600) {
        platform::Message msg;
        for (int i = 0; i < limit && !done(); ++i) {
            if (!PumpOne(msg))
                return false;
        }
        return done();
    }
    // One message: taken, translated, dispatched. False on WM_QUIT.
    bool PumpOne(platform::Message& msg);

  private:
    // OLE for the web control, as the client's entry point starts it; it outlives the rest.
    struct OleSession {
        OleSession();
        ~OleSession();
    };
    OleSession ole_;
    headless::HeadlessPlatform rest_;  // installs itself: constructed first, replaced below

  public:
    win32backend::Win32WindowSystem windows;
    win32backend::GdiTextRenderer text;
    win32backend::Win32ShellUi ui;
    win32backend::Win32WebEngine web{rest_.system};
    win32backend::Win32Resources resources;
};

}  // namespace win32test
