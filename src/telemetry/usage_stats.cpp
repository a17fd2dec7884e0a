/*
 * Each sender loads the caller's record, has a pure builder turn it into a URL and posts that
 * under its own job and temporary file name; only the active report leaves a mark in the record.
 */
#include "telemetry/usage_stats.h"

#include "common/local_time.h"
#include "net/http_job.h"
#include "net/request_posters.h"
#include "platform/platform.h"

namespace telemetry {

void SendInstallReport(ClientInfo& record, UpdateHost& host, const ReportSource& source) {
    LoadClientInfo(record);
    PostReportRequest(host, BuildInstallReportUrl(record, source), JOB_INSTALL_REPORT,
                      L"InstallStat.tmp");
}

void SendActiveReport(ClientInfo& record, UpdateHost& host, const ReportSource& source) {
    if (record.activeSent)
        return;
    LoadClientInfo(record);
    // Marked before posting, whatever the outcome, so a failed request is not repeated by a later
    // call.
    record.activeSent = true;
    PostReportRequest(host, BuildActiveReportUrl(record, source), JOB_ACTIVE_REPORT,
                      L"ActiveStat.tmp");
}

void SendUninstallReport(ClientInfo& record, UpdateHost& host, const ReportSource& source) {
    LoadClientInfo(record);
    // The format must match the date inside installTime, or e7 would be 2 even on the installation
    // day.
    const std::wstring today =
        common::FormatLocalTime(L"%Y-%m-%d", platform::Current().Time().Now());
    PostReportRequest(host, BuildUninstallReportUrl(record, source, today), JOB_UNINSTALL_REPORT,
                      L"UninstallStat.tmp");
}

}  // namespace telemetry
