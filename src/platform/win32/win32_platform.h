// The Windows platform: one object per process, made by wWinMain on the UI thread after
// COM and OLE are initialised, and destroyed before they are released.
#pragma once

#include "platform/platform.h"
#include "platform/std_file_system.h"
#include "platform/win32/gdi_text_renderer.h"
#include "platform/win32/win32_http_transport.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_resources.h"
#include "platform/win32/win32_shell_ui.h"
#include "platform/win32/win32_system_facts.h"
#include "platform/win32/win32_web_engine.h"
#include "platform/win32/win32_window_system.h"

namespace win32backend {

class Win32Platform final : public platform::Platform {
  public:
    platform::WindowSystem& Windows() override { return windows_; }
    platform::TextRenderer& Text() override { return text_; }
    platform::ShellUi& Ui() override { return ui_; }
    platform::WebEngine& Web() override { return web_; }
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
    Win32WindowSystem windows_;
    GdiTextRenderer text_;
    Win32ShellUi ui_;
    Win32ProcessFacts process_;
    Win32Clock clock_;
    Win32GuidSource guids_;
    Win32ShellActions shell_;
    Win32InstallerTrust installers_;
    Win32AutoStart startup_;
    Win32MachineFacts machine_;
    Win32UrlCache urlCache_;
    Win32WebEngine web_{urlCache_};
    WinInetHttpTransport http_;
    platform::StdFileSystem files_;
    Win32ProfileStore profiles_;
    Win32Resources resources_;
};

}  // namespace win32backend
