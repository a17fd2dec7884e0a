// The three reports end to end in the core: the record loaded from real settings files, the
// request through the real queue and workers to the scripted transport, the response in the
// temporary folder, and the completion's exit message.
#include "telemetry/usage_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/path_separator.h"
#include "common/settings.h"
#include "forms/app_messages.h"
#include "net/request_queue.h"
#include "net/upgrade_progress.h"
#include "support/headless_platform.h"
#include "support/test_update_host.h"
#include "support/wait_for.h"
#include "telemetry/machine_identity.h"

namespace {

using headless::TestHost;
namespace fs = std::filesystem;
using headless::ScriptedReply;
using telemetry::ClientInfo;
using telemetry::ReportSource;

// md5("00000001-00000002-00000003-00000004" "SER1" "010203040506"): the machine below.
constexpr const wchar_t* kMachineId = L"8c52479658737ebcc9b0168f2c3ebe81";
constexpr const wchar_t* kGuid = L"1234ABCE00EF4A0B8C0DE1F203142501";  // the headless GUID
constexpr const wchar_t* kInstallTime = L"2025-12-17%2019:33:20";      // the headless clock

// Leaves each message to the platform's default handling; the tests look at what the headless
// window recorded, so no reaction is needed here.
platform::LResult PlainWindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                  platform::WParam wParam, platform::LParam lParam) {
    return platform::Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

class UsageStatsTest : public ::testing::Test {
  protected:
    UsageStatsTest() {
        // The seed and this counter name the folder, so fixtures created one after another in a
        // process do not share files.
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("quentessal-stats-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "appdata");
        fs::create_directories(root_ / "temp");
        // The cached signature outlives a fixture; without the reset, a value from an earlier test
        // could stand in for the {1, 2, 3, 4} set below.
        telemetry::ResetCpuSignatureCache();
        os.system.appDataFolder = (root_ / "appdata").wstring();
        os.system.tempFolder = (root_ / "temp").wstring() + std::wstring(1, common::kPathSeparator);
        os.windows.RegisterAppClass({L"QuenTessal", &PlainWindowProc, 0, 0, 0});
        host.login = os.windows.NewWindow(0, L"QuenTessal", L"", 0, 0, 0, 10, 10, nullptr);
        host.queue = &queue;

        os.system.cpuSignature = {1, 2, 3, 4};
        platform::DiskIdentity disk;
        // The serial number's characters sit two to a word, high byte first: 0x53 is 'S' and 0x45
        // is 'E'. Changing the signature, the serial number or the adapter address changes the
        // hash expected in kMachineId.
        disk.identify[10] = 0x5345;  // "SE"
        disk.identify[11] = 0x5231;  // "R1"
        os.system.disks.push_back({platform::DiskQuery::Smart, 0, 0, disk});
        platform::NetAdapter adapter;
        adapter.address = {1, 2, 3, 4, 5, 6};
        adapter.type = 6;
        adapter.pnpInstanceId = L"PCI\\VEN_8086";
        os.system.adapters = {adapter};
    }
    ~UsageStatsTest() override {
        // Workers store responses below root_, so they have to end before the folder is removed.
        queue.StopWorkers();
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        fs::remove_all(root_, ignored);
    }

    // Builds the expected path from the fixed identity. The part from e6 to e8 comes in whole
    // because the uninstall report puts e7 in its middle, and installTime must already have its
    // blank written as %20.
    static std::wstring Query(const std::wstring& e6ToE8, const std::wstring& at,
                              const std::wstring& installTime = kInstallTime) {
        return std::wstring(L"/ps.gif?id=2&gid=1091&e1=wd&e2=Zazodovir&e3=vlmr&e4=") + kGuid +
               L"&e5=" + kMachineId + e6ToE8 + L"&e9=" + installTime + L"&at=" + at;
    }

    // The requests, once count of them have been made.
    std::vector<headless::ScriptedRequest> Requests(std::size_t count) {
        testsupport::WaitFor([&] { return os.http.Requests().size() >= count; });
        return os.http.Requests();
    }
    // Waits for the completion's exit message (it comes after the response is stored).
    bool WaitForExitMessage() {
        return testsupport::WaitFor([&] { return os.windows.QueuedCount() > 0; });
    }

    int ExitMessages() {
        // Pumping delivers the queued messages to the login window, whose list of received
        // messages is then counted.
        os.windows.PumpPending();
        const auto& received = os.windows.Find(host.login)->received;
        return static_cast<int>(std::count(received.begin(), received.end(), UM_EXIT_APP));
    }

    // Members are destroyed in reverse order, so the host and the queue go before the platform.
    headless::HeadlessPlatform os;
    RequestQueue queue;
    TestHost host;
    const ReportSource source{L"Zazodovir", L"vlmr"};
    fs::path root_;
};

TEST_F(UsageStatsTest, InstallReportGoesOutAndEndsTheProcess) {
    const std::wstring path = Query(L"&e6=2&e8=3000", L"2");
    os.http.Reply(path, ScriptedReply::Ok("GIF89a-install"));
    ClientInfo record;
    telemetry::SendInstallReport(record, host, source);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, path);
    EXPECT_EQ(requests[0].verb, L"GET");
    ASSERT_TRUE(WaitForExitMessage());
    // The answer was taken whole into the temporary folder, and left it with the report.
    EXPECT_EQ(os.http.Requests()[0].bytesRead, 14u);
    EXPECT_FALSE(fs::exists(root_ / "temp" / "InstallStat.tmp"));
    EXPECT_EQ(ExitMessages(), 1);
    // The first run stored what every later report carries.
    EXPECT_EQ(common::ReadIniString(L"Install", L"GUID", L""), kGuid);
    EXPECT_EQ(common::ReadIniString(L"Install", L"InstallTime", L""), L"2025-12-17 19:33:20");
}

TEST_F(UsageStatsTest, InstallTypeOneAndACafeChangeAtAndE6) {
    // The setting and the registry key are in place before the report is sent, because sending
    // fills the still empty record from them.
    common::WriteIniString(L"Install", L"InstallType", L"1");
    os.system.registryKeys.insert({platform::RegistryRoot::LocalMachine, L"SOFTWARE\\iCafe8"});
    ClientInfo record;
    telemetry::SendInstallReport(record, host, source);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, Query(L"&e6=1&e8=3000", L"3"));
}

