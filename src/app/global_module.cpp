#include "app/global_module.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

#include "app/switches.h"
#include "common/host_urls.h"
#include "common/local_time.h"
#include "common/settings.h"
#include "common/text_ops.h"
#include "forms/app_messages.h"
#include "net/request_posters.h"
#include "platform/platform.h"
#include "platform/win_constants.h"
#include "telemetry/usage_stats.h"

using common::FormatLocalTime;
using common::ReadIniInt;
using common::RemoveAll;
using common::WriteIniString;

namespace {
CGlobalModule* g_instance = nullptr;
}

std::wstring DefaultStartPageUrl() {
    return HostUrl(build_config::kWebHost, L"/vlmr/wd/index.html");
}

std::wstring DefaultVersionCheckUrl() {
    return HostUrl(build_config::kDownloadHost, L"/marwen/vlmr/official/app.ini");
}

std::wstring DefaultVersionDownloadUrl() {
    return HostUrl(build_config::kDownloadHost, L"/marwen/vlmr/official/dedezezera.exe");
}

CGlobalModule::CGlobalModule() {
    // The member forms are already constructed here, so their constructors must not call
    // Instance(): it would still abort.
    if (g_instance != nullptr) {
        std::fputs("quentessal: a second global module\n", stderr);
        std::abort();
    }
    g_instance = this;
    InitSettings();
    m_requestQueue.reset(new (std::nothrow) RequestQueue());
}

CGlobalModule::~CGlobalModule() {
    // The workers go first: their completions reach the forms and the module.
    if (m_requestQueue) {
        m_requestQueue->StopWorkers();
        m_requestQueue.reset();
    }
    // Cleared only once the workers have stopped, since a completion may still call Instance().
    // Member destructors run after this and must not call it.
    g_instance = nullptr;
}

void CGlobalModule::TellPlayer(const std::wstring& text, const std::wstring& caption) {
    platform::Current().Ui().ShowMessageBox(m_formLogin.GetHwnd(), text, caption, platform::mb::Ok);
}

// The login window goes first and comes back last (ShowLoginScreen), so it is not left standing
// without its backdrop.
void CGlobalModule::HideLoginScreen() {
    platform::WindowSystem& windows = platform::Current().Windows();
    windows.ShowWin(m_formLogin.GetHwnd(), platform::sw::Hide);
    windows.ShowWin(m_formBack.GetHwnd(), platform::sw::Hide);
}

void CGlobalModule::ShowLoginScreen() {
    platform::WindowSystem& windows = platform::Current().Windows();
    windows.ShowWin(m_formBack.GetHwnd(), platform::sw::Show);
    windows.ShowWin(m_formLogin.GetHwnd(), platform::sw::Show);
}

void CGlobalModule::EndClient() {
    // Posted rather than sent: the caller returns before the login window is destroyed.
    platform::Current().Windows().PostToWindow(m_formLogin.GetHwnd(), UM_EXIT_APP, 0, 0);
}

CGlobalModule& CGlobalModule::Instance() {
    if (g_instance == nullptr) {
        std::fputs("quentessal: no global module\n", stderr);
        std::abort();
    }
    return *g_instance;
}

void CGlobalModule::InitSettings() {
    m_runCount = 0;
    m_startUrl = DefaultStartPageUrl();
    // The settings file is read once for all of these.
    common::IniReader settings;
    m_versionCheckUrl = settings.ReadString(L"Common", L"VersionCheck", DefaultVersionCheckUrl());
    m_versionDownloadUrl =
        settings.ReadString(L"Common", L"VersionDownLoad", DefaultVersionDownloadUrl());
    m_refer = settings.ReadString(L"Common", L"Refer", L"Zazodovir");
    m_uid = settings.ReadString(L"Common", L"UID", L"vlmr");
    m_topMost = settings.ReadInt(L"Common", L"TopMost", 0);

    const std::int64_t now = platform::Current().Time().Now();
    std::wstring installTime = settings.ReadString(L"Install", L"InstallTime", L"");
    if (installTime.empty()) {
        installTime = FormatLocalTime(L"%Y-%m-%d %H:%M:%S", now);
        WriteIniString(L"Install", L"InstallTime", installTime, L"");
    }
    const std::wstring installDate = RemoveAll(installTime.substr(0, 10), L"-");
    const std::wstring curTime = FormatLocalTime(L"%Y%m%d%H%M%S", now);

    std::wstring query = L"referer=" + m_refer + L"&frm=" + m_uid + L"&version=" +
                         std::to_wstring(CLIENT_VERSION) + L"&installtime=" + installDate +
                         L"&runcount=" + std::to_wstring(GetRunCount()) + L"&curtime=" + curTime +
                         L"&showlogintype=3";
    if (GetRunCount() == 1)
        query += L"&regtimes=1";
    m_startUrl += (m_startUrl.find(L'?') != std::wstring::npos ? L"&" : L"?") + query;
}

