// SystemFacts on the Win32 calls themselves.
//
// Checklist, with the call behind each fact:
//   folders: SHGetSpecialFolderPathW(CSIDL_APPDATA), GetTempPathW; the process:
//     GetCommandLineW, GetModuleFileNameW, TokenElevation; time: _time64, _localtime64_s;
//     GUIDs: CoCreateGuid; narrow text for hashing: WideCharToMultiByte(CP_ACP,
//     WC_NO_BEST_FIT_CHARS);
//   shell: ShellExecuteW; programs: ShellExecuteExW with "runas" when elevation is asked,
//     CreateProcessW otherwise; the desktop: Shell.Application's ToggleDesktop
//     (win32_system_facts.cpp);
//   installer signatures: WinVerifyTrust, the signer's publisher and the version resource
//     (win32_installer_signature.cpp);
//   registry (32-bit view with KEY_WOW64_32KEY), the current user's Run value and the
//     process snapshot (win32_registry_facts.cpp);
//   CPUID, the disk queries, GetAdaptersInfo and the OS version (win32_machine_facts.cpp);
//   the URL cache (win32_url_cache.cpp).
#pragma once

#include <string>

#include "platform/system_facts.h"

namespace win32backend {

class Win32SystemFacts final : public platform::SystemFacts {
  public:
    std::wstring AppDataFolder() override;
    std::wstring TempFolder() override;
    std::wstring CommandLine() override;
    std::wstring ExecutablePath() override;
    bool IsProcessElevated() override;
    std::int64_t Now() override;
    bool ToLocalTime(std::int64_t time, std::tm& out) override;
    bool NewGuid(platform::Guid& out) override;
    bool ToAnsiCodePage(const std::wstring& text, std::string& out) override;
    std::intptr_t ShellOpen(const std::wstring& verb, const std::wstring& file,
                            const std::wstring& parameters, int showCommand) override;
    bool StartProgram(const std::wstring& path, const std::wstring& parameters,
                      bool askElevation) override;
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
};

}  // namespace win32backend
