#include "net/update_check.h"

#include <vector>

#include "common/client_version.h"
#include "common/data_folder.h"
#include "common/diagnostics_log.h"
#include "common/settings.h"
#include "common/text_ops.h"
#include "common/version_text.h"
#include "net/http_job.h"
#include "net/request_posters.h"
#include "net/request_queue.h"
#include "net/update_host.h"
#include "net/upgrade_progress.h"
#include "platform/platform.h"

namespace {

int VersionNumber(const std::wstring& versionText) {
    return common::ParseInt(common::RemoveAll(versionText, L"."));
}

// Whether served is above the last upgrade's record, number by number; a record that is
// no version counts as none.
bool IsAboveRecord(const std::wstring& served, const std::wstring& record) {
    const auto version = common::ParseVersionText(served);
    const auto last = common::ParseVersionText(record);
    return version && (!last || common::CompareVersions(*version, *last) > 0);
}

// The settings key that remembers the last version announced to a package-managed
// install, as the update INI served it.
constexpr const wchar_t* kNoticeSection = L"Install";
constexpr const wchar_t* kNoticeKey = L"PackageUpdateNotified";

// A package-managed install never replaces its own files: the player hears once per newer
// version that it is available through the system's package manager, and the login screen
// stays. The version is remembered before the box shows, so a client ended while the box
// is open does not announce it again.
void AnnouncePackageUpdate(UpdateHost& module) {
    const std::wstring announced = common::ReadIniString(kNoticeSection, kNoticeKey, L"");
    if (!IsAboveRecord(module.NewestVersion(), announced))
        return;
    common::WriteIniString(kNoticeSection, kNoticeKey, module.NewestVersion());
    module.TellPlayer(
        L"检测到最新版本[" + module.NewestVersion() + L"]，请通过系统的软件包管理器更新！",
        L"升级提醒");
}

// The update INI has arrived: offer the upgrade when it is newer, not yet taken and meant
// for this client; then hide the two windows and fetch the installer (or, for an install
// the package manager keeps, announce it).
void OnVersionCheckFinished(UpdateHost& module, const HttpJob& job) {
    common::IniReader ini(job.target);
    const std::wstring served = ini.ReadString(L"version", L"currentversion", L"");
    const std::wstring range = ini.ReadString(L"version", L"upgraderange", L"");
    const std::wstring last =
        common::ReadIniString(L"version", L"lastUpgradeVer", L"", common::GetLastUpgradeIniPath());
    module.NewestVersion() = served;
    // What support needs to know of the decision: the versions and the range, never a URL.
    const std::wstring facts = L"served \"" + served + L"\", range \"" + range + L"\", client " +
                               kClientVersionText + L": ";

    const int current = VersionNumber(served);
    if (current == 0) {
        diagnostics::Note("update", facts + L"no version served, nothing to do");
        return;
    }
    // The number with the dots removed decides as the platform announces it, but alone it
    // would take 2.9.9.12 (29912) for newer than 3.0.0.0 (3000): the served version must also
    // be above the client's own and the last upgrade's, number by number, so a replayed old
    // installer is never offered.
    if (current <= CLIENT_VERSION || !common::IsAboveClientVersion(served)) {
        diagnostics::Note("update", facts + L"not above the client, nothing to do");
        return;
    }
    if (!IsAboveRecord(served, last)) {
        diagnostics::Note("update", facts + L"not above the last upgrade, nothing to do");
        return;
    }
    if (!IsVersionInUpgradeRange(range)) {
        diagnostics::Note("update", facts + L"the client is outside the range, nothing to do");
        return;
    }
    if (module.PackageManaged()) {
        diagnostics::Note("update", facts + L"newer; the package manager updates this install");
        AnnouncePackageUpdate(module);
        return;
    }
    diagnostics::Note("update", facts + L"newer: the installer downloads");

    module.TellPlayer(L"检测到最新版本[" + module.NewestVersion() + L"]，确认更新！", L"升级提醒");
    module.HideLoginScreen();
    // The progress window takes the login screen's place while the installer arrives.
    module.Upgrade().Begin(module.NewestVersion());
    module.PostUpgradeProgress();
    StartUpgradeDownload(module);
}

NetClock& ClockOf(UpdateHost& module) {
    RequestQueue* queue = module.Queue();
    return queue != nullptr ? queue->Clock() : SteadyNetClock();
}

// The installer's transfer moves on: the progress window hears of it, at most every
// UpgradeProgress::kReportInterval.
void OnUpgradeDownloadPhase(UpdateHost& module, int phase, std::intptr_t detail) {
    UpgradeProgress& progress = module.Upgrade();
    if (phase == JOB_PHASE_STARTED) {
        progress.OnStarted(ClockOf(module).Now());
    } else if (phase == JOB_PHASE_PROGRESS &&
               progress.OnProgress(static_cast<int>(detail), ClockOf(module).Now())) {
        module.PostUpgradeProgress();
    }
}

// The installer has arrived: start it only when its signature verifies for the announced
// version, record the version and close the client. A refused file is removed, so nothing
// unverified stays in the upgrade folder (a failed download is removed by its worker).
// The windows were hidden for the upgrade; when it cannot go on, the player gets the
// login screen back instead of an invisible client.
void OnUpgradeDownloadFinished(UpdateHost& module, const HttpJob& job, int result) {
    platform::Platform& os = platform::Current();
    const bool cancelled = module.Upgrade().End();
    module.PostUpgradeEnded();
    if (cancelled) {
        // The player said no while it arrived: nothing of it stays, nothing is recorded,
        // and the login screen is back already.
        diagnostics::Note("update", "the player cancelled the installer's download");
        os.Files().RemoveFile(job.target);
        return;
    }
    if (result != HTTP_OK) {
        diagnostics::Note("update", "the installer's download failed: result " +
                                        std::to_string(result) + ", the login screen is back");
        module.ShowLoginScreen();
        return;
    }
    // Whatever asked for it, an installer that is not above this client is never started.
    if (!common::IsAboveClientVersion(module.NewestVersion()) ||
        !os.Installers().VerifyInstallerSignature(job.target, module.NewestVersion())) {
        diagnostics::Note("update", "the installer was refused (signature or version) and removed");
        os.Files().RemoveFile(job.target);
        module.ShowLoginScreen();
        return;
    }
    if (!os.Shell().StartProgram(job.target, kInstallerSwitches,
                                 os.Process().IsProcessElevated() == 0)) {
        diagnostics::Note("update", "the installer did not start, the login screen is back");
        module.ShowLoginScreen();
        return;
    }
    diagnostics::Note("update", "the installer started; the client ends for it");
    common::WriteIniString(L"version", L"lastUpgradeVer", module.NewestVersion(),
                           common::GetLastUpgradeIniPath());
    module.EndClient();
}

// Nobody reads a report's answer: it leaves the temporary folder once the report is done.
// (A target that is still the folder, when no answer came, is never removed.)
void RemoveReportAnswer(const HttpJob* job) {
    if (job != nullptr && !job->target.empty())
        platform::Current().Files().RemoveFile(job->target);
}

// Each report's result and the update INI's, in the words of support: the job by its name,
// the result by its code (http_job.h), never the request's URL, which holds the ids.
void NoteRequestResult(int jobType, int result) {
    const char* what = nullptr;
    switch (jobType) {
        case JOB_VERSION_CHECK:
            what = "update INI";
            break;
        case JOB_INSTALL_REPORT:
            what = "install report";
            break;
        case JOB_UNINSTALL_REPORT:
            what = "uninstall report";
            break;
        case JOB_ACTIVE_REPORT:
            what = "activity report";
            break;
        default:
            return;  // the installer's download has its own lines
    }
    diagnostics::Note(jobType == JOB_VERSION_CHECK ? "update" : "report",
                      std::string(what) + (result == HTTP_OK ? ": done" : ": failed, result ") +
                          (result == HTTP_OK ? std::string() : std::to_string(result)));
}

}  // namespace

