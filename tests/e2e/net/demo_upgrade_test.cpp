// The update flow end to end on Linux: the demo platform as its own process, the libcurl
// transport, the real signature check with the build's key and the real start of the
// installer; windows, message boxes and settings are the headless platform's. Each test
// runs in its own process (the update check is posted once per process).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/data_folder.h"
#include "forms/app_messages.h"
#include "net/request_posters.h"
#include "net/request_queue.h"
#include "platform/gtk/curl_http_transport.h"
#include "platform/gtk/linux_machine_facts.h"
#include "platform/gtk/linux_system_facts.h"
#include "platform/win_constants.h"
#include "support/headless_platform.h"
#include "support/test_update_host.h"
#include "support/wait_for.h"

// POSIX leaves this declaration to the program. Start passes it to posix_spawn, so the demo
// platform inherits the variables the fixture sets.
extern char** environ;

namespace {

using headless::TestHost;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A file that cannot be opened yields an empty string, so callers see a failed comparison or no
// lines instead of an exception.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The headless platform with the Linux transport and the Linux OS facts.
class LinuxNetPlatform final : public platform::Platform {
  public:
    LinuxNetPlatform() { platform::Install(this); }
    platform::WindowSystem& Windows() override { return headless.windows; }
    platform::TextRenderer& Text() override { return headless.Text(); }
    platform::ShellUi& Ui() override { return headless.ui; }
    platform::WebEngine& Web() override { return headless.Web(); }
    platform::HttpTransport& Http() override { return http; }
    platform::ProcessFacts& Process() override { return process; }
    platform::Clock& Time() override { return clock; }
    platform::GuidSource& Guids() override { return guids; }
    platform::ShellActions& Shell() override { return shell; }
    platform::InstallerTrust& Installers() override { return installers; }
    platform::AutoStart& Startup() override { return startup; }
    platform::MachineFacts& Machine() override { return machine; }
    platform::UrlCache& Cache() override { return urlCache; }
    platform::FileSystem& Files() override { return headless.files; }
    platform::ProfileStore& Profiles() override { return headless.Profiles(); }
    platform::Resources& Res() override { return headless.resources; }

