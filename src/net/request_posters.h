// The three builders of the system's jobs. Each starts the workers on first use and posts
// one job whose callback is OnRequestFinished with the module as userData.
#pragma once

#include <string>

#include "net/update_host.h"

// The update INI into the upgrade folder, once per process. UI thread.
void StartUpdateCheck(UpdateHost& module);
// The full installer to the upgrade folder's installer path. A worker thread.
void StartUpgradeDownload(UpdateHost& module);
// A statistics request; its response goes to the temporary folder under fileName, or
// under the URL's tail when fileName is empty. UI thread.
void PostReportRequest(UpdateHost& module, const std::wstring& url, int jobType,
                       const std::wstring& fileName);
