// What the request posters and the completion handler use of the application's global
// module. The module implements it; every job posted here carries it as userData.
// Threads: the URLs and the queue are set before any worker runs and only read afterwards;
// NewestVersion is written by the update INI's completion and read by the completion of
// the installer download that it queued itself, so no lock is needed. The installer
// download's progress is the UpgradeProgress's own business (it locks).
#pragma once

#include <string>

#include "platform/types.h"

class RequestQueue;
class UpgradeProgress;

class UpdateHost {
  public:
    virtual std::wstring& NewestVersion() = 0;      // m_newestVersion
    virtual std::wstring VersionCheckUrl() = 0;     // m_versionCheckUrl
    virtual std::wstring VersionDownloadUrl() = 0;  // m_versionDownloadUrl
    virtual RequestQueue* Queue() = 0;              // m_requestQueue; null: post nothing
    virtual platform::Hwnd LoginWindow() = 0;       // m_formLogin's window
    virtual platform::Hwnd BackdropWindow() = 0;    // m_formBack's window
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
