// The installer tests' client: QuenTessal.exe's entry (src/entry/win32/win32_main.cpp)
// on the Windows platform whose web engine takes the pages wine cannot show as loaded
// (pageless_web_engine.h). Everything else is the real backend.
#include <objbase.h>
#include <ole2.h>
#include <windows.h>

#include "app/app_main.h"
#include "pageless_web_engine.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_single_instance.h"

namespace {

class PagelessPlatform final : public platform::Platform {
  public:
    platform::WindowSystem& Windows() override { return real_.Windows(); }
    platform::TextRenderer& Text() override { return real_.Text(); }
    platform::ShellUi& Ui() override { return real_.Ui(); }
    platform::WebEngine& Web() override { return web_; }
    platform::HttpTransport& Http() override { return real_.Http(); }
    platform::ProcessFacts& Process() override { return real_.Process(); }
    platform::Clock& Time() override { return real_.Time(); }
    platform::GuidSource& Guids() override { return real_.Guids(); }
    platform::ShellActions& Shell() override { return real_.Shell(); }
    platform::InstallerTrust& Installers() override { return real_.Installers(); }
    platform::AutoStart& Startup() override { return real_.Startup(); }
    platform::MachineFacts& Machine() override { return real_.Machine(); }
    platform::UrlCache& Cache() override { return real_.Cache(); }
    platform::FileSystem& Files() override { return real_.Files(); }
    platform::ProfileStore& Profiles() override { return real_.Profiles(); }
    platform::Resources& Res() override { return real_.Res(); }

  private:
    win32backend::Win32Platform real_;
    installertest::PagelessWebEngine web_{real_.Web()};
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    int exitCode = 0;
    {
        PagelessPlatform platform;
        platform::Install(&platform);
        win32backend::Win32SingleInstance oneInstance;
        exitCode = AppMain(oneInstance);
        platform::Install(nullptr);
    }
    OleUninitialize();
    CoUninitialize();
    return exitCode;
}
