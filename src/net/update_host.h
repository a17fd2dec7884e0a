// What the request posters and the completion handler use of the application's global
// module. The module implements it; every job posted here carries it as userData.
// Threads: the URLs and the queue are set before any worker runs and only read afterwards;
// NewestVersion is written by the update INI's completion and read by the completion of
// the installer download that it queued itself, so no lock is needed. The window calls
// come from a worker thread: the module makes only the window calls that may be made
// from one (a message box, showing or hiding a window, a posted message). The installer
// download's progress is the UpgradeProgress's own business (it locks).
#pragma once

#include <string>

#include "build_config.h"

class RequestQueue;
class UpgradeProgress;

class UpdateHost {
  public:
    virtual std::wstring& NewestVersion() = 0;      // m_newestVersion
    virtual std::wstring VersionCheckUrl() = 0;     // m_versionCheckUrl
    virtual std::wstring VersionDownloadUrl() = 0;  // m_versionDownloadUrl
    virtual RequestQueue* Queue() = 0;              // m_requestQueue; null: post nothing
    // Whether the system's package manager updates this client: a newer version is then
    // announced to the player, never installed by the client (the build setting).
    virtual bool PackageManaged() { return build_config::kPackageManaged; }

    // The windows, by intent. Tell the player text, in a message box with an OK button
    // over the login window; returns when it is dismissed.
    virtual void TellPlayer(const std::wstring& text, const std::wstring& caption) = 0;
    // Hide the login window and the backdrop while the installer downloads.
    virtual void HideLoginScreen() = 0;
    // Show the backdrop and the login window again: the upgrade cannot go on.
    virtual void ShowLoginScreen() = 0;
    // End the client (posted to the login window): its installer started, or the report
    // that a report path lives for has ended.
    virtual void EndClient() = 0;
    // The installer download's progress and the player's cancel; lives as long as the
    // module, so the job's pointer to it stays valid.
    virtual UpgradeProgress& Upgrade() = 0;
    // Any thread. The UI is told that the installer download has moved on (its progress
    // window shows Upgrade().Latest(), opening first) or has ended (the window closes).
    virtual void PostUpgradeProgress() = 0;
    virtual void PostUpgradeEnded() = 0;

  protected:
    ~UpdateHost() = default;
};
