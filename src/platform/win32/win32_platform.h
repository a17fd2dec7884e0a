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
    platform::SystemFacts& System() override { return system_; }
    platform::FileSystem& Files() override { return files_; }
    platform::ProfileStore& Profiles() override { return profiles_; }
    platform::Resources& Res() override { return resources_; }

  private:
    Win32WindowSystem windows_;
    GdiTextRenderer text_;
    Win32ShellUi ui_;
    Win32SystemFacts system_;
    Win32WebEngine web_{system_};
    WinInetHttpTransport http_;
    platform::StdFileSystem files_;
    Win32ProfileStore profiles_;
    Win32Resources resources_;
};

}  // namespace win32backend