TEST_F(UsageStatsTest, ActiveReportOncePerProcessWithoutEndingIt) {
    const std::wstring path = Query(L"&e6=2&e8=3000", L"5");
    os.http.Reply(path, ScriptedReply::Ok("GIF89a-active"));
    ClientInfo record;
    telemetry::SendActiveReport(record, host, source);
    telemetry::SendActiveReport(record, host, source);  // the second completed load
    EXPECT_TRUE(record.activeSent);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, path);
    ASSERT_TRUE(os.http.WaitForEnded(1, std::chrono::milliseconds(5000)));
    queue.StopWorkers();  // the job has ended: nothing more can arrive
    EXPECT_EQ(os.http.Requests()[0].bytesRead, 13u);
    EXPECT_FALSE(fs::exists(root_ / "temp" / "ActiveStat.tmp"));
    EXPECT_EQ(ExitMessages(), 0);
    EXPECT_EQ(os.http.Requests().size(), 1u);
}

TEST_F(UsageStatsTest, AnAutoStartedClientSendsAt4) {
    // The switch alone turns the at=5 of an ordinary start into at=4; the rest of the query stays
    // the same.
    os.system.commandLine = L"quentessal /autorun";
    ClientInfo record;
    telemetry::SendActiveReport(record, host, source);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, Query(L"&e6=2&e8=3000", L"4"));
}

TEST_F(UsageStatsTest, UninstallOnTheDayOfInstallationSendsE7Equal1) {
    const std::wstring path = Query(L"&e6=2&e7=1&e8=3000", L"6");
    os.http.Reply(path, ScriptedReply::Ok("GIF89a-uninstall"));
    ClientInfo record;
    telemetry::SendUninstallReport(record, host, source);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, path);
    ASSERT_TRUE(WaitForExitMessage());
    EXPECT_EQ(os.http.Requests()[0].bytesRead, 16u);
    EXPECT_FALSE(fs::exists(root_ / "temp" / "UninstallStat.tmp"));
    EXPECT_EQ(ExitMessages(), 1);
}

TEST_F(UsageStatsTest, UninstallOnALaterDaySendsE7Equal2AndTheStoredIdentity) {
    common::WriteIniString(L"Install", L"GUID", L"0123456789ABCDEF0123456789ABCDEF");
    // One day before the headless clock's 2025-12-17, hence e7=2.
    common::WriteIniString(L"Install", L"InstallTime", L"2025-12-16 08:00:00");
    ClientInfo record;
    telemetry::SendUninstallReport(record, host, source);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    std::wstring expected = Query(L"&e6=2&e7=2&e8=3000", L"6", L"2025-12-16%2008:00:00");
    // Query inserts kGuid, so its 32 characters are swapped for the stored ones; e5 stays, as the
    // machine is the same.
    expected.replace(expected.find(kGuid), 32, L"0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(requests[0].path, expected);
}

TEST_F(UsageStatsTest, AFailedReportStillEndsTheInstallPath) {
    // No reply is scripted: the statistics host answers 404.
    ClientInfo record;
    telemetry::SendInstallReport(record, host, source);
    ASSERT_EQ(Requests(1).size(), 1u);
    // The completion posts the exit message for a failed request too; otherwise an unreachable
    // statistics host would keep the process running.
    ASSERT_TRUE(WaitForExitMessage());
    EXPECT_EQ(ExitMessages(), 1);
    EXPECT_FALSE(fs::exists(root_ / "temp" / "InstallStat.tmp"));
}

TEST_F(UsageStatsTest, WithoutAQueueTheReportIsDropped) {
    host.queue = nullptr;
    ClientInfo record;
    telemetry::SendInstallReport(record, host, source);
    // Loading does not depend on the queue: the record is filled although no request follows.
    EXPECT_TRUE(record.loaded);
    EXPECT_TRUE(os.http.Requests().empty());
}

}  // namespace
