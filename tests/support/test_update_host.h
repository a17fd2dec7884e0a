// The part of the global module that the request posters, the update check and the
// reports use: URLs and a queue set by the test, and the module's window calls made on
// two windows of the test's own (the login window and its backdrop), so a test sees the
// message box, the hidden windows and UM_EXIT_APP as the client's windows would get them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "app/app_messages.h"
#include "net/update_host.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace headless {

class TestHost final : public UpdateHost {
  public:
    std::wstring& NewestVersion() override { return newestVersion; }
    std::wstring VersionCheckUrl() override { return checkUrl; }
    std::wstring VersionDownloadUrl() override { return downloadUrl; }
    RequestQueue* Queue() override { return queue; }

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
    platform::Hwnd login = nullptr;
    platform::Hwnd backdrop = nullptr;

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
