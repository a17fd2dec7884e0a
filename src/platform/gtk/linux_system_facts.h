// The OS side of the Linux backend: one small class per platform interface.
//
// Checklist, with where each fact comes from:
//   LinuxProcessFacts: folders: XDG data home ($XDG_DATA_HOME or ~/.local/share), the
//     private temporary folder of linux_private_folder.h; the command line:
//     /proc/self/cmdline, arguments joined by single spaces; the executable: /proc/self/exe,
//     without the kernel's " (deleted)"; elevation: the effective user is root;
//   LinuxClock: time() and localtime_r; LinuxGuidSource: the kernel's random source
//     (version 4);
//   LinuxShellActions: URLs through the desktop's default handler (GIO), executables
//     started detached, "iexplore" never exists; programs start detached in their own
//     session; the desktop toggle: the window manager's _NET_SHOWING_DESKTOP hint (X11);
//   LinuxInstallerTrust: the Ed25519 trailer (linux_installer_signature.cpp);
//   LinuxAutoStart: the Run value as an XDG autostart entry (xdg_autostart.h);
//   LinuxUrlCache: the web engine's caches, cleared through the cleaner the platform hands
//     in (WebKit clears them whole; cookies and history are not among them);
//   processes, CPU signature, disks, network adapters, registry and OS version:
//     LinuxMachineFacts (linux_machine_facts.h).
#pragma once

#include <functional>
#include <string>

#include "platform/auto_start.h"
#include "platform/clock.h"
#include "platform/guid_source.h"
#include "platform/installer_trust.h"
#include "platform/process_facts.h"
#include "platform/shell_actions.h"
#include "platform/url_cache.h"

namespace gtkbackend {

// The process's command line as CommandLine() answers it; needs no platform object.
std::wstring ProcessCommandLine();

// The program a /proc/<pid>/exe link names, without the " (deleted)" the kernel adds once
// its file was removed or replaced (as an upgrade does); empty when it cannot be read.
std::string ExecutablePathOf(const std::string& exeLink);

class LinuxProcessFacts final : public platform::ProcessFacts {
  public:
    std::wstring AppDataFolder() override;
    std::wstring CacheFolder() override;  // $XDG_CACHE_HOME, default ~/.cache
    std::wstring TempFolder() override;
    std::wstring CommandLine() override;
    std::wstring ExecutablePath() override;
    bool IsProcessElevated() override;
    std::wstring LocalAppDataFolder() override;  // $XDG_CACHE_HOME, default ~/.cache
};

class LinuxClock final : public platform::Clock {
  public:
    std::int64_t Now() override;
    bool ToLocalTime(std::int64_t time, std::tm& out) override;
};

class LinuxGuidSource final : public platform::GuidSource {
  public:
    bool NewGuid(platform::Guid& out) override;
};

class LinuxShellActions final : public platform::ShellActions {
  public:
    std::intptr_t ShellOpen(const std::wstring& verb, const std::wstring& file,
                            const std::wstring& parameters, int showCommand) override;
    bool StartProgram(const std::wstring& path, const std::wstring& parameters,
                      bool elevated) override;
    void ToggleDesktop() override;
};

class LinuxInstallerTrust final : public platform::InstallerTrust {
  public:
    bool VerifyInstallerSignature(const std::wstring& path,
                                  const std::wstring& expectedVersion) override;
};

class LinuxAutoStart final : public platform::AutoStart {
  public:
    bool AutoRunValueExists(const std::wstring& name) override;
    bool SetAutoRunValue(const std::wstring& name, const std::wstring& command) override;
    bool DeleteAutoRunValue(const std::wstring& name) override;
};

class LinuxUrlCache final : public platform::UrlCache {
  public:
    void CleanUrlCacheEntries(bool (*shouldDelete)(const std::wstring& url)) override;

    // What CleanUrlCacheEntries runs (from the cache-cleaning thread); none: it does nothing.
    void SetUrlCacheCleaner(std::function<bool()> cleaner) {
        urlCacheCleaner_ = std::move(cleaner);
    }

  private:
    std::function<bool()> urlCacheCleaner_;
};

}  // namespace gtkbackend
