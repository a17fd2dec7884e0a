// The platform of the Windows backend's tests: the real Win32 OS side, WinINet, the
// private-profile functions and real files, with the headless windows, text, web engine and
// resources beside them. Constructing it installs it; destroying it uninstalls it.
#pragma once

#include "platform/platform.h"
#include "platform/std_file_system.h"
#include "platform/win32/win32_http_transport.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_system_facts.h"
#include "support/headless_resources.h"
#include "support/headless_shell_ui.h"
#include "support/headless_text.h"
#include "support/headless_web_engine.h"
#include "support/headless_window_system.h"

namespace wintest {

class Win32TestPlatform final : public platform::Platform {
  public:
    Win32TestPlatform() { platform::Install(this); }
    ~Win32TestPlatform() override { platform::Install(nullptr); }
    Win32TestPlatform(const Win32TestPlatform&) = delete;
    Win32TestPlatform& operator=(const Win32TestPlatform&) = delete;

    headless::HeadlessWindowSystem windows;
    headless::HeadlessTextRenderer text;
    headless::HeadlessShellUi ui;
    headless::HeadlessWebEngine web;
    headless::HeadlessResources resources;
    win32backend::WinInetHttpTransport http;
    win32backend::Win32ProcessFacts process;
    win32backend::Win32Clock clock;
    win32backend::Win32GuidSource guids;
    win32backend::Win32ShellActions shell;
    win32backend::Win32InstallerTrust installers;
    win32backend::Win32AutoStart startup;
    win32backend::Win32MachineFacts machine;
    win32backend::Win32UrlCache urlCache;
    platform::StdFileSystem files;
    win32backend::Win32ProfileStore profiles;

    platform::WindowSystem& Windows() override { return windows; }
    platform::TextRenderer& Text() override { return text; }
    platform::ShellUi& Ui() override { return ui; }
    platform::WebEngine& Web() override { return web; }
    platform::HttpTransport& Http() override { return http; }
    platform::ProcessFacts& Process() override { return process; }
    platform::Clock& Time() override { return clock; }
    platform::GuidSource& Guids() override { return guids; }
    platform::ShellActions& Shell() override { return shell; }
    platform::InstallerTrust& Installers() override { return installers; }
    platform::AutoStart& Startup() override { return startup; }
    platform::MachineFacts& Machine() override { return machine; }
    platform::UrlCache& Cache() override { return urlCache; }
    platform::FileSystem& Files() override { return files; }
    platform::ProfileStore& Profiles() override { return profiles; }
    platform::Resources& Res() override { return resources; }
};

}  // namespace wintest
