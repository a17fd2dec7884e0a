#include "win32_ui_test_platform.h"

#include <ole2.h>
#include <windows.h>

namespace win32test {

Win32UiTestPlatform::OleSession::OleSession() {
    OleInitialize(nullptr);
}

Win32UiTestPlatform::OleSession::~OleSession() {
    OleUninitialize();
}

Win32UiTestPlatform::Win32UiTestPlatform() {
    platform::Install(this);
}

Win32UiTestPlatform::~Win32UiTestPlatform() {
    platform::Install(nullptr);
}

bool Win32UiTestPlatform::PumpOne(platform::Message& msg) {
    // A timer message every 50 ms keeps the loop turning while nothing else arrives, so a
    // test waiting on an event that never comes reaches its limit and fails.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
    const int got = windows.WaitMessage(msg);
    KillTimer(nullptr, timer);
    if (got == 0)
        return false;
    if (got > 0) {
        windows.TranslateKeys(msg);
        windows.DispatchToWindow(msg);
    }
    return true;
}

}  // namespace win32test
