// The Linux platform: one object per process, made by main() on the UI thread.
#pragma once

#include "platform/gtk/curl_http_transport.h"
#include "platform/gtk/gtk_shell_ui.h"
#include "platform/gtk/gtk_window_system.h"
#include "platform/gtk/linux_machine_facts.h"
#include "platform/gtk/linux_resources.h"
#include "platform/gtk/linux_system_facts.h"
#include "platform/gtk/pango_text_renderer.h"
#include "platform/gtk/webkit_web_engine.h"
#include "platform/ini_profile_store.h"
#include "platform/platform.h"
#include "platform/std_file_system.h"

namespace gtkbackend {

class GtkPlatform final : public platform::Platform {
  public:
    GtkPlatform() {
        // The URL cache the cache-cleaning thread cleans is the web engine's.
        urlCache_.SetUrlCacheCleaner([this] { return web_.ClearCacheAndWait(); });
        // Pictures are decoded as soon as they are found: their bytes go once the loop
        // has nothing else to do.
        LinuxResources::DropPicturesAfterReading([] {
            g_idle_add_full(
                G_PRIORITY_LOW,
                [](gpointer) {
                    LinuxResources::DropReadPictures();
                    return G_SOURCE_REMOVE;
                },
                nullptr, nullptr);
        });
    }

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

    // The Linux window system itself.
    GtkWindowSystem& GtkWindows() { return windows_; }
    // The Linux engine itself (its tests drive pages through it).
    WebkitWebEngine& WebKit() { return web_; }
    // The Linux machine facts themselves (a report start answers them from facts read ahead).
    LinuxMachineFacts& LinuxMachine() { return machine_; }

  private:
    GtkWindowSystem windows_;
    PangoTextRenderer text_;
    GtkShellUi ui_{windows_};
    WebkitWebEngine web_{windows_};
    CurlHttpTransport http_;
    LinuxProcessFacts process_;
    LinuxClock clock_;
    LinuxGuidSource guids_;
    LinuxShellActions shell_;
    LinuxInstallerTrust installers_;
    LinuxAutoStart startup_;
    LinuxMachineFacts machine_;
    LinuxUrlCache urlCache_;
    platform::StdFileSystem files_;
    platform::IniProfileStore profiles_{files_};
    LinuxResources resources_;
};

}  // namespace gtkbackend
