// The Windows platform of the client (win32_platform.h) with one part replaced: the web
// engine is the journey's (scripted_page_engine.h), whose views are the real control with
// the pages played by the test. Everything else is the client's own Win32 backend:
// windows, GDI text, message boxes, menus and the tray, WinINet, the registry, the URL
// cache, the private-profile settings.
#pragma once

#include "platform/platform.h"
#include "platform/std_file_system.h"
#include "platform/win32/gdi_text_renderer.h"
#include "platform/win32/win32_http_transport.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_resources.h"
#include "platform/win32/win32_shell_ui.h"
#include "platform/win32/win32_system_facts.h"
#include "platform/win32/win32_window_system.h"
#include "scripted_page_engine.h"

namespace journey {

class JourneyPlatform final : public platform::Platform {
  public:
    platform::WindowSystem& Windows() override { return windows_; }
    platform::TextRenderer& Text() override { return text_; }
    platform::ShellUi& Ui() override { return ui_; }
    platform::WebEngine& Web() override { return web; }
    platform::HttpTransport& Http() override { return http_; }
    platform::ProcessFacts& Process() override { return process_; }
    platform::Clock& Time() override { return clock_; }
    platform::GuidSource& Guids() override { return guids_; }
    platform::ShellActions& Shell() override { return shell_; }
    platform::InstallerTrust& Installers() override { return installers_; }
    platform::AutoStart& Startup() override { return startup_; }
    platform::MachineFacts& Machine() override { return machine_; }
    platform::UrlCache& Cache() override { return urlCache_; }
    platform::FileSystem& Files() override { return files_; }
    platform::ProfileStore& Profiles() override { return profiles_; }
    platform::Resources& Res() override { return resources_; }

  private:
    win32backend::Win32WindowSystem windows_;
    win32backend::GdiTextRenderer text_;
    win32backend::Win32ShellUi ui_;
    win32backend::Win32ProcessFacts process_;
    win32backend::Win32Clock clock_;
    win32backend::Win32GuidSource guids_;
    win32backend::Win32ShellActions shell_;
    win32backend::Win32InstallerTrust installers_;
    win32backend::Win32AutoStart startup_;
    win32backend::Win32MachineFacts machine_;
    win32backend::Win32UrlCache urlCache_;
    win32backend::WinInetHttpTransport http_;
    platform::StdFileSystem files_;
    win32backend::Win32ProfileStore profiles_;
    win32backend::Win32Resources resources_;

  public:
    ScriptedPageEngine web{urlCache_};
};

}  // namespace journey
