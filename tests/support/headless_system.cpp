/*
 * Answers the core's questions about the OS from fields that a test fills in, and logs the actions
 * it asks for instead of performing them. Calls that log or count do so under one mutex, together
 * with choosing their answer, so calls from several threads do not mix their entries. Time is
 * plain arithmetic on the given seconds, so the same input gives the same date on any machine.
 */
#include "support/headless_system.h"

#include <algorithm>

namespace headless {
using namespace platform;

std::int64_t HeadlessSystem::Now() {
    std::lock_guard<std::mutex> lock(mutex_);
    return now;
}

bool HeadlessSystem::ToLocalTime(std::int64_t time, std::tm& out) {
    if (localTimeFails)
        return false;
    // Civil date from days since 1970 (H. Hinnant's algorithm): deterministic, no time zone.
    std::int64_t days = time / 86400;
    std::int64_t secs = time % 86400;
    // Division truncates toward zero, so a time before 1970 needs a borrow: -1 gives days 0 and
    // secs -1, which become day -1 and 86399, that is 23:59:59 on 31 December 1969.
    if (secs < 0)
        secs += 86400, --days;
    // Counts days from 1 March of year 0, so that a leap day falls at the end of a counted year.
    // The default now, 1766000000, has days 20439 and secs 70400: z is 739907, era 5, doe 9422,
    // yoe 25, doy 291, mp 9, which gives 17 December 2025, 19:33:20.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next civil year.
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    out = std::tm{};
    out.tm_year = static_cast<int>(y - 1900);
    out.tm_mon = static_cast<int>(m - 1);
    out.tm_mday = static_cast<int>(d);
    out.tm_hour = static_cast<int>(secs / 3600);
    out.tm_min = static_cast<int>((secs % 3600) / 60);
    out.tm_sec = static_cast<int>(secs % 60);
    // days % 7 lies between -6 and 6; adding 11 keeps the sum positive and puts day 0 on 4,
    // Thursday. Day 20439 gives (6 + 11) % 7 = 3, Wednesday.
    out.tm_wday = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    // Days from 1 January of the same year: March-based day of year shifted back.
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    // doy 306 is 1 January. Earlier values lie in March to December, after the 59 or 60 days of
    // January and February: 291 in 2025 gives 350.
    out.tm_yday = static_cast<int>(doy >= 306 ? doy - 306 : doy + 59 + (leap ? 1 : 0));
    return true;
}

bool HeadlessSystem::NewGuid(Guid& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (guidFails)
        return false;
    // Counting from 1 makes the GUIDs predictable: the first has data1 0x1234ABCE and last byte 1.
    // The last byte wraps after 255, but data1 still differs. A scripted failure uses up no
    // number.
    const std::uint32_t n = static_cast<std::uint32_t>(++guidsMade);
    out.data1 = 0x1234ABCD + n;
    out.data2 = 0x00EF;
    out.data3 = 0x4A0B;
    out.data4 = {0x8C, 0x0D, 0xE1, 0xF2, 0x03, 0x14, 0x25, static_cast<std::uint8_t>(n)};
    return true;
}

std::intptr_t HeadlessSystem::ShellOpen(const std::wstring& verb, const std::wstring& file,
                                        const std::wstring& parameters, int showCommand) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Logged before the result is looked up, so an open scripted to fail is recorded too.
    shellOpens.push_back(ShellOpenCall{verb, file, parameters, showCommand});
    auto it = shellOpenResults.find(file);
    return it != shellOpenResults.end() ? it->second : 42;
}

bool HeadlessSystem::StartProgram(const std::wstring& path, const std::wstring& parameters,
                                  bool askElevation) {
    std::lock_guard<std::mutex> lock(mutex_);
    startedPrograms.push_back(StartProgramCall{path, parameters, askElevation});
    return startProgramSucceeds;
}

void HeadlessSystem::ToggleDesktop() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++desktopToggles;
}

bool HeadlessSystem::VerifyInstallerSignature(const std::wstring& path,
                                              const std::wstring& expectedVersion) {
    std::lock_guard<std::mutex> lock(mutex_);
    verifiedSignatures.emplace_back(path, expectedVersion);
    return signatureValid;
}

bool HeadlessSystem::RegistryKeyExists(RegistryRoot root, const std::wstring& path, bool) {
    std::lock_guard<std::mutex> lock(mutex_);
    return registryKeys.count({root, path}) != 0;
}

bool HeadlessSystem::AutoRunValueExists(const std::wstring& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return autoRunValues.count(name) != 0;
}

bool HeadlessSystem::SetAutoRunValue(const std::wstring& name, const std::wstring& command) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!autoRunWritable)
        return false;
    autoRunValues[name] = command;
    return true;
}

bool HeadlessSystem::DeleteAutoRunValue(const std::wstring& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A value that was not there answers false, just as an unwritable store does, and the latter
    // keeps its values.
    return autoRunWritable && autoRunValues.erase(name) != 0;
}

std::vector<std::wstring> HeadlessSystem::ProcessNames() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++processSnapshots;
    return processes;
}

bool HeadlessSystem::CpuSignature(CpuidRegisters& out) {
    if (!hasCpuSignature)
        return false;
    out = cpuSignature;
    return true;
}

bool HeadlessSystem::QueryDisk(DiskQuery query, int device, int target, DiskIdentity& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++diskQueries;
    // The first matching entry wins if a test lists duplicates; without a match, out stays
    // untouched, though the query was counted.
    for (const DiskAnswer& answer : disks) {
        if (answer.query == query && answer.device == device && answer.target == target) {
            out = answer.identity;
            return true;
        }
    }
    return false;
}

void HeadlessSystem::OsVersion(std::uint32_t& major, std::uint32_t& minor) {
    major = osMajor;
    minor = osMinor;
}

void HeadlessSystem::CleanUrlCacheEntries(bool (*shouldDelete)(const std::wstring& url)) {
    if (onCleanUrlCache)
        onCleanUrlCache();
    std::lock_guard<std::mutex> lock(mutex_);
    ++urlCacheCleanings;
    // shouldDelete runs with the mutex held, so it must not call a locking method of this object:
    // std::mutex is not recursive.
    urlCache.erase(std::remove_if(urlCache.begin(), urlCache.end(),
                                  [&](const std::wstring& url) { return shouldDelete(url); }),
                   urlCache.end());
}

}  // namespace headless