int OnRequestFinished(void* userData, int jobType, int phase, int result, std::intptr_t detail) {
    if (userData == nullptr)
        return 0;
    UpdateHost& module = *static_cast<UpdateHost*>(userData);
    if (phase != JOB_PHASE_FINISHED) {
        if (jobType == JOB_UPGRADE_DOWNLOAD)
            OnUpgradeDownloadPhase(module, phase, detail);
        return 0;
    }
    const HttpJob* job = reinterpret_cast<const HttpJob*>(detail);
    NoteRequestResult(jobType, result);
    switch (jobType) {
        case JOB_VERSION_CHECK:
            if (result == HTTP_OK && job != nullptr)
                OnVersionCheckFinished(module, *job);
            break;
        case JOB_UPGRADE_DOWNLOAD:
            if (job != nullptr)
                OnUpgradeDownloadFinished(module, *job, result);
            break;
        case JOB_INSTALL_REPORT:
        case JOB_UNINSTALL_REPORT:
            RemoveReportAnswer(job);
            // The install and uninstall start paths live only until their report ends.
            module.EndClient();
            break;
        case JOB_ACTIVE_REPORT:
            RemoveReportAnswer(job);
            break;
        default:
            break;
    }
    return 0;
}

bool IsVersionInUpgradeRange(const std::wstring& range) {
    if (range.empty())
        return true;
    std::vector<std::wstring> items;
    common::SplitString(L",", range, items);
    for (const std::wstring& item : items) {
        if (item.find(L'-') == std::wstring::npos) {
            if (common::ParseInt(item) == CLIENT_VERSION)
                return true;
            continue;
        }
        std::vector<std::wstring> bounds;
        common::SplitString(L"-", item, bounds);
        if (bounds.size() != 2)
            continue;
        if (common::ParseInt(bounds[0]) <= CLIENT_VERSION &&
            common::ParseInt(bounds[1]) >= CLIENT_VERSION)
            return true;
    }
    return false;
}
