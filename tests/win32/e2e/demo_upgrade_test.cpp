// The update flow end to end on Windows under wine: the demo platform as its own (native)
// process on free loopback ports, WinINet, the private-profile functions, WinVerifyTrust
// with the build's publisher and the real start of the installer; windows and message
// boxes are the headless platform's. Run by demo_upgrade_test.sh, one case per process (the
// update check is posted once per process), which starts the demo platform and names its
// download host in QUENTESSAL_DEMO_DOWNLOAD_HOST and its request log in
// QUENTESSAL_DEMO_REQUEST_LOG.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "common/data_folder.h"
#include "common/process_caches.h"
#include "forms/app_messages.h"
#include "net/request_posters.h"
#include "net/request_queue.h"
#include "platform/win_constants.h"
#include "support/test_update_host.h"
#include "support/wait_for.h"
#include "unit/net/net_test_support.h"
#include "win32/win32_test_platform.h"

namespace {

using headless::TestHost;
using std::chrono::milliseconds;

// The client's steps under wine take their time: every wait allows this much.
constexpr milliseconds kWait(30000);

std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

platform::LResult PlainWindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                  platform::WParam wParam, platform::LParam lParam) {
    return platform::Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

class DemoUpgradeTest : public ::testing::Test {
  protected:
    DemoUpgradeTest() {
        common::ForgetProcessCaches();
        downloadHost = Environment(L"QUENTESSAL_DEMO_DOWNLOAD_HOST");
        host.checkUrl = downloadHost + L"/marwen/vlmr/official/app.ini";
        host.downloadUrl = downloadHost + L"/marwen/vlmr/official/dedezezera.exe";
        host.queue = &queue;
        installerLog = folder.File(L"installer.log");
        SetEnvironmentVariableW(L"QUENTESSAL_DEMO_INSTALLER_LOG", installerLog.c_str());
        auto& windows = os.windows;
        windows.RegisterAppClass({L"QuenTessal", &PlainWindowProc, 0, 0, 0});
        host.backdrop = windows.NewWindow(0, L"QuenTessal", L"", 0, 0, 0, 1200, 800, nullptr);
        host.login = windows.NewWindow(0, L"QuenTessal", L"", 0, 0, 0, 1200, 800, host.backdrop);
        windows.ShowWin(host.backdrop, platform::sw::Show);
        windows.ShowWin(host.login, platform::sw::Show);
    }
    ~DemoUpgradeTest() override { queue.StopWorkers(); }

    void SetUp() override {
        ASSERT_FALSE(downloadHost.empty()) << "run me through demo_upgrade_test.sh";
        ASSERT_EQ(Requests(), 0u);
        // Each case starts from an installation that never upgraded.
        ASSERT_FALSE(nettest::Exists(common::GetLastUpgradeIniPath()));
    }

    int ExitMessages() {
        os.windows.PumpPending();
        const auto& received = os.windows.Find(host.login)->received;
        return static_cast<int>(std::count(received.begin(), received.end(), UM_EXIT_APP));
    }

    // The demo platform's log of the requests it answered, one JSON line each.
    std::size_t Requests() {
        const std::string log = nettest::ReadAll(Environment(L"QUENTESSAL_DEMO_REQUEST_LOG"));
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
    }

    // The windows were hidden before the installer was asked for, and have come back.
    bool WindowsCameBack() {
        return Requests() >= 2 && os.windows.IsVisible(host.login) &&
               os.windows.IsVisible(host.backdrop);
    }

    wintest::Win32TestPlatform os;
    nettest::TempFolder folder;
    std::wstring installerLog;
    TestHost host;
    RequestQueue queue;  // stopped before the platform goes
    std::wstring downloadHost;
};

// Served: the demo installer's version, signed by the build's publisher.
TEST_F(DemoUpgradeTest, TheConfiguredPublishersInstallerIsStartedAndRecorded) {
    StartUpdateCheck(host);
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return os.windows.QueuedCount() > 0; }, kWait));  // UM_EXIT_APP
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return nettest::ReadAll(installerLog).find('\n') != std::string::npos; }, kWait));
    queue.StopWorkers();

    EXPECT_EQ(nettest::ReadAll(installerLog), "ran /S /RIZIDOVUV\r\n");
    ASSERT_EQ(os.ui.messageBoxes.size(), 1u);
    EXPECT_FALSE(os.windows.IsVisible(host.login));
    EXPECT_FALSE(os.windows.IsVisible(host.backdrop));
    EXPECT_EQ(ExitMessages(), 1);
    EXPECT_EQ(
        nettest::ReadAll(common::GetLastUpgradeIniPath()),
        "[version]\r\nlastUpgradeVer=" + std::string(QUENTESSAL_DEMO_INSTALLER_VERSION) + "\r\n");
    EXPECT_TRUE(nettest::Exists(common::GetUpgradeExePath()));
    EXPECT_EQ(Requests(), 2u);  // the update INI and the installer
}

// Served: the same installer signed by another publisher.
TEST_F(DemoUpgradeTest, AnotherPublishersInstallerIsNeverStarted) {
    StartUpdateCheck(host);
    ASSERT_TRUE(testsupport::WaitFor([&] { return os.ui.messageBoxes.size() == 1; }, kWait));
    // Hidden for the download, shown again when the signature is refused.
    ASSERT_TRUE(testsupport::WaitFor([&] { return WindowsCameBack(); }, kWait));
    queue.StopWorkers();
    EXPECT_FALSE(nettest::Exists(installerLog));
    EXPECT_FALSE(nettest::Exists(common::GetLastUpgradeIniPath()));
    EXPECT_EQ(ExitMessages(), 0);
}

// Served: a version above the one the demo installer's version resource names.
TEST_F(DemoUpgradeTest, AnInstallerOfAnotherVersionIsNeverStarted) {
    StartUpdateCheck(host);
    ASSERT_TRUE(testsupport::WaitFor([&] { return os.ui.messageBoxes.size() == 1; }, kWait));
    ASSERT_TRUE(testsupport::WaitFor([&] { return WindowsCameBack(); }, kWait));
    queue.StopWorkers();
    EXPECT_EQ(host.newestVersion, L"3.0.0.9");
    EXPECT_FALSE(nettest::Exists(installerLog));
    EXPECT_FALSE(nettest::Exists(common::GetLastUpgradeIniPath()));
    EXPECT_EQ(ExitMessages(), 0);
}

}  // namespace
