// The in-memory OS of the unit tests: one object behind every system interface of the
// platform (the process, the clock, GUIDs, shell actions, installer trust, start with the
// OS, the machine, the URL cache), so that a test sets its facts in one place: a settable
// clock, a GUID source, folders, the command line, an in-memory registry and process list,
// and a log of opened URLs, started programs and desktop toggles.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/auto_start.h"
#include "platform/clock.h"
#include "platform/guid_source.h"
#include "platform/installer_trust.h"
#include "platform/machine_facts.h"
#include "platform/process_facts.h"
#include "platform/shell_actions.h"
#include "platform/url_cache.h"

namespace headless {

struct ShellOpenCall {
    std::wstring verb;
    std::wstring file;
    std::wstring parameters;
    int showCommand = 0;
};

// The answer to one disk query: QueryDisk(query, device, target) gives identity.
struct DiskAnswer {
    platform::DiskQuery query = platform::DiskQuery::Smart;
    int device = 0;
    int target = 0;
    platform::DiskIdentity identity;
};

struct StartProgramCall {
    std::wstring path;
    std::wstring parameters;
    bool askElevation = false;
};

class HeadlessSystem final : public platform::ProcessFacts,
                             public platform::Clock,
                             public platform::GuidSource,
                             public platform::ShellActions,
                             public platform::InstallerTrust,
                             public platform::AutoStart,
                             public platform::MachineFacts,
                             public platform::UrlCache {
  public:
    // --- test controls (set before the code under test runs) -------------------------
    std::wstring appDataFolder;  // with or without the trailing separator
    std::wstring cacheFolder;    // empty: caches live in the data folder
    std::wstring tempFolder;
    std::wstring commandLine = L"quentessal";
    std::wstring executablePath = L"/opt/quentessal/quentessal";
    bool elevated = false;
    std::wstring localAppDataFolder;  // empty: the diagnostics log has no folder
    std::int64_t now = 1766000000;    // a fixed instant; ToLocalTime renders it as UTC
    bool localTimeFails = false;
    bool guidFails = false;
    // Answers of ShellOpen by file; a file not listed answers 42 (success).
    std::map<std::wstring, std::intptr_t> shellOpenResults;
    bool startProgramSucceeds = true;
    bool signatureValid = false;
    std::set<std::pair<platform::RegistryRoot, std::wstring>> registryKeys;  // view ignored
    std::map<std::wstring, std::wstring> autoRunValues;
    bool autoRunWritable = true;  // false: writing and deleting the value fail, as on a
                                  // folder or key the user may not write
    std::vector<std::wstring> processes;
    bool hasCpuSignature = true;  // false: a process with a restricted affinity mask
    platform::CpuidRegisters cpuSignature{0x000906EA, 0x05100800, 0x7FFAFBBF, 0xBFEBFBFF};
    std::vector<DiskAnswer> disks;  // queries not listed fail
    std::vector<platform::NetAdapter> adapters;
    std::uint32_t osMajor = 10;
    std::uint32_t osMinor = 0;
    std::vector<std::wstring> urlCache;
    // Runs at the start of every cache cleaning, on the cleaning thread, outside the lock:
    // a test may hold the cleaning there.
    std::function<void()> onCleanUrlCache;

    // --- what the code did -------------------------------------------------------------
    std::vector<ShellOpenCall> shellOpens;
    std::vector<StartProgramCall> startedPrograms;
    std::vector<std::pair<std::wstring, std::wstring>> verifiedSignatures;  // path, version
    int desktopToggles = 0;
    int processSnapshots = 0;
    int diskQueries = 0;
    int guidsMade = 0;
    int urlCacheCleanings = 0;

    // --- platform::ProcessFacts ----------------------------------------------------------
    std::wstring AppDataFolder() override { return appDataFolder; }
    std::wstring CacheFolder() override { return cacheFolder; }
    std::wstring TempFolder() override { return tempFolder; }
    std::wstring CommandLine() override { return commandLine; }
    std::wstring ExecutablePath() override { return executablePath; }
    bool IsProcessElevated() override { return elevated; }
    std::wstring LocalAppDataFolder() override { return localAppDataFolder; }
    // --- platform::Clock, platform::GuidSource -------------------------------------------
    std::int64_t Now() override;
    bool ToLocalTime(std::int64_t time, std::tm& out) override;
    bool NewGuid(platform::Guid& out) override;
    // --- platform::ShellActions, platform::InstallerTrust --------------------------------
    std::intptr_t ShellOpen(const std::wstring& verb, const std::wstring& file,
                            const std::wstring& parameters, int showCommand) override;
    bool StartProgram(const std::wstring& path, const std::wstring& parameters,
                      bool askElevation) override;
    void ToggleDesktop() override;
    bool VerifyInstallerSignature(const std::wstring& path,
                                  const std::wstring& expectedVersion) override;
    // --- platform::AutoStart ---------------------------------------------------------------
    bool AutoRunValueExists(const std::wstring& name) override;
    bool SetAutoRunValue(const std::wstring& name, const std::wstring& command) override;
    bool DeleteAutoRunValue(const std::wstring& name) override;
    // --- platform::MachineFacts ------------------------------------------------------------
    std::vector<std::wstring> ProcessNames() override;
    bool RegistryKeyExists(platform::RegistryRoot root, const std::wstring& path,
                           bool view32) override;
    bool CpuSignature(platform::CpuidRegisters& out) override;
    bool QueryDisk(platform::DiskQuery query, int device, int target,
                   platform::DiskIdentity& out) override;
    std::vector<platform::NetAdapter> NetworkAdapters() override { return adapters; }
    void OsVersion(std::uint32_t& major, std::uint32_t& minor) override;
    // --- platform::UrlCache ----------------------------------------------------------------
    void CleanUrlCacheEntries(bool (*shouldDelete)(const std::wstring& url)) override;

  private:
    std::mutex mutex_;  // the facts may be asked from worker threads
};

}  // namespace headless
