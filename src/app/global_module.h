// The application's one piece of shared state: the permanent forms, the settings-derived
// values and the start page URL built from them once per process, and the UI thread's
// message filter. Exactly one exists, built before the message loop and destroyed after it;
// the application's own code reaches it through CGlobalModule::Instance(), and the forms
// only as the FormHost it hands them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/message_filter.h"
#include "common/client_version.h"
#include "forms/form_game.h"
#include "forms/form_host.h"
#include "forms/form_login.h"
#include "forms/form_qq_login.h"
#include "forms/form_scan.h"
#include "forms/form_upgrade_progress.h"
#include "net/request_queue.h"
#include "net/update_host.h"
#include "net/upgrade_progress.h"
#include "skin/form_back.h"
#include "telemetry/client_info.h"
#include "telemetry/usage_report_url.h"

class CGlobalModule : public CMessageFilter, public UpdateHost, public FormHost {
  public:
    CGlobalModule();
    ~CGlobalModule() override;
    CGlobalModule(const CGlobalModule&) = delete;
    CGlobalModule& operator=(const CGlobalModule&) = delete;

    static CGlobalModule& Instance();

    int PreTranslateMessage(platform::Message* msg) override;

    // What the request posters and the update check use.
    std::wstring& NewestVersion() override { return m_newestVersion; }
    std::wstring VersionCheckUrl() override { return m_versionCheckUrl; }
    std::wstring VersionDownloadUrl() override { return m_versionDownloadUrl; }
    RequestQueue* Queue() override { return m_requestQueue.get(); }
    void TellPlayer(const std::wstring& text, const std::wstring& caption) override;
    void HideLoginScreen() override;
    void ShowLoginScreen() override;
    void EndClient() override;
    UpgradeProgress& Upgrade() override { return m_upgradeProgress; }
    void PostUpgradeProgress() override;
    void PostUpgradeEnded() override;

    // What the forms use.
    const std::wstring& WindowClass() const override { return m_windowClass; }
    const std::wstring& Title() const override { return m_title; }
    bool TopMost() const override { return m_topMost == 1; }
    CFormBack& Backdrop() override { return m_formBack; }
    const std::wstring& StartUrl() const override { return m_startUrl; }
    const std::wstring& UserId() const override { return m_userId; }
    const std::wstring& ServerId() const override { return m_serverId; }
    void SetUserId(const std::wstring& userId) override { m_userId = userId; }
    void SetServerId(const std::wstring& serverId) override { m_serverId = serverId; }
    std::wstring BuildPayUrl() const override;
    void ReportActive() override;
    void StartUpdateCheck() override;
    void LoadInLoginView(const std::wstring& url) override;
    void CloseScanForm() override;
    bool CancelUpgrade() override;
    void ShowLoginPair() override;

    int GetRunCount();
    std::wstring GetStartUrl() const { return m_startUrl; }
    std::wstring GetRefer() const { return m_refer; }
    std::wstring GetUid() const { return m_uid; }
    // The channel and source the statistics report.
    telemetry::ReportSource GetReportSource() const { return {m_refer, m_uid}; }
    bool IsActiveReported() const;
    void SetActiveReported();

    // Keeps a transient form whose window is gone (or that is being replaced) until
    // FreeRetiredForms: its code may still be running further up the stack.
    void RetireForm(std::unique_ptr<CZRForm> form);
    // Frees the retired forms. Only the message loop calls it, between two messages,
    // where no form code is running.
    void FreeRetiredForms();
    std::size_t RetiredFormCount() const { return m_retiredForms.size(); }

    // Loaded by the entry point from the string table (ids 103 and 109, 100 units each).
    std::wstring m_title;
    std::wstring m_windowClass;
    CFormBack m_formBack;
    CFormLogin m_formLogin{*this};
    // The transient forms, made by the window procedure; null while none is current.
    std::unique_ptr<CFormQQLogin> m_formQQLogin;
    std::unique_ptr<CFormScan> m_formScan;
    std::unique_ptr<CFormGame> m_formGame;  // cleared when the game window is destroyed
    // The installer download's progress window, while one runs.
    std::unique_ptr<CFormUpgradeProgress> m_formUpgrade;
    // The installer download's progress; declared before the queue, so it outlives the
    // jobs that point to it.
    UpgradeProgress m_upgradeProgress;
    // The statistics identity, gathered when the first report is prepared.
    telemetry::ClientInfo m_clientInfo;
    int m_topMost = 0;

  private:
    void InitSettings();

    // Made after the settings are read and not started until the first request; null when
    // it cannot be allocated (the posters then post nothing). Declared after the upgrade
    // progress, which outlives the jobs that point to it.
    std::unique_ptr<RequestQueue> m_requestQueue;
    // The update INI's version text, written when the update check finishes and read when
    // the installer download that it queued finishes.
    std::wstring m_newestVersion;
    std::wstring m_startUrl;
    std::wstring m_versionCheckUrl;
    std::wstring m_versionDownloadUrl;
    std::wstring m_refer;
    std::wstring m_uid;
    std::wstring m_userId;
    std::wstring m_serverId;
    int m_runCount = 0;

    std::vector<std::unique_ptr<CZRForm>> m_retiredForms;
};

// The start page and the two download-host URLs, from the build's host settings.
std::wstring DefaultStartPageUrl();
std::wstring DefaultVersionCheckUrl();
std::wstring DefaultVersionDownloadUrl();
