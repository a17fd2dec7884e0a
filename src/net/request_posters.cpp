#include "net/request_posters.h"

#include <atomic>

#include "common/data_folder.h"
#include "common/temp_folder.h"
#include "net/http_job.h"
#include "net/request_queue.h"
#include "net/update_check.h"

namespace {

// The update check is posted once per process.
std::atomic<bool> g_updateCheckPosted{false};

HttpJob NewJob(UpdateHost& module, const std::wstring& url, const std::wstring& target,
               int jobType) {
    HttpJob job;
    job.url = url;
    job.target = target;
    job.retryCount = 0;
    job.callback = &OnRequestFinished;
    job.userData = &module;
    job.jobType = jobType;
    job.deleteOnFailure = 1;
    return job;
}

}  // namespace

void StartUpdateCheck(UpdateHost& module) {
    RequestQueue* queue = module.Queue();
    if (g_updateCheckPosted.load() || queue == nullptr)
        return;
    queue->StartWorkers();
    HttpJob job =
        NewJob(module, module.VersionCheckUrl(), common::GetUpgradeFolder(), JOB_VERSION_CHECK);
    job.nameFromUrl = 1;
    queue->PostJob(job);
    g_updateCheckPosted.store(true);
}

void StartUpgradeDownload(UpdateHost& module) {
    RequestQueue* queue = module.Queue();
    if (queue == nullptr)
        return;
    queue->StartWorkers();
    queue->PostJob(NewJob(module, module.VersionDownloadUrl(), common::GetUpgradeExePath(),
                          JOB_UPGRADE_DOWNLOAD));
}

void PostReportRequest(UpdateHost& module, const std::wstring& url, int jobType,
                       const std::wstring& fileName) {
    RequestQueue* queue = module.Queue();
    if (queue == nullptr)
        return;
    queue->StartWorkers();
    HttpJob job = NewJob(module, url, common::GetTempFolder() + fileName, jobType);
    job.nameFromUrl = fileName.empty() ? 1 : 0;
    queue->PostJob(job);
}
