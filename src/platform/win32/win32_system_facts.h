// The OS side of the Windows backend on the Win32 calls themselves: one small class per
// platform interface.
//
// Checklist, with the call behind each fact:
//   Win32ProcessFacts: folders: SHGetSpecialFolderPathW(CSIDL_APPDATA), GetTempPathW; the
//     process: GetCommandLineW, GetModuleFileNameW, TokenElevation;
//   Win32Clock: _time64, _localtime64_s; Win32GuidSource: CoCreateGuid;
//   Win32ShellActions: ShellExecuteW; programs: ShellExecuteExW with "runas" when elevation
//     is asked, CreateProcessW otherwise; the desktop: Shell.Application's ToggleDesktop
//     (win32_system_facts.cpp);
//   Win32InstallerTrust: WinVerifyTrust, the signer's publisher and the version resource
//     (win32_installer_signature.cpp);
//   Win32AutoStart: the current user's Run value (win32_registry_facts.cpp);
//   Win32MachineFacts: the registry (32-bit view with KEY_WOW64_32KEY) and the process
//     snapshot (win32_registry_facts.cpp); CPUID, the disk queries, GetAdaptersInfo, the
//     OS version and narrow text for hashing, WideCharToMultiByte(CP_ACP,
//     WC_NO_BEST_FIT_CHARS) (win32_machine_facts.cpp);
//   Win32UrlCache: the WinINet URL cache (win32_url_cache.cpp).
#pragma once

#include <string>

#include "platform/auto_start.h"
#include "platform/clock.h"
#include "platform/guid_source.h"
#include "platform/installer_trust.h"
#include "platform/machine_facts.h"
#include "platform/process_facts.h"
#include "platform/shell_actions.h"
#include "platform/url_cache.h"

namespace win32backend {

class Win32ProcessFacts final : public platform::ProcessFacts {
  public:
    std::wstring AppDataFolder() override;
    std::wstring TempFolder() override;
    std::wstring CommandLine() override;
    std::wstring ExecutablePath() override;
    bool IsProcessElevated() override;
    std::wstring LocalAppDataFolder() override;
};

class Win32Clock final : public platform::Clock {
  public:
    std::int64_t Now() override;
    bool ToLocalTime(std::int64_t time, std::tm& out) override;
};

class Win32GuidSource final : public platform::GuidSource {
  public:
    bool NewGuid(platform::Guid& out) override;
};

class Win32ShellActions final : public platform::ShellActions {
  public:
    std::intptr_t ShellOpen(const std::wstring& verb, const std::wstring& file,
                            const std::wstring& parameters, int showCommand) override;
    bool StartProgram(const std::wstring& path, const std::wstring& parameters,
                      bool askElevation) override;
    void ToggleDesktop() override;
};

class Win32InstallerTrust final : public platform::InstallerTrust {
  public:
    bool VerifyInstallerSignature(const std::wstring& path,
                                  const std::wstring& expectedVersion) override;
};

class Win32AutoStart final : public platform::AutoStart {
  public:
    bool AutoRunValueExists(const std::wstring& name) override;
    bool SetAutoRunValue(const std::wstring& name, const std::wstring& command) override;
    bool DeleteAutoRunValue(const std::wstring& name) override;
};

class Win32MachineFacts final : public platform::MachineFacts {
  public:
    std::vector<std::wstring> ProcessNames() override;
    bool RegistryKeyExists(platform::RegistryRoot root, const std::wstring& path,
                           bool view32) override;
    bool CpuSignature(platform::CpuidRegisters& out) override;
    bool QueryDisk(platform::DiskQuery query, int device, int target,
                   platform::DiskIdentity& out) override;
    std::vector<platform::NetAdapter> NetworkAdapters() override;
    void OsVersion(std::uint32_t& major, std::uint32_t& minor) override;
    bool ToAnsiCodePage(const std::wstring& text, std::string& out) override;
};

class Win32UrlCache final : public platform::UrlCache {
  public:
    void CleanUrlCacheEntries(bool (*shouldDelete)(const std::wstring& url)) override;
};

}  // namespace win32backend
