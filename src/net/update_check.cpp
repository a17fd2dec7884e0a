#include "net/update_check.h"

#include <vector>

#include "common/client_version.h"
#include "common/data_folder.h"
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

    const int current = VersionNumber(served);
    if (current == 0)
        return;
    // The number with the dots removed decides as the platform announces it, but alone it
    // would take 2.9.9.12 (29912) for newer than 3.0.0.0 (3000): the served version must also
    // be above the client's own and the last upgrade's, number by number, so a replayed old
    // installer is never offered.
    if (current <= CLIENT_VERSION || !common::IsAboveClientVersion(served) ||
        !IsAboveRecord(served, last) || !IsVersionInUpgradeRange(range))
        return;
    if (module.PackageManaged()) {
        AnnouncePackageUpdate(module);
        return;
    }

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
        os.Files().RemoveFile(job.target);
        return;
    }
    if (result != HTTP_OK) {
        module.ShowLoginScreen();
        return;
    }
    // Whatever asked for it, an installer that is not above this client is never started.
    if (!common::IsAboveClientVersion(module.NewestVersion()) ||
        !os.Installers().VerifyInstallerSignature(job.target, module.NewestVersion())) {
        os.Files().RemoveFile(job.target);
        module.ShowLoginScreen();
        return;
    }
    if (!os.Shell().StartProgram(job.target, kInstallerSwitches,
                                 os.Process().IsProcessElevated() == 0)) {
        module.ShowLoginScreen();
        return;
    }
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