    headless::HeadlessPlatform headless;  // uninstalls the platform when destroyed
    gtkbackend::CurlHttpTransport http;
    gtkbackend::LinuxProcessFacts process;
    gtkbackend::LinuxClock clock;
    gtkbackend::LinuxGuidSource guids;
    gtkbackend::LinuxShellActions shell;
    gtkbackend::LinuxInstallerTrust installers;
    gtkbackend::LinuxAutoStart startup;
    gtkbackend::LinuxMachineFacts machine;
    gtkbackend::LinuxUrlCache urlCache;
};

platform::LResult PlainWindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                  platform::WParam wParam, platform::LParam lParam) {
    return platform::Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

class DemoUpgradeTest : public ::testing::Test {
  protected:
    DemoUpgradeTest() {
        scratch = fs::temp_directory_path() / ("quentessal-e2e-net-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "data");
        fs::create_directories(scratch / "tmp");
        fs::create_directories(scratch / "cache");
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        // The upgrade folder is among the user's caches.
        setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
        setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
        setenv("QUENTESSAL_DEMO_INSTALLER_LOG", (scratch / "installer.log").c_str(), 1);
    }

    ~DemoUpgradeTest() override {
        queue.StopWorkers();
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    // Starts the demo platform on free ports and the client's two windows.
    void Start(const std::string& version, const std::string& installer = {}) {
        std::vector<std::string> args = {QUENTESSAL_DEMO_PLATFORM,
                                         "--web-port",
                                         "0",
                                         "--account-port",
                                         "0",
                                         "--qq-port",
                                         "0",
                                         "--download-port",
                                         "0",
                                         "--stats-port",
                                         "0",
                                         "--version",
                                         version,
                                         "--log",
                                         (scratch / "requests.jsonl").string(),
                                         "--ready-file",
                                         (scratch / "ready").string()};
        if (!installer.empty()) {
            args.push_back("--installer");
            args.push_back(installer);
        }
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&server, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        ASSERT_TRUE(testsupport::WaitFor([&] { return fs::exists(scratch / "ready"); },
                                         milliseconds(5000)));
        std::istringstream ready(ReadFile(scratch / "ready"));
        for (std::string line; std::getline(ready, line);)
            ports[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        downloadHost = L"http://localhost:" + Wide(ports["download"]);
        host.checkUrl = downloadHost + L"/marwen/vlmr/official/app.ini";
        host.downloadUrl = downloadHost + L"/marwen/vlmr/official/dedezezera.exe";
        host.queue = &queue;

        auto& windows = os.headless.windows;
        windows.RegisterAppClass({L"QuenTessal", &PlainWindowProc, 0, 0, 0});
        host.backdrop = windows.NewWindow(0, L"QuenTessal", L"", 0, 0, 0, 1200, 800, nullptr);
        host.login = windows.NewWindow(0, L"QuenTessal", L"", 0, 0, 0, 1200, 800, host.backdrop);
        windows.ShowWin(host.backdrop, platform::sw::Show);
        windows.ShowWin(host.login, platform::sw::Show);
    }

    static std::wstring Wide(const std::string& text) {
        return std::wstring(text.begin(), text.end());
    }

    // Reads the whole log anew on each call, so it can be polled with WaitFor. A log that does not
    // exist yet gives no lines.
    std::vector<std::string> RequestLines() {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(scratch / "requests.jsonl"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    int ExitMessages() {
        // Messages still in the queue are delivered first; only then do they appear in the
        // window's received list, where the exit messages are counted.
        os.headless.windows.PumpPending();
        const auto& received = os.headless.windows.Find(host.login)->received;
        return static_cast<int>(std::count(received.begin(), received.end(), UM_EXIT_APP));
    }

    fs::path scratch;
    LinuxNetPlatform os;
    TestHost host;
    RequestQueue queue;  // stopped before the platform goes
    std::wstring downloadHost;
    pid_t server = 0;
    std::map<std::string, std::string> ports;
};

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

TEST_F(DemoUpgradeTest, NewerSignedVersionIsDownloadedVerifiedStartedAndRecorded) {
    Start(QUENTESSAL_DEMO_INSTALLER_VERSION);
    StartUpdateCheck(host);
    ASSERT_TRUE(testsupport::WaitFor([&] { return os.headless.windows.QueuedCount() > 0; },
                                     milliseconds(10000)));
    ASSERT_TRUE(testsupport::WaitFor([&] { return fs::exists(scratch / "installer.log"); },
                                     milliseconds(5000)));
    queue.StopWorkers();

    EXPECT_EQ(ReadFile(scratch / "installer.log"), "ran /S /RIZIDOVUV\n");
    EXPECT_EQ(os.headless.ui.messageBoxes.size(), 1u);
    EXPECT_FALSE(os.headless.windows.IsVisible(host.login));
    EXPECT_EQ(ExitMessages(), 1);
    EXPECT_EQ(
        ReadFile(platform::NativePath(common::GetLastUpgradeIniPath())),
        std::string("[version]\r\nlastUpgradeVer=") + QUENTESSAL_DEMO_INSTALLER_VERSION + "\r\n");

    const auto lines = RequestLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Contains(lines[0], "\"path\":\"/marwen/vlmr/official/app.ini\""));
    EXPECT_TRUE(Contains(lines[1], "\"path\":\"/marwen/vlmr/official/dedezezera.exe\""));
    for (const std::string& line : lines) {
        EXPECT_TRUE(Contains(line, "\"host\":\"download\""));
        EXPECT_TRUE(Contains(line, "\"method\":\"GET\""));
        EXPECT_TRUE(Contains(line, "\"User-Agent\":\"HTTPDownloader\""));
        EXPECT_TRUE(Contains(line, "\"status\":200"));
    }
}

TEST_F(DemoUpgradeTest, InstallerSignedForAnOlderVersionIsNeverStarted) {
    // The served version is newer than the one the demo installer was signed for.
    Start("3.0.0.9");
    StartUpdateCheck(host);
    ASSERT_TRUE(host.WaitForLastAct(milliseconds(10000)));
    queue.StopWorkers();  // the completion has returned

    EXPECT_TRUE(
        testsupport::WaitFor([&] { return RequestLines().size() == 2; }, milliseconds(5000)));
    EXPECT_EQ(os.headless.ui.messageBoxes.size(), 1u);
    EXPECT_FALSE(fs::exists(platform::NativePath(common::GetUpgradeExePath())))
        << "a refused installer does not stay";
    EXPECT_FALSE(fs::exists(scratch / "installer.log"));
    EXPECT_FALSE(fs::exists(platform::NativePath(common::GetLastUpgradeIniPath())));
    EXPECT_EQ(ExitMessages(), 0);
    // The player gets the login screen back.
    EXPECT_TRUE(os.headless.windows.IsVisible(host.login));
    EXPECT_TRUE(os.headless.windows.IsVisible(host.backdrop));
}

TEST_F(DemoUpgradeTest, TamperedInstallerIsNeverStarted) {
    std::string bytes = ReadFile(QUENTESSAL_DEMO_INSTALLER_FILE);
    bytes.replace(bytes.find("exit 0"), 6, "true  ");
    const fs::path tampered = scratch / "tampered.exe";
    std::ofstream(tampered, std::ios::binary) << bytes;
    Start(QUENTESSAL_DEMO_INSTALLER_VERSION, tampered.string());
    StartUpdateCheck(host);
    ASSERT_TRUE(host.WaitForLastAct(milliseconds(10000)));
    queue.StopWorkers();  // the completion has returned
    EXPECT_TRUE(
        testsupport::WaitFor([&] { return RequestLines().size() == 2; }, milliseconds(5000)));
    EXPECT_FALSE(fs::exists(platform::NativePath(common::GetUpgradeExePath())));
    EXPECT_FALSE(fs::exists(scratch / "installer.log"));
    EXPECT_FALSE(fs::exists(platform::NativePath(common::GetLastUpgradeIniPath())));
    EXPECT_EQ(ExitMessages(), 0);
}

TEST_F(DemoUpgradeTest, ReportReachesTheStatisticsHostWithItsQuery) {
    Start("3.0.0.0");
    const std::wstring url = L"http://localhost:" + Wide(ports["stats"]) +
                             L"/ps.gif?id=2&gid=1091&e1=wd&e9=2026-12-18 15:12:31&at=2";
    PostReportRequest(host, url, JOB_INSTALL_REPORT, L"InstallStat.tmp");
    ASSERT_TRUE(testsupport::WaitFor([&] { return os.headless.windows.QueuedCount() > 0; },
                                     milliseconds(10000)));
    queue.StopWorkers();
    EXPECT_EQ(ExitMessages(), 1);
    // The answer was taken into the temporary folder and left it with the report.
    EXPECT_FALSE(std::filesystem::exists(scratch / "tmp" / "InstallStat.tmp"));
    const auto lines = RequestLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Contains(lines[0], "\"host\":\"stats\""));
    EXPECT_TRUE(Contains(lines[0], "\"path\":\"/ps.gif\""));
    EXPECT_TRUE(
        Contains(lines[0], "\"query\":\"id=2&gid=1091&e1=wd&e9=2026-12-18%2015:12:31&at=2\""));
}

}  // namespace
