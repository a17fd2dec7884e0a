// The client's Windows platform (win32_platform.h) with one part replaced, its web engine: a
// test's engine, made from the real platform (its engine or its URL cache). The installer's
// test clients and the Windows journey so run the whole real backend but for the pages, which
// wine cannot show.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

namespace win32test {

template <typename Engine>
class Win32PlatformWith final : public platform::Platform {
  public:
    // make(real platform) gives the engine.
    template <typename Make>
    explicit Win32PlatformWith(Make make) : web(make(real_)) {}

    platform::WindowSystem& Windows() override { return real_.Windows(); }
    platform::TextRenderer& Text() override { return real_.Text(); }
    platform::ShellUi& Ui() override { return real_.Ui(); }
    platform::WebEngine& Web() override { return web; }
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

  public:
    Engine web;  // after the real platform, which it is made from
};

}  // namespace win32test
