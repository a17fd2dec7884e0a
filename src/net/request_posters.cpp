#include "net/request_posters.h"

#include <atomic>
#include <chrono>
#include <cstdint>

#include "build_config.h"
#include "common/data_folder.h"
#include "common/temp_folder.h"
#include "net/http_job.h"
#include "net/request_queue.h"
#include "net/update_check.h"
#include "net/upgrade_progress.h"

namespace {

using std::chrono::milliseconds;

// What each kind of transfer may take. A statistics answer is a tiny picture; the update
// INI a few lines; the installer as large as the build allows. A report ends within a
// minute whatever the statistics host does, so the install and uninstall paths end too.
constexpr std::uint32_t kMaxReportAnswerBytes = 8 * 1024;
constexpr std::uint32_t kMaxUpdateIniBytes = 1024 * 1024;
constexpr milliseconds kReportTimeLimit{45000};
constexpr milliseconds kDownloadTimeLimit{60000};  // plus the body's share

// The update check is posted once per process.
std::atomic<bool> g_updateCheckPosted{false};

HttpJob NewJob(UpdateHost& module, const std::wstring& url, const std::wstring& target, int jobType,
               std::uint32_t maxBodyBytes, milliseconds timeLimit) {
    HttpJob job;
    job.url = url;
    job.target = target;
    job.retryCount = 0;
    job.callback = &OnRequestFinished;
    job.userData = &module;
    job.jobType = jobType;
    job.deleteOnFailure = 1;
    job.maxBodyBytes = maxBodyBytes;
    job.timeLimit = timeLimit;
    return job;
}

}  // namespace

void StartUpdateCheck(UpdateHost& module) {
    RequestQueue* queue = module.Queue();
    if (g_updateCheckPosted.load() || queue == nullptr)
        return;
    queue->StartWorkers();
    HttpJob job = NewJob(module, module.VersionCheckUrl(), common::GetUpgradeFolder(),
                         JOB_VERSION_CHECK, kMaxUpdateIniBytes, kDownloadTimeLimit);
    job.nameFromUrl = 1;
    queue->PostJob(job);
    g_updateCheckPosted.store(true);
}

void StartUpgradeDownload(UpdateHost& module) {
    RequestQueue* queue = module.Queue();
    if (queue == nullptr)
        return;
    queue->StartWorkers();
    HttpJob job =
        NewJob(module, module.VersionDownloadUrl(), common::GetUpgradeExePath(),
               JOB_UPGRADE_DOWNLOAD, build_config::kMaxInstallerBytes, kDownloadTimeLimit);
    // The progress window reads the bytes from it, and the player's cancel goes through it.
    job.control = &module.Upgrade().Control();
    queue->PostJob(job);
}

void PostReportRequest(UpdateHost& module, const std::wstring& url, int jobType,
                       const std::wstring& fileName) {
    RequestQueue* queue = module.Queue();
    if (queue == nullptr)
        return;
    queue->StartWorkers();
    // Without a temporary folder the report still goes out; its answer is not kept.
    const std::wstring temp = common::GetTempFolder();
    HttpJob job = NewJob(module, url, temp.empty() ? std::wstring() : temp + fileName, jobType,
                         kMaxReportAnswerBytes, kReportTimeLimit);
    job.nameFromUrl = fileName.empty() && !temp.empty() ? 1 : 0;
    queue->PostJob(job);
}
