// The install, active and uninstall reports to the statistics host. Each loads the client
// information record first, queues one request through host (the global module) and returns
// without waiting for it. source carries the module's GetRefer and GetUid.
// User-interface thread only.
#pragma once

#include "net/update_host.h"
#include "telemetry/client_info.h"
#include "telemetry/usage_report_url.h"

namespace telemetry {

// The "/setupsucc" start path: at=3 for install type 1, else 2; job 3, "InstallStat.tmp".
void SendInstallReport(ClientInfo& record, UpdateHost& host, const ReportSource& source);
// Once per process, when the login page is complete: at=4 when auto-started, else 5;
// job 5, "ActiveStat.tmp".
void SendActiveReport(ClientInfo& record, UpdateHost& host, const ReportSource& source);
// The "/uninstallsucc" start path: e7 and at=6; job 4, "UninstallStat.tmp".
void SendUninstallReport(ClientInfo& record, UpdateHost& host, const ReportSource& source);

}  // namespace telemetry
