// The three builders of the system's jobs. Each starts the workers on first use and posts
// one job whose callback is OnRequestFinished with the module as userData, with the size
// and time limits of its kind: a report's answer at most 8 KB within 45 s, the update INI
// at most 1 MB and the installer at most the build's QUENTESSAL_MAX_INSTALLER_BYTES, each
// within 60 s plus its body at the slowest allowed rate.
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
