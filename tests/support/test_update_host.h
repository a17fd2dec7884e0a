// The part of the global module that the request posters, the update check and the
// reports use: URLs and a queue set by the test, and the module's window calls made on
// two windows of the test's own (the login window and its backdrop), so a test sees the
// message box, the hidden windows and UM_EXIT_APP as the client's windows would get them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "forms/app_messages.h"
#include "net/update_host.h"
#include "net/upgrade_progress.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace headless {

// What the host keeps of the installer download: its progress, and each reading that a
// post told the UI. A copied host starts afresh.
struct UpgradeSide {
    UpgradeSide() = default;
    UpgradeSide(const UpgradeSide&) {}
    UpgradeSide& operator=(const UpgradeSide&) = delete;

    std::vector<UpgradeReading> Told() {
        std::lock_guard<std::mutex> lock(lock_);
        return told_;
    }
    void Tell() {
        std::lock_guard<std::mutex> lock(lock_);
        told_.push_back(progress.Latest());
    }

    UpgradeProgress progress;
    std::atomic<int> endedPosts{0};

  private:
    std::mutex lock_;
    std::vector<UpgradeReading> told_;
};

class TestHost final : public UpdateHost {
  public:
    TestHost() = default;
    // A copy has the same settings and windows, and no last act yet.
    TestHost(const TestHost& other)
        : UpdateHost(other),
          newestVersion(other.newestVersion),
          checkUrl(other.checkUrl),
          downloadUrl(other.downloadUrl),
          queue(other.queue),
          packageManaged(other.packageManaged),
          login(other.login),
          backdrop(other.backdrop),
          upgrade(other.upgrade) {}
    TestHost& operator=(const TestHost&) = delete;

    std::wstring& NewestVersion() override { return newestVersion; }
    std::wstring VersionCheckUrl() override { return checkUrl; }
    std::wstring VersionDownloadUrl() override { return downloadUrl; }
    RequestQueue* Queue() override { return queue; }
    bool PackageManaged() override { return packageManaged; }
    UpgradeProgress& Upgrade() override { return upgrade.progress; }
    void PostUpgradeProgress() override { upgrade.Tell(); }
    void PostUpgradeEnded() override { ++upgrade.endedPosts; }

    void TellPlayer(const std::wstring& text, const std::wstring& caption) override {
        platform::Current().Ui().ShowMessageBox(login, text, caption, platform::mb::Ok);
    }
    void HideLoginScreen() override {
        platform::Current().Windows().ShowWin(login, platform::sw::Hide);
        platform::Current().Windows().ShowWin(backdrop, platform::sw::Hide);
    }
    void ShowLoginScreen() override {
        platform::Current().Windows().ShowWin(backdrop, platform::sw::Show);
        platform::Current().Windows().ShowWin(login, platform::sw::Show);
        NoteLastAct();
    }
    void EndClient() override {
        platform::Current().Windows().PostToWindow(login, UM_EXIT_APP, 0, 0);
        NoteLastAct();
    }

    // The update flow's installer completion ends with one of the two acts above: the
    // login screen back after a refusal, or the client's end. Waits for it, so a test can
    // look for what did not happen only once the flow is over.
    bool WaitForLastAct(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(m_actsLock);
        return m_actsDone.wait_for(lock, timeout, [&] { return m_lastActs > 0; });
    }

    std::wstring newestVersion;
    std::wstring checkUrl;
    std::wstring downloadUrl;
    RequestQueue* queue = nullptr;  // null: post nothing
    bool packageManaged = false;    // the default build's update flow unless a test says so
    platform::Hwnd login = nullptr;
    platform::Hwnd backdrop = nullptr;
    UpgradeSide upgrade;

  private:
    void NoteLastAct() {
        std::lock_guard<std::mutex> lock(m_actsLock);
        ++m_lastActs;
        m_actsDone.notify_all();
    }

    std::mutex m_actsLock;
    std::condition_variable m_actsDone;
    int m_lastActs = 0;
};

}  // namespace headless
