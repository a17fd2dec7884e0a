// The "/ps.gif" URLs of the three statistics reports, built from the client information
// record. Pure: the callers supply what comes from elsewhere.
#pragma once

#include <string>

#include "telemetry/client_info.h"

namespace telemetry {

// What the reports carry besides the record: the global module's channel (GetRefer) and
// source (GetUid).
struct ReportSource {
    std::wstring refer;
    std::wstring uid;
};

// "http://" + statistics host + "/ps.gif?" + the query, values inserted as they are; every
// blank (the one inside e9's time, above all) is sent as %20, since a raw blank would end
// the HTTP request line.
std::wstring BuildInstallReportUrl(const ClientInfo& info, const ReportSource& source);
std::wstring BuildActiveReportUrl(const ClientInfo& info, const ReportSource& source);
// today: the local date "%Y-%m-%d"; e7 is 1 when installTime holds it (uninstalled on the
// day of installation), else 2.
std::wstring BuildUninstallReportUrl(const ClientInfo& info, const ReportSource& source,
                                     const std::wstring& today);

}  // namespace telemetry
