// One normal run of the client per user session, on Windows. Needs nothing else of the
// Windows backend: wWinMain makes one and hands it to AppMain.
//
// Checklist:
//   the claim: the named mutex "Local\QuenTessal.OneRun" in the session's namespace. The
//   holder keeps its handle until the process ends; the system drops the object with the
//   last handle, so a killed client never blocks a start. A start that finds it closes its
//   own handle at once, so that it keeps nothing alive.
//   the knock: the later start posts the message to every top-level window of the class
//   (FindWindowExW), after AllowSetForegroundWindow for each window's process so that the
//   running client may take the foreground. Every window of the class accepts it; a report
//   process's hidden window shows nothing. No window yet (the holder is starting): it
//   tries again until the wait is over; no mutex any more: the holder is gone.
//   ForwardKnocksTo: nothing to set up, the posted message reaches the class procedure.
//   not done: a holder running at a higher integrity level than the later start (UIPI)
//   does not receive the post unless its windows let the message through
//   (ChangeWindowMessageFilterEx); the later start then ends with "no answer".
#pragma once

#include <chrono>

#include "platform/single_instance.h"

namespace win32backend {

class Win32SingleInstance final : public platform::SingleInstance {
  public:
    // knockWait bounds how long a knock waits for a window of the running client.
    explicit Win32SingleInstance(std::chrono::milliseconds knockWait = std::chrono::seconds(10));
    ~Win32SingleInstance() override;
    Win32SingleInstance(const Win32SingleInstance&) = delete;
    Win32SingleInstance& operator=(const Win32SingleInstance&) = delete;

    bool Claim(const std::wstring& dataFolder) override;
    void ForwardKnocksTo(platform::Hwnd window, std::uint32_t message) override;
    platform::KnockAnswer KnockOnRunning(const std::wstring& windowClass,
                                         std::uint32_t message) override;

    static constexpr const wchar_t* kMutexName = L"Local\\QuenTessal.OneRun";

  private:
    std::chrono::milliseconds knockWait_;
    void* mutex_ = nullptr;  // HANDLE
};

}  // namespace win32backend
