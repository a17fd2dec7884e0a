// OS facts and shell actions on Linux.
//
// Checklist, with where each fact comes from:
//   folders: XDG data home ($XDG_DATA_HOME or ~/.local/share), $TMPDIR or /tmp/;
//   the command line: /proc/self/cmdline, arguments joined by single spaces;
//   the executable: /proc/self/exe; elevation: the effective user is root;
//   time: time() and localtime_r; GUIDs: the kernel's random source (version 4);
//   shell open: URLs through the desktop's default handler (GIO), executables started
//   detached, "iexplore" never exists; programs start detached in their own session;
//   the desktop toggle: the window manager's _NET_SHOWING_DESKTOP hint (X11);
//   the Run value: an XDG autostart entry (xdg_autostart.h);
//   processes, CPU signature, disks, network adapters, registry and OS version: see
//   linux_machine_facts.h;
//   the URL cache: the web engine's caches, cleared through the cleaner the platform
//   hands in (WebKit clears them whole; cookies and history are not among them).
#pragma once

#include <functional>

#include "platform/system_facts.h"

namespace gtkbackend {

// The process's command line as CommandLine() answers it; needs no platform object.
std::wstring ProcessCommandLine();

class LinuxSystemFacts final : public platform::SystemFacts {
  public:
    std::wstring AppDataFolder() override;
    std::wstring TempFolder() override;
    std::wstring CommandLine() override;
    std::wstring ExecutablePath() override;
    bool IsProcessElevated() override;
    std::int64_t Now() override;
    bool ToLocalTime(std::int64_t time, std::tm& out) override;
    bool NewGuid(platform::Guid& out) override;
    std::intptr_t ShellOpen(const std::wstring& verb, const std::wstring& file,
                            const std::wstring& parameters, int showCommand) override;
    bool StartProgram(const std::wstring& path, const std::wstring& parameters,
                      bool elevated) override;
    void ToggleDesktop() override;
    bool VerifyInstallerSignature(const std::wstring& path,
                                  const std::wstring& expectedVersion) override;
    bool RegistryKeyExists(platform::RegistryRoot root, const std::wstring& path,
                           bool view32) override;
    bool AutoRunValueExists(const std::wstring& name) override;
    bool SetAutoRunValue(const std::wstring& name, const std::wstring& command) override;
    bool DeleteAutoRunValue(const std::wstring& name) override;
    std::vector<std::wstring> ProcessNames() override;
    bool CpuSignature(platform::CpuidRegisters& out) override;
    bool QueryDisk(platform::DiskQuery query, int device, int target,
                   platform::DiskIdentity& out) override;
    std::vector<platform::NetAdapter> NetworkAdapters() override;
    void OsVersion(std::uint32_t& major, std::uint32_t& minor) override;
    void CleanUrlCacheEntries(bool (*shouldDelete)(const std::wstring& url)) override;

    // What CleanUrlCacheEntries runs (from the cache-cleaning thread); none: it does nothing.
    void SetUrlCacheCleaner(std::function<bool()> cleaner) {
        urlCacheCleaner_ = std::move(cleaner);
    }

  private:
    std::function<bool()> urlCacheCleaner_;
};

}  // namespace gtkbackend
