// The headless platform: every platform interface in memory, for unit tests. Constructing
// it installs it as the current platform; destroying it uninstalls it.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/std_file_system.h"
#include "support/headless_http.h"
#include "support/headless_resources.h"
#include "support/headless_shell_ui.h"
#include "support/headless_system.h"
#include "support/headless_text.h"
#include "support/headless_web_engine.h"
#include "support/headless_window_system.h"

namespace headless {

class HeadlessPlatform final : public platform::Platform {
  public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    HeadlessWindowSystem windows;
    HeadlessTextRenderer text;
    HeadlessShellUi ui;
    HeadlessSystem system;          // behind every system interface
    platform::StdFileSystem files;  // real files: tests give each case its own folder
    HeadlessResources resources;
    ScriptedHttpTransport http;
    HeadlessWebEngine web;
    // When set, Http() answers this transport instead (tests that talk to real servers).
    platform::HttpTransport* httpOverride = nullptr;

    platform::WindowSystem& Windows() override { return windows; }
    platform::TextRenderer& Text() override { return text; }
    platform::ShellUi& Ui() override { return ui; }
    platform::WebEngine& Web() override { return web; }
    platform::HttpTransport& Http() override;
    platform::ProcessFacts& Process() override { return system; }
    platform::Clock& Time() override { return system; }
    platform::GuidSource& Guids() override { return system; }
    platform::ShellActions& Shell() override { return system; }
    platform::InstallerTrust& Installers() override { return system; }
    platform::AutoStart& Startup() override { return system; }
    platform::MachineFacts& Machine() override { return system; }
    platform::UrlCache& Cache() override { return system; }
    platform::FileSystem& Files() override { return files; }
    platform::ProfileStore& Profiles() override;
    platform::Resources& Res() override { return resources; }

  private:
    std::unique_ptr<platform::ProfileStore> profiles_;
};

}  // namespace headless