int CGlobalModule::GetRunCount() {
    if (m_runCount != 0)
        return m_runCount;
    if (HasSetupSuccessSwitch() || HasShowDesktopSwitch())
        return m_runCount;
    // The count stops at the largest value it can hold instead of wrapping to a negative one.
    const int stored = ReadIniInt(L"Common", L"RunCount", 0, L"");
    m_runCount = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
    WriteIniString(L"Common", L"RunCount", std::to_wstring(m_runCount), L"");
    return m_runCount;
}

std::wstring CGlobalModule::BuildPayUrl() const {
    // With server id 7 and user id 42 the query ends in "sid=7&uid=42&role_id=".
    return HostUrl(build_config::kWebHost, L"/action/redirect_pay.php?gid=1091&sid=" + m_serverId +
                                               L"&uid=" + m_userId + L"&role_id=");
}

bool CGlobalModule::IsActiveReported() const {
    return ReadIniInt(L"Common", L"ActiveCount", 0, L"") == 1;
}

void CGlobalModule::SetActiveReported() {
    WriteIniString(L"Common", L"ActiveCount", L"1", L"");
}

void CGlobalModule::ReportActive() {
    telemetry::SendActiveReport(m_clientInfo, *this, GetReportSource());
    if (!IsActiveReported())
        SetActiveReported();
}

void CGlobalModule::StartUpdateCheck() {
    ::StartUpdateCheck(*this);
}

void CGlobalModule::LoadInLoginView(const std::wstring& url) {
    m_formLogin.view.Navigate(url, std::string());
}

void CGlobalModule::CloseScanForm() {
    if (m_formScan && m_formScan->GetHwnd() != nullptr)
        platform::Current().Windows().PostToWindow(m_formScan->GetHwnd(), UM_CLOSE_SCAN, 0, 0);
}

bool CGlobalModule::CancelUpgrade() {
    return m_upgradeProgress.Cancel();
}

void CGlobalModule::ShowLoginPair() {
    platform::WindowSystem& windows = platform::Current().Windows();
    windows.ShowWin(m_formBack.GetHwnd(), platform::sw::Show);
    windows.ShowWin(m_formLogin.GetHwnd(), platform::sw::Show);
    windows.SetForeground(m_formLogin.GetHwnd());
}

void CGlobalModule::PostUpgradeProgress() {
    // The message carries no reading; the window procedure fetches the latest one, so a late
    // message still shows current progress.
    platform::Current().Windows().PostToWindow(m_formLogin.GetHwnd(), UM_UPGRADE_PROGRESS, 0, 0);
}

void CGlobalModule::PostUpgradeEnded() {
    platform::Current().Windows().PostToWindow(m_formLogin.GetHwnd(), UM_UPGRADE_ENDED, 0, 0);
}

void CGlobalModule::RetireForm(std::unique_ptr<CZRForm> form) {
    // Null is accepted, so callers can retire a member without testing it; the move leaves that
    // member null.
    if (form)
        m_retiredForms.push_back(std::move(form));
}

void CGlobalModule::FreeRetiredForms() {
    // A form's destructor may wait for its cache-cleaning thread: swap first, so nothing
    // it does can reach the list being freed.
    std::vector<std::unique_ptr<CZRForm>> retired;
    // A form retired during these destructors lands in the emptied list and waits for the next
    // call.
    retired.swap(m_retiredForms);
}

int CGlobalModule::PreTranslateMessage(platform::Message* msg) {
    // Every click and key passes here first, also those the form does not hand its view:
    // the view learns of the player's gestures, which let its page open pages outside.
    m_formLogin.view.NoteUserInput(*msg);
    if (m_formQQLogin)
        m_formQQLogin->view.NoteUserInput(*msg);
    if (m_formScan)
        m_formScan->view.NoteUserInput(*msg);
    if (m_formGame)
        m_formGame->View().NoteUserInput(*msg);
    platform::WindowSystem& windows = platform::Current().Windows();
    const platform::Hwnd foreground = windows.GetForeground();
    // The foreground form first: the pop-ups, then the login window, then the game.
    if (m_formQQLogin) {
        const platform::Hwnd qq = m_formQQLogin->GetHwnd();
        if (qq != nullptr && qq == foreground && m_formQQLogin->PreTranslate(*msg) != 0)
            return 1;
    }
    if (m_formScan) {
        const platform::Hwnd scan = m_formScan->GetHwnd();
        if (scan != nullptr && scan == foreground && m_formScan->PreTranslate(*msg) != 0)
            return 1;
    }
    const platform::Hwnd login = m_formLogin.GetHwnd();
    if (login != nullptr && windows.IsVisible(login) && login == foreground &&
        m_formLogin.PreTranslate(*msg) != 0) {
        return 1;
    }
    if (m_formGame) {
        const platform::Hwnd game = m_formGame->GetHwnd();
        if (game != nullptr && game == foreground && m_formGame->PreTranslate(*msg) != 0)
            return 1;
    }
    return 0;
}
