/*
 * Turns a client information record and the module's channel and source into the address of one
 * statistics report. The three public builders differ only in the at and e7 they choose; a shared
 * function lays out the query in a fixed order and encodes the finished URL last. The record is
 * read as it stands, so callers must load it first.
 */
#include "telemetry/usage_report_url.h"

#include <optional>

#include "common/client_version.h"
#include "common/host_urls.h"

namespace telemetry {
namespace {

// at: the report kind.
constexpr int kAtInstall = 2;
constexpr int kAtInstallType1 = 3;
constexpr int kAtActiveAutoStarted = 4;
constexpr int kAtActive = 5;
constexpr int kAtUninstall = 6;

// Runs over the whole URL, so a blank in whichever value is caught: "2026-01-05 09:30" becomes
// "2026-01-05%2009:30".
std::wstring EncodeBlanks(const std::wstring& url) {
    std::wstring out;
    for (wchar_t c : url) {
        if (c == L' ')
            out += L"%20";
        else
            out.push_back(c);
    }
    return out;
}

// "id=2&gid=%s&e1=wd&e2=%s&e3=%s&e4=%s&e5=%s&e6=%d[&e7=%d]&e8=%d&e9=%s&at=%d"
std::wstring ReportUrl(const ClientInfo& info, const ReportSource& source, std::optional<int> e7,
                       int at) {
    std::wstring query = L"id=2&gid=1091&e1=wd&e2=" + source.refer + L"&e3=" + source.uid +
                         L"&e4=" + info.guid + L"&e5=" + info.machineId + L"&e6=" +
                         (info.inInternetCafe ? L"1" : L"2");
    if (e7)
        query += L"&e7=" + std::to_wstring(*e7);
    query += L"&e8=" + std::to_wstring(CLIENT_VERSION) + L"&e9=" + info.installTime + L"&at=" +
             std::to_wstring(at);
    return EncodeBlanks(HostUrl(build_config::kStatsHost, L"/ps.gif?" + query));
}

}  // namespace

std::wstring BuildInstallReportUrl(const ClientInfo& info, const ReportSource& source) {
    return ReportUrl(info, source, std::nullopt,
                     info.installType == 1 ? kAtInstallType1 : kAtInstall);
}

std::wstring BuildActiveReportUrl(const ClientInfo& info, const ReportSource& source) {
    return ReportUrl(info, source, std::nullopt,
                     info.autoStarted ? kAtActiveAutoStarted : kAtActive);
}

// With today "2026-01-05", an installTime of "2026-01-05 09:30" gives e7=1. The test for empty
// comes first because find locates an empty string in every string.
std::wstring BuildUninstallReportUrl(const ClientInfo& info, const ReportSource& source,
                                     const std::wstring& today) {
    // A date that could not be formatted is no day of installation.
    const bool sameDay = !today.empty() && info.installTime.find(today) != std::wstring::npos;
    return ReportUrl(info, source, sameDay ? 1 : 2, kAtUninstall);
}

}  // namespace telemetry
