// Facts about the OS and the machine, and the shell actions the system takes.
// Threads: any thread unless a call says otherwise. Nothing here touches a window.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
};

enum class RegistryRoot { LocalMachine, CurrentUser };

// One network adapter as GetAdaptersInfo lists it, with what decides "physical Ethernet".
struct NetAdapter {
    std::wstring name;  // AdapterName (a GUID text on Windows, the interface on Linux)
    std::wstring description;
    std::vector<std::uint8_t> address;  // the MAC address bytes
    std::uint32_t type = 0;             // MIB_IF_TYPE_* (6 = Ethernet)
    std::wstring pnpInstanceId;         // the adapter's device instance path, "PCI\..." when on PCI
    bool wireless = false;
};

// What a disk can tell about itself.
struct DiskIdentity {
    // The 256 words of ATA IDENTIFY DEVICE, when the disk answered it.
    bool hasIdentify = false;
    std::array<std::uint16_t, 256> identify{};
    // The serial text of the storage device property query (or sysfs / NVMe on Linux),
    // as the system gives it, possibly hex-encoded with swapped bytes.
    std::string serialProperty;
};

class SystemFacts {
  public:
    virtual ~SystemFacts() = default;

    // --- folders and the process ------------------------------------------------------
    virtual std::wstring AppDataFolder() = 0;   // CSIDL_APPDATA; Linux: XDG data home
    virtual std::wstring TempFolder() = 0;      // GetTempPathW, with its trailing separator
    virtual std::wstring CommandLine() = 0;     // GetCommandLineW: the whole line, one text
    virtual std::wstring ExecutablePath() = 0;  // GetModuleFileNameW(null)
    virtual bool IsProcessElevated() = 0;       // TokenElevation

    // --- time and identity -----------------------------------------------------------
    virtual std::int64_t Now() = 0;  // seconds since 1970
    // localtime_s: false when the time cannot be converted.
    virtual bool ToLocalTime(std::int64_t time, std::tm& out) = 0;
    virtual bool NewGuid(Guid& out) = 0;  // CoCreateGuid

    // --- shell ------------------------------------------------------------------------
    // ShellExecuteW(no window, verb, file, parameters, no folder, show command); the
    // instance result, greater than 32 for success.
    virtual std::intptr_t ShellOpen(const std::wstring& verb, const std::wstring& file,
                                    const std::wstring& parameters, int showCommand) = 0;
    // Starts a program detached from this process. askElevation: through the "runas" verb,
    // which asks the user to elevate it (ShellExecuteExW); otherwise a plain start that
    // inherits this process's rights (CreateProcessW). False when it did not start.
    virtual bool StartProgram(const std::wstring& path, const std::wstring& parameters,
                              bool askElevation) = 0;
    virtual void ToggleDesktop() = 0;  // Shell.Application ToggleDesktop
    // WinVerifyTrust plus the build's publisher on Windows; on Linux the installer's
    // Ed25519 trailer over its bytes and expectedVersion.
    virtual bool VerifyInstallerSignature(const std::wstring& path,
                                          const std::wstring& expectedVersion) = 0;

    // --- registry ---------------------------------------------------------------------
    // RegOpenKeyExW(KEY_READ, 32-bit view when view32) succeeds.
    virtual bool RegistryKeyExists(RegistryRoot root, const std::wstring& path, bool view32) = 0;
    // The current user's Run key value: exists / write REG_SZ / delete.
    virtual bool AutoRunValueExists(const std::wstring& name) = 0;
    virtual bool SetAutoRunValue(const std::wstring& name, const std::wstring& command) = 0;
    virtual bool DeleteAutoRunValue(const std::wstring& name) = 0;

    // --- the machine ------------------------------------------------------------------
    // One process snapshot: the executable name of every running process.
    virtual std::vector<std::wstring> ProcessNames() = 0;
    // CPUID leaf 1 EAX, run with the process pinned to the first CPU of its affinity mask
    // and the mask restored afterwards. False when it cannot run.
    virtual bool CpuSignature(std::uint32_t& eax) = 0;
    // Physical disk number index (0, 1, ...); false when there is no such disk.
    virtual bool QueryDisk(int index, DiskIdentity& out) = 0;
    virtual std::vector<NetAdapter> NetworkAdapters() = 0;  // GetAdaptersInfo order
    // GetVersionExW: major and minor version of the OS (6.x is Vista and later).
    virtual void OsVersion(std::uint32_t& major, std::uint32_t& minor) = 0;

    // --- the URL cache -----------------------------------------------------------------
    // Walks the browser's URL cache and deletes every entry for which keep(url) is false.
    // Runs on the cache-cleaning thread.
    virtual void CleanUrlCacheEntries(bool (*shouldDelete)(const std::wstring& url)) = 0;
};

}  // namespace platform
