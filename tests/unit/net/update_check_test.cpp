/*
 * Follows a client update from the served INI to the started installer, along with the small
 * report requests that share the same completion handler. Many tests skip the network: they put a
 * finished job's file in place, call OnRequestFinished on the test thread and look at once at
 * message boxes, windows, files and started programs. The others post through a real queue with
 * scripted replies and wait for a sign of the end, such as a queued window message. Versions are
 * checked twice, when the INI arrives and again before the installer starts, and both checks are
 * tested separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "build_config.h"
#include "common/client_version.h"
#include "common/data_folder.h"
#include "common/diagnostics_log.h"
#include "common/path_separator.h"
#include "common/settings.h"
#include "forms/app_messages.h"
#include "net/http_job.h"
#include "net/request_posters.h"
#include "net/request_queue.h"
#include "net/update_check.h"
#include "platform/text_encoding.h"
#include "platform/win_constants.h"
#include "support/headless_platform.h"
#include "support/test_update_host.h"
#include "support/wait_for.h"
#include "unit/net/net_test_support.h"

namespace {

using headless::HttpStep;
using headless::ScriptedReply;
using headless::TestHost;
using std::chrono::milliseconds;

// The fixture builds the host's URLs from these same paths, so the scripted replies match what the
// code under test requests.
constexpr const wchar_t* kIniPath = L"/marwen/vlmr/official/app.ini";
constexpr const wchar_t* kExePath = L"/marwen/vlmr/official/dedezezera.exe";

// The windows need a procedure but no behaviour of their own. What reaches them is read from the
// platform's record of received messages.
platform::LResult PlainWindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                  platform::WParam wParam, platform::LParam lParam) {
    return platform::Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

// Sets up a client with its backdrop and login windows visible and all its folders inside one
// temporary folder. The tests do not start the queue's workers; the functions that post a download
// or a report are expected to get it running.
class UpdateTest : public ::testing::Test {
  protected:
    UpdateTest() {
        os.system.appDataFolder = folder.File(L"appdata");
        // The temporary folder is given with a trailing separator and the application data folder
        // without one, so code that appends a file name to the first needs no separator of its
        // own.
        os.system.tempFolder = folder.File(L"temp") + std::wstring(1, common::kPathSeparator);
        std::filesystem::create_directories(folder.Path() / "appdata");
        std::filesystem::create_directories(folder.Path() / "temp");
        // The class has to be registered before the two windows of that class are created.
        os.windows.RegisterAppClass({L"QuenTessal", &PlainWindowProc, 0, 0, 0});
        host.backdrop = os.windows.NewWindow(0, L"QuenTessal", L"", 0, 0, 0, 1200, 800, nullptr);
        host.login = os.windows.NewWindow(0, L"QuenTessal", L"", 0, 0, 0, 1200, 800, host.backdrop);
        os.windows.ShowWin(host.backdrop, platform::sw::Show);
        os.windows.ShowWin(host.login, platform::sw::Show);
        host.checkUrl = std::wstring(L"http://localhost:48104") + kIniPath;
        host.downloadUrl = std::wstring(L"http://localhost:48104") + kExePath;
        host.queue = &queue;
    }

    // Needed before the members go: the host is declared after the queue and so is destroyed
    // before it, while a running worker could still call back into the host.
    ~UpdateTest() override { queue.StopWorkers(); }

    // The update INI as the version check stored it.
    HttpJob FinishedIni(const std::string& ini) {
        // Only the target and the job type are filled in. They say which file to read and which
        // kind of completion this is; the other fields keep their defaults.
        HttpJob job;
        job.target = common::GetUpgradeFolder() + L"app.ini";
        nettest::WriteAll(job.target, ini);
        job.jobType = JOB_VERSION_CHECK;
        return job;
    }

    // The content is a placeholder, because the verdict on the signature comes from
    // os.system.signatureValid and not from these bytes.
    HttpJob FinishedInstaller() {
        HttpJob job;
        job.target = common::GetUpgradeExePath();
        nettest::WriteAll(job.target, "installer bytes");
        job.jobType = JOB_UPGRADE_DOWNLOAD;
        return job;
    }

    // Replaces the whole record, in the same layout that the tests expect the client to write
    // after an upgrade.
    void WriteRecord(const std::string& version) {
        nettest::WriteAll(common::GetLastUpgradeIniPath(),
                          "[version]\r\nlastUpgradeVer=" + version + "\r\n");
    }

    // Returns the raw text rather than the parsed value, so that comparisons also cover the
    // section, the key and the line ends.
    std::string Record() { return nettest::ReadAll(common::GetLastUpgradeIniPath()); }

    // Plays the worker's part by calling the handler directly, so its effects are there when this
    // returns and no waiting is needed. The job's address travels in the detail argument; a
    // temporary job is fine, since it lives until the whole call expression ends.
    static void Finish(TestHost& host, const HttpJob& job, int result) {
        OnRequestFinished(&host, job.jobType, JOB_PHASE_FINISHED, result,
                          reinterpret_cast<std::intptr_t>(&job));
    }

    bool Visible(platform::Hwnd hwnd) { return os.windows.IsVisible(hwnd); }

    // UM_EXIT_APP messages that reached the login window.
    int ExitMessages() {
        // Messages count as received only once they are delivered, so the queue is emptied first.
        // The record is not cleared between calls: the result is the total since the fixture was
        // built, which is why tests expect 1 and later 2.
        os.windows.PumpPending();
        const auto& received = os.windows.Find(host.login)->received;
        return static_cast<int>(std::count(received.begin(), received.end(), UM_EXIT_APP));
    }

    // Waits until the login window has been sent a message (the reports' UM_EXIT_APP).
    bool WaitForPostedMessage() {
        // Looks only at whether anything is queued and leaves it there; ExitMessages has to be
        // called afterwards to deliver and count it.
        return testsupport::WaitFor([&] { return os.windows.QueuedCount() > 0; });
    }

    headless::HeadlessPlatform os;
    nettest::TempFolder folder;
    // Deadlines and the rhythm of the progress reports follow this clock, so they move only when a
    // test advances it.
    nettest::ManualNetClock clock;
    RequestQueue queue{clock};
    TestHost host;
};

TEST(UpgradeRange, AdmitsTheClientAsTheItemsSay) {
    struct Case {
        const wchar_t* range;
        bool admitted;
    };
    const Case cases[] = {
        {L"", true},
        {L"3000", true},
        {L"3100,2000-2999", false},
        {L"1000-3000,4000", true},
        {L"3000-", false},  // one piece: skipped
        {L"-3000", true},   // the low end reads as 0
        {L"2.0.0.0-3.0.0.0", false},
        {L"2000-3000", true},
        {L"3000-4000", true},
        {L"3001-4000", false},
        {L"1-2-3000", false},
        {L",3000", true},
        {L"2999,,3000", true},
        {L"abc", false},
        {L" 3000", true},  // leading blanks are skipped by the number reader
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionInUpgradeRange(c.range), c.admitted) << std::wstring(c.range).size();
}

TEST_F(UpdateTest, OffersTheUpgradeOnlyForANewerUntakenVersionMeantForThisClient) {
    struct Case {
        std::string served;
        std::string record;  // empty: no record
        std::string range;
        bool offered;
    };
    const Case cases[] = {
        {"3.0.0.1", "", "", true},
        {"3.0.0.0", "", "", false},
        {"2.9.9.9", "", "", false},
        {"3.1", "", "", false},  // 31: the dots are removed, not separators
        {"3.0.0.1", "3.0.0.1", "", false},
        {"3.0.0.2", "3.0.0.1", "", true},
        {"3.0.0.1", "3.0.0.2", "", false},
        {"3.0.0.1", "garbage", "", true},  // an unreadable record counts as 0
        {"3.0.0.1", "", "3100,2000-2999", false},
        {"3.0.0.1", "", "3000", true},
        {"3.0.0.1", "", "1000-3000,4000", true},
        {"3.0.0.1", "", "3000-", false},
        {"3.0.0.1", "", "-3000", true},
        {"4000", "", "", true},
        // Number by number: 2.9.9.12 (29912 without its dots) is below 3.0.0.0, so a
        // replayed old installer is never offered...
        {"2.9.9.12", "", "", false},
        {"2.10", "", "", false},
        // ...nor a text that is no version, and a recorded old version blocks nothing.
        {"3.0.0.1x", "", "", false},
        {"3.0.0.5", "2.9.9.12", "", true},
        {"3.0.0.10", "3.0.0.9", "", true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        // Each row works on a copy of the untouched host, so the version and the upgrade state of
        // one row do not reach the next.
        TestHost probe = host;
        // A separate queue for each row can be stopped at the end of the row, which ends its held
        // download without touching the fixture's queue.
        RequestQueue probeQueue;
        probe.queue = &probeQueue;
        os.ui.messageBoxes.clear();
        // An offer in an earlier row has hidden both windows, so they are shown again before the
        // next decision.
        os.windows.ShowWin(host.backdrop, platform::sw::Show);
        os.windows.ShowWin(host.login, platform::sw::Show);
        // Removing a file that does not exist is no error here, so the first row and rows without
        // a record need no special case.
        std::filesystem::remove(platform::NativePath(common::GetLastUpgradeIniPath()));
        if (!c.record.empty())
            WriteRecord(c.record);
        // The installer download stays in flight, so the test sees the windows as the
        // offer left them.
        ScriptedReply held = ScriptedReply::Ok("");
        held.holdAt = HttpStep::Send;
        os.http.Reply(kExePath, held);
        // The request log runs on through all rows, so only the difference within a row says
        // anything.
        const std::size_t requestsBefore = os.http.Requests().size();

        const HttpJob ini = FinishedIni("[version]\r\ncurrentversion=" + c.served +
                                        "\r\nupgraderange=" + c.range + "\r\n");
        Finish(probe, ini, HTTP_OK);
        // The served text is kept whether or not an offer follows. Widening it character by
        // character is enough, as the rows hold only ASCII.
        EXPECT_EQ(probe.newestVersion, std::wstring(c.served.begin(), c.served.end()));
        if (c.offered) {
            // Fatal on purpose: the lines below index the first box, which must exist.
            ASSERT_EQ(os.ui.messageBoxes.size(), 1u);
            const headless::MessageBoxCall& box = os.ui.messageBoxes[0];
            EXPECT_EQ(box.owner, host.login);
            EXPECT_EQ(box.text, L"检测到最新版本[" + probe.newestVersion + L"]，确认更新！");
            EXPECT_EQ(box.caption, L"升级提醒");
            EXPECT_EQ(box.style, platform::mb::Ok);
            EXPECT_FALSE(Visible(host.login));
            EXPECT_FALSE(Visible(host.backdrop));
            // The progress window is asked for before the installer's first byte.
            const std::vector<UpgradeReading> told = probe.upgrade.Told();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].version, probe.newestVersion);
            EXPECT_EQ(told[0].percent, 0);
            EXPECT_TRUE(told[0].active);
            // The request is made on a worker thread. Waiting until it is held makes the count
            // below exact.
            ASSERT_TRUE(os.http.WaitForHeld(1, milliseconds(5000)));
            const auto requests = os.http.Requests();
            ASSERT_EQ(requests.size(), requestsBefore + 1);
            EXPECT_EQ(requests.back().path, kExePath);
        } else {
            EXPECT_TRUE(probe.upgrade.Told().empty());
            EXPECT_TRUE(os.ui.messageBoxes.empty());
            EXPECT_TRUE(Visible(host.login));
            EXPECT_TRUE(Visible(host.backdrop));
            EXPECT_EQ(os.http.Requests().size(), requestsBefore);
        }
        // The stop interrupts the held download. An interrupted job makes no finished call, so no
        // installer is verified or started behind the row's back.
        probeQueue.StopWorkers();
    }
}

// Support reads the decision in the diagnostics log: the served version and range, the
// client's version and what was done; and each report's and the INI's result.
TEST_F(UpdateTest, TheDiagnosticsLogTellsEachDecisionAndResult) {
    // The log gets a folder of its own, created up front, so its files do not mix with the upgrade
    // files.
    const std::wstring logFolder = folder.File(L"diag") + std::wstring(1, common::kPathSeparator);
    std::filesystem::create_directories(folder.Path() / "diag");
    // Taken from the client's own constant, so the expected line follows the client's version; the
    // rows themselves still assume 3.0.0.0.
    const std::string client = platform::WideToUtf8(kClientVersionText);
    struct Case {
        std::string served;
        std::string record;
        std::string range;
        std::string decision;
    };
    const Case cases[] = {
        {"", "", "", "no version served, nothing to do"},
        {"3.0.0.0", "", "", "not above the client, nothing to do"},
        {"3.0.0.1", "3.0.0.1", "", "not above the last upgrade, nothing to do"},
        {"3.0.0.1", "", "3100,2000-2999", "the client is outside the range, nothing to do"},
        {"3.0.0.1", "", "3000", "newer: the installer downloads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decision);
        TestHost probe = host;
        RequestQueue probeQueue;
        probe.queue = &probeQueue;
        // The record decides between two of the expected lines, so one left by the previous row
        // would change the decision.
        std::filesystem::remove(platform::NativePath(common::GetLastUpgradeIniPath()));
        if (!c.record.empty())
            WriteRecord(c.record);
        ScriptedReply held = ScriptedReply::Ok("");
        held.holdAt = HttpStep::Send;
        os.http.Reply(kExePath, held);
        ASSERT_TRUE(diagnostics::Open(logFolder));
        Finish(probe,
               FinishedIni("[version]\r\ncurrentversion=" + c.served +
                           "\r\nupgraderange=" + c.range + "\r\n"),
               HTTP_OK);
        // The log is closed before it is read, so the search below sees the complete file.
        diagnostics::Close();
        const std::string log = nettest::ReadAll(diagnostics::LogFilePath(logFolder, 0));
        // The expected text starts with a blank and ends with the line break: it fixes the line
        // from the topic to its end, but not what stands before it.
        EXPECT_NE(log.find(" update update INI: done\n"), std::string::npos) << log;
        EXPECT_NE(log.find(" update served \"" + c.served + "\", range \"" + c.range +
                           "\", client " + client + ": " + c.decision + "\n"),
                  std::string::npos)
            << log;
        probeQueue.StopWorkers();
        // The next row opens the log again under the same name and must find none of this row's
        // lines in it.
        std::filesystem::remove(platform::NativePath(diagnostics::LogFilePath(logFolder, 0)));
    }

    ASSERT_TRUE(diagnostics::Open(logFolder));
    // From here on the results are what matters. The INI exists but is empty, and the failed
    // result is what has to appear in the log.
    Finish(host, FinishedIni(""), HTTP_CONNECT_FAILED);
    // The detail is 0 instead of a job's address, so the handler has to log these results without
    // a job to look at.
    OnRequestFinished(&host, JOB_ACTIVE_REPORT, JOB_PHASE_FINISHED, HTTP_OK, 0);
    OnRequestFinished(&host, JOB_INSTALL_REPORT, JOB_PHASE_FINISHED, HTTP_BAD_RESPONSE, 0);
    OnRequestFinished(&host, JOB_UNINSTALL_REPORT, JOB_PHASE_FINISHED, HTTP_STOPPED, 0);
    diagnostics::Close();
    const std::string log = nettest::ReadAll(diagnostics::LogFilePath(logFolder, 0));
    for (const char* line :
         {" update update INI: failed, result -2\n", " report activity report: done\n",
          " report install report: failed, result -4\n",
          " report uninstall report: failed, result -1\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    }
}

// An install the package manager keeps: the same versions are newer, but the player is
// told once per version to update through the package manager, and nothing is fetched,
// hidden or recorded as an upgrade.
TEST_F(UpdateTest, PackageManagedInstallAnnouncesEachNewerVersionOnceAndInstallsNothing) {
    struct Case {
        std::string served;
        std::string announced;  // "Install"/"PackageUpdateNotified" before; empty: none
        std::string record;     // the last-upgrade record; empty: none
        std::string range;
        bool told;
    };
    const Case cases[] = {
        {"3.0.0.1", "", "", "", true},
        {"3.0.0.1", "3.0.0.1", "", "", false},  // told before
        {"3.0.0.2", "3.0.0.1", "", "", true},
        {"3.0.0.1", "3.0.0.2", "", "", false},
        {"3.0.0.1", "garbage", "", "", true},   // an unreadable value counts as 0
        {"3.0.0.0", "", "", "", false},         // not newer than the client
        {"3.0.0.1", "", "", "3100", false},     // not meant for this client
        {"3.0.0.1", "", "3.0.0.1", "", false},  // taken before as an upgrade
    };
    const std::wstring settings = common::GetSettingsIniPath();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        TestHost probe = host;
        // Set on the row's copy only; this flag is what turns the offer into a mere announcement.
        probe.packageManaged = true;
        RequestQueue probeQueue;
        probe.queue = &probeQueue;
        os.ui.messageBoxes.clear();
        // Both stores are cleared, because either an old announcement or an old upgrade record
        // would silence the row.
        std::filesystem::remove(platform::NativePath(settings));
        std::filesystem::remove(platform::NativePath(common::GetLastUpgradeIniPath()));
        if (!c.announced.empty())
            nettest::WriteAll(settings,
                              "[Install]\r\nPackageUpdateNotified=" + c.announced + "\r\n");
        if (!c.record.empty())
            WriteRecord(c.record);

        Finish(probe,
               FinishedIni("[version]\r\ncurrentversion=" + c.served +
                           "\r\nupgraderange=" + c.range + "\r\n"),
               HTTP_OK);
        const std::wstring served(c.served.begin(), c.served.end());
        EXPECT_EQ(probe.newestVersion, served);
        if (c.told) {
            ASSERT_EQ(os.ui.messageBoxes.size(), 1u);
            const headless::MessageBoxCall& box = os.ui.messageBoxes[0];
            EXPECT_EQ(box.owner, host.login);
            EXPECT_EQ(box.text, L"检测到最新版本[" + served + L"]，请通过系统的软件包管理器更新！");
            EXPECT_EQ(box.caption, L"升级提醒");
            EXPECT_EQ(box.style, platform::mb::Ok);
            // Storing the announced version is what keeps the next check quiet.
            EXPECT_EQ(common::ReadIniString(L"Install", L"PackageUpdateNotified", L""), served);
            // A second check of the same INI tells nothing more.
            Finish(probe, FinishedIni("[version]\r\ncurrentversion=" + c.served + "\r\n"), HTTP_OK);
            // Still the one box from before: the repeated INI names no range and so admits the
            // client, which leaves the stored announcement as the only reason for silence.
            EXPECT_EQ(os.ui.messageBoxes.size(), 1u);
        } else {
            EXPECT_TRUE(os.ui.messageBoxes.empty());
            const std::wstring before(c.announced.begin(), c.announced.end());
            // Without an announcement the stored value stays exactly as the row wrote it,
            // including empty when there was none.
            EXPECT_EQ(common::ReadIniString(L"Install", L"PackageUpdateNotified", L""), before);
        }
        EXPECT_TRUE(Visible(host.login));
        EXPECT_TRUE(Visible(host.backdrop));
        EXPECT_TRUE(probe.upgrade.Told().empty());
        // A job could be waiting in a queue or already taken by a worker. The pending counts cover
        // the first and the empty request log below covers the second.
        EXPECT_EQ(queue.PendingCount() + probeQueue.PendingCount(), 0u);
        EXPECT_TRUE(os.http.Requests().empty());
        // The record exists only if the row wrote it: an announcement must not pass for an
        // upgrade.
        EXPECT_EQ(nettest::Exists(common::GetLastUpgradeIniPath()), !c.record.empty());
        probeQueue.StopWorkers();
    }
}

// Three ways to have no usable version: a value that is no number, the right key in the wrong
// section, and a text that is no INI at all.
TEST_F(UpdateTest, IniWithoutAUsableVersionKeepsItsTextAndOffersNothing) {
    for (const std::string& ini : {std::string("[version]\r\ncurrentversion=abc\r\n"),
                                   std::string("[other]\r\ncurrentversion=3.0.0.1\r\n"),
                                   std::string("not an ini file \x01\x02")}) {
        // A marker that has to disappear, which shows that the text is replaced even when nothing
        // usable was served.
        host.newestVersion = L"before";
        Finish(host, FinishedIni(ini), HTTP_OK);
        EXPECT_NE(host.newestVersion, L"before");
        EXPECT_TRUE(os.ui.messageBoxes.empty());
    }
    // Left by the last text of the loop, in which no version can be found. The check after it
    // shows the other case: a value that is there is kept as served, even when it is no version.
    EXPECT_EQ(host.newestVersion, L"");
    Finish(host, FinishedIni("[version]\r\ncurrentversion=abc\r\n"), HTTP_OK);
    EXPECT_EQ(host.newestVersion, L"abc");
}

TEST_F(UpdateTest, FailedVersionCheckChangesNothing) {
    host.newestVersion = L"before";
    // The file on disk is complete and would lead to an offer. Only the result says that the check
    // failed, so the handler has to go by the result before it reads the file.
    Finish(host, FinishedIni("[version]\r\ncurrentversion=3.0.0.1\r\n"), HTTP_BAD_RESPONSE);
    EXPECT_EQ(host.newestVersion, L"before");
    EXPECT_TRUE(os.ui.messageBoxes.empty());
    EXPECT_TRUE(os.http.Requests().empty());
}

TEST_F(UpdateTest, VerifiedInstallerStartsSilentlyThenTheVersionIsRecordedAndTheClientExits) {
    for (bool elevated : {false, true}) {
        SCOPED_TRACE(elevated);
        os.system.startedPrograms.clear();
        os.system.verifiedSignatures.clear();
        os.system.elevated = elevated;
        os.system.signatureValid = true;
        host.newestVersion = L"3.0.0.1";
        // Both windows are hidden as an accepted offer leaves them, so the check at the end can
        // tell that a successful start does not bring the login window back.
        os.windows.ShowWin(host.login, platform::sw::Hide);
        os.windows.ShowWin(host.backdrop, platform::sw::Hide);
        const HttpJob installer = FinishedInstaller();
        Finish(host, installer, HTTP_OK);

        ASSERT_EQ(os.system.verifiedSignatures.size(), 1u);
        EXPECT_EQ(os.system.verifiedSignatures[0].first, installer.target);
        // The version goes into the verification next to the path, so the file is checked against
        // the version that was announced.
        EXPECT_EQ(os.system.verifiedSignatures[0].second, L"3.0.0.1");
        ASSERT_EQ(os.system.startedPrograms.size(), 1u);
        EXPECT_EQ(os.system.startedPrograms[0].path, installer.target);
        EXPECT_EQ(os.system.startedPrograms[0].parameters, L"/S /RIZIDOVUV");
        // A client without rights asks for them; an elevated one passes its own on.
        EXPECT_EQ(os.system.startedPrograms[0].askElevation, !elevated);
        EXPECT_EQ(Record(), "[version]\r\nlastUpgradeVer=3.0.0.1\r\n");
        // The count adds up over both passes, one exit message for each started installer.
        EXPECT_EQ(ExitMessages(), elevated ? 2 : 1);
        EXPECT_FALSE(Visible(host.login));
    }
}

// The counts show how far each case gets. A failed download reaches neither the verification nor
// the start, a refused signature ends after the verification, and a failed start is still listed
// as one attempt. In all three the client has to be usable again.
TEST_F(UpdateTest,
       InstallerThatFailsToArriveVerifyOrStartStartsNothingRecordsNothingAndShowsTheClient) {
    struct Case {
        int result;
        bool signatureValid;
        bool startSucceeds;
        std::size_t verified;
        std::size_t started;
        bool fileKept;  // a failed download is removed by its worker, not here
    };
    const Case cases[] = {
        {HTTP_READ_FAILED, true, true, 0, 0, true},
        {HTTP_OK, false, true, 1, 0, false},  // a refused installer does not stay
        {HTTP_OK, true, false, 1, 1, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        os.system.verifiedSignatures.clear();
        os.system.startedPrograms.clear();
        os.system.signatureValid = c.signatureValid;
        os.system.startProgramSucceeds = c.startSucceeds;
        host.newestVersion = L"3.0.0.1";
        os.windows.ShowWin(host.login, platform::sw::Hide);
        os.windows.ShowWin(host.backdrop, platform::sw::Hide);
        Finish(host, FinishedInstaller(), c.result);
        EXPECT_EQ(nettest::Exists(common::GetUpgradeExePath()), c.fileKept);
        EXPECT_EQ(os.system.verifiedSignatures.size(), c.verified);
        EXPECT_EQ(os.system.startedPrograms.size(), c.started);
        EXPECT_FALSE(nettest::Exists(common::GetLastUpgradeIniPath()));
        EXPECT_EQ(ExitMessages(), 0);
        // The offer had hidden both windows; without bringing them back the client would go on
        // running unseen.
        EXPECT_TRUE(Visible(host.login));
        EXPECT_TRUE(Visible(host.backdrop));
    }
}

// The version is set on the host directly, past the check that guards the offer, so this covers
// the second comparison, made when the installer has arrived. An equal version is refused just
// like a lower one.
TEST_F(UpdateTest, ASignedInstallerNotAboveTheClientIsNeverStarted) {
    // However the version got there (an old INI replayed over plain HTTP), a signed old
    // installer never downgrades the client.
    for (const wchar_t* version : {L"2.9.9.12", L"3.0.0.0", L"3.0", L"not a version"}) {
        SCOPED_TRACE(std::wstring(version).size());
        os.system.verifiedSignatures.clear();
        os.system.startedPrograms.clear();
        // The signature is accepted in every pass, so only the version can be the reason for the
        // refusal.
        os.system.signatureValid = true;
        host.newestVersion = version;
        os.windows.ShowWin(host.login, platform::sw::Hide);
        os.windows.ShowWin(host.backdrop, platform::sw::Hide);
        Finish(host, FinishedInstaller(), HTTP_OK);
        EXPECT_TRUE(os.system.startedPrograms.empty());
        // The refused installer is removed as well, so it does not stay behind under the name an
        // upgrade would use.
        EXPECT_FALSE(nettest::Exists(common::GetUpgradeExePath()));
        EXPECT_FALSE(nettest::Exists(common::GetLastUpgradeIniPath()));
        EXPECT_EQ(ExitMessages(), 0);
        EXPECT_TRUE(Visible(host.login));
    }
}

TEST_F(UpdateTest, InstallAndUninstallReportsEndTheProcessWhateverTheResult) {
    HttpJob report;
    report.target = folder.File(L"temp/InstallStat.tmp");
    // Counts on through the four combinations of type and result, since the exit messages add up;
    // it ends at 4.
    int expected = 0;
    for (int type : {JOB_INSTALL_REPORT, JOB_UNINSTALL_REPORT}) {
        for (int result : {HTTP_OK, HTTP_CONNECT_FAILED}) {
            report.jobType = type;
            nettest::WriteAll(report.target, "GIF89a");
            Finish(host, report, result);
            // A report that could not be delivered ends the process too; otherwise an install or
            // uninstall run without a network would not come to its end.
            EXPECT_EQ(ExitMessages(), ++expected);
            EXPECT_FALSE(nettest::Exists(report.target)) << "nobody reads the answer";
        }
    }
    report.jobType = JOB_ACTIVE_REPORT;
    nettest::WriteAll(report.target, "GIF89a");
    Finish(host, report, HTTP_OK);
    // An activity report belongs to a client that goes on running: its answer is removed, but the
    // count stays at 4.
    EXPECT_EQ(ExitMessages(), expected);
    EXPECT_FALSE(nettest::Exists(report.target));
    // Only the finished phase acts.
    report.jobType = JOB_INSTALL_REPORT;
    // In these phases the detail is a plain number, here 0 and 50, and must not be taken for the
    // address of a job.
    OnRequestFinished(&host, JOB_INSTALL_REPORT, JOB_PHASE_STARTED, 0, 0);
    OnRequestFinished(&host, JOB_INSTALL_REPORT, JOB_PHASE_PROGRESS, 0, 50);
    EXPECT_EQ(ExitMessages(), expected);
}

// The one test that joins all the steps: INI request, offer, installer request, verification,
// start, record and exit, each started by the completion of the one before.
TEST_F(UpdateTest, WholeUpgradeRunsThroughTheQueue) {
    os.http.Reply(kIniPath,
                  ScriptedReply::Ok("[version]\r\ncurrentversion=3.0.0.1\r\nupgraderange=\r\n"));
    os.http.Reply(kExePath, ScriptedReply::Ok("signed installer"));
    os.system.signatureValid = true;
    StartUpdateCheck(host);
    StartUpdateCheck(host);  // once per process
    // The exit message is the last link of the chain, so once it is queued both downloads and the
    // start are behind it.
    testsupport::WaitFor([&] { return os.windows.QueuedCount() > 0; });
    queue.StopWorkers();

    const auto requests = os.http.Requests();
    // Two requests although the check was started twice: a second INI request would make it three.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kIniPath);
    EXPECT_EQ(requests[1].path, kExePath);
    EXPECT_EQ(nettest::ReadAll(common::GetUpgradeFolder() + L"app.ini"),
              "[version]\r\ncurrentversion=3.0.0.1\r\nupgraderange=\r\n");
    EXPECT_EQ(os.ui.messageBoxes.size(), 1u);
    ASSERT_EQ(os.system.startedPrograms.size(), 1u);
    EXPECT_EQ(os.system.startedPrograms[0].path, common::GetUpgradeExePath());
    EXPECT_EQ(nettest::ReadAll(common::GetUpgradeExePath()), "signed installer");
    EXPECT_EQ(Record(), "[version]\r\nlastUpgradeVer=3.0.0.1\r\n");
    EXPECT_EQ(ExitMessages(), 1);
}

#ifndef _WIN32
// Built only where creating a symbolic link needs no special right. The file behind the link must
// keep its content, and the name itself must end up as an ordinary file holding the download.
TEST_F(UpdateTest, ALinkAtTheInstallersNameRedirectsNothing) {
    // Planted where the installer lands: a link to a file of the player's.
    const std::filesystem::path victim = folder.Path() / "victim";
    nettest::WriteAll(platform::WidePath(victim), "the player's file");
    const std::filesystem::path exe = platform::NativePath(common::GetUpgradeExePath());
    std::filesystem::create_symlink(victim, exe);
    os.http.Reply(kExePath, ScriptedReply::Ok("signed installer"));
    os.system.signatureValid = true;
    host.newestVersion = L"3.0.0.1";
    StartUpgradeDownload(host);
    // Gives the worker up to five seconds, 500 steps of 10 ms, and stops waiting as soon as the
    // exit message is queued.
    for (int i = 0; i < 500 && os.windows.QueuedCount() == 0; ++i)
        std::this_thread::sleep_for(milliseconds(10));
    queue.StopWorkers();

    EXPECT_EQ(nettest::ReadAll(platform::WidePath(victim)), "the player's file");
    // symlink_status looks at the name itself and does not follow a link, so a link that is still
    // there would be noticed.
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(exe)));
    EXPECT_EQ(nettest::ReadAll(common::GetUpgradeExePath()), "signed installer");
    // Only the fresh file is verified and started.
    ASSERT_EQ(os.system.verifiedSignatures.size(), 1u);
    EXPECT_EQ(os.system.verifiedSignatures[0].first, common::GetUpgradeExePath());
    ASSERT_EQ(os.system.startedPrograms.size(), 1u);
    EXPECT_EQ(os.system.startedPrograms[0].path, common::GetUpgradeExePath());
}
#endif

TEST_F(UpdateTest, ReportsLandInTheTemporaryFolder) {
    // Without a file name the body lands under the URL's tail (here one that is a valid
    // file name on Windows too).
    os.http.Reply(L"/active/ps.gif", ScriptedReply::Ok("GIF89a"));
    // The query is part of the scripted path. This answer has 14 bytes and the other one 6, so the
    // number of bytes read shows that each request got its own answer.
    os.http.Reply(L"/ps.gif?id=2&at=3", ScriptedReply::Ok("GIF89a-install"));
    // An answer of an earlier run is replaced.
    nettest::WriteAll(folder.File(L"temp/InstallStat.tmp"), "stale");
    // With an empty file name the target is derived from the URL and becomes "ps.gif" in the
    // temporary folder.
    PostReportRequest(host, L"http://localhost:48105/active/ps.gif", JOB_ACTIVE_REPORT, L"");
    PostReportRequest(host, L"http://localhost:48105/ps.gif?id=2&at=3", JOB_INSTALL_REPORT,
                      L"InstallStat.tmp");
    ASSERT_TRUE(os.http.WaitForEnded(2, milliseconds(5000)));
    // Both transfers are over at this point, but the completion of the install report may still be
    // running; its exit message shows that it is through.
    testsupport::WaitFor([&] { return os.windows.QueuedCount() > 0; });
    queue.StopWorkers();
    // Each answer was taken whole into the temporary folder, and left it with its report.
    for (const auto& request : os.http.Requests())
        EXPECT_EQ(request.bytesRead, request.path == L"/active/ps.gif" ? 6u : 14u);
    EXPECT_FALSE(nettest::Exists(folder.File(L"temp/ps.gif")));
    EXPECT_FALSE(nettest::Exists(folder.File(L"temp/InstallStat.tmp")));
    // One message from two reports: the activity report asks for no exit.
    EXPECT_EQ(ExitMessages(), 1);
}

// A host without a queue is a permitted state: both functions return without posting and without
// an error.
TEST_F(UpdateTest, NoQueueMeansNothingIsPosted) {
    host.queue = nullptr;
    StartUpgradeDownload(host);
    PostReportRequest(host, L"http://localhost:48105/ps.gif", JOB_INSTALL_REPORT, L"x");
    EXPECT_EQ(queue.PendingCount(), 0u);
    EXPECT_TRUE(os.http.Requests().empty());
}

TEST_F(UpdateTest, AnInstallerLargerThanTheBuildAllowsIsNeverWritten) {
    // With the limit at the largest 32-bit value there is no greater 32-bit length to announce, so
    // the case cannot be set up.
    if (build_config::kMaxInstallerBytes == UINT32_MAX)
        GTEST_SKIP() << "this build takes every length";
    ScriptedReply huge = ScriptedReply::Ok(std::string(64 * 1024, 'z'));
    // The body itself is only 64 KB. The announced length alone has to lead to the refusal, before
    // the first byte is read.
    huge.contentLength = build_config::kMaxInstallerBytes + 1;
    os.http.Reply(kExePath, huge);
    // A file from an earlier run must not pass for the refused download, so it has to be gone at
    // the end as well.
    nettest::WriteAll(common::GetUpgradeExePath(), "an installer of an earlier run");
    host.newestVersion = L"3.0.0.1";
    StartUpgradeDownload(host);
    ASSERT_TRUE(os.http.WaitForEnded(1, milliseconds(5000)));
    // The end of the transfer is not yet the end of the job. After the stop no worker is running,
    // and the file and the start list no longer change.
    queue.StopWorkers();
    const auto requests = os.http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kExePath);
    EXPECT_EQ(requests[0].bytesRead, 0u);
    EXPECT_FALSE(nettest::Exists(common::GetUpgradeExePath()));
    EXPECT_TRUE(os.system.startedPrograms.empty());
}

TEST_F(UpdateTest, AReportTakesAtMostAFewKilobytesAndEndsAtItsDeadline) {
    // An answer longer than a report takes: abandoned unread, and the path still ends.
    ScriptedReply huge = ScriptedReply::Ok(std::string(8 * 1024 + 1, 'z'));
    os.http.Reply(L"/ps.gif?id=2&at=2", huge);
    PostReportRequest(host, L"http://localhost:48105/ps.gif?id=2&at=2", JOB_INSTALL_REPORT,
                      L"InstallStat.tmp");
    ASSERT_TRUE(WaitForPostedMessage());
    // The answer of 8193 bytes is turned down by its length; none of it is read and no file
    // remains.
    EXPECT_EQ(os.http.Requests().at(0).bytesRead, 0u);
    EXPECT_FALSE(nettest::Exists(folder.File(L"temp/InstallStat.tmp")));
    // Counting also empties the message queue, so the next WaitForPostedMessage can be satisfied
    // only by the second report.
    EXPECT_EQ(ExitMessages(), 1);

    // A host that never answers: the report ends when its 45 s are up.
    ScriptedReply silent = ScriptedReply::Ok("GIF89a");
    silent.holdAt = HttpStep::Send;
    os.http.Reply(L"/ps.gif?id=2&at=6", silent);
    PostReportRequest(host, L"http://localhost:48105/ps.gif?id=2&at=6", JOB_UNINSTALL_REPORT,
                      L"UninstallStat.tmp");
    // The clock may move only after the transfer has begun. Advanced earlier, it could shift the
    // start of the 45 seconds as well, and the deadline would not be reached.
    ASSERT_TRUE(os.http.WaitForHeld(1, milliseconds(5000)));
    clock.Advance(std::chrono::seconds(45));
    ASSERT_TRUE(WaitForPostedMessage());
    queue.StopWorkers();
    // The transfer was given up by the job at its deadline and not broken off by the stop, since
    // the exit message had come before it.
    EXPECT_TRUE(os.http.Requests().at(1).gaveUp);
    EXPECT_EQ(ExitMessages(), 2);
}

// Progress of the installer download: the UI hears of it at most every 100 ms of the
// queue's clock, with the bytes and the average speed; the version check's progress
// reaches nobody.
TEST_F(UpdateTest, InstallerProgressReachesTheUiAtMostEveryHundredMilliseconds) {
    UpgradeProgress& progress = host.Upgrade();
    // Begin comes before any progress, and it is where the version in the later readings is set.
    progress.Begin(L"3.0.0.1");
    // This call must leave no trace: if it were passed on, a 50 would stand at the head of the
    // percentages below.
    OnRequestFinished(&host, JOB_VERSION_CHECK, JOB_PHASE_PROGRESS, 0, 50);
    OnRequestFinished(&host, JOB_UPGRADE_DOWNLOAD, JOB_PHASE_STARTED, 0, 0);
    progress.Control().bytesTotal = 100000;
    for (int percent = 1; percent <= 100; ++percent) {
        // Percent p arrives at 10 times p milliseconds with 1000 times p bytes. The first report
        // goes out at 10 ms, the next ones at 110, 210 and so on up to 910 ms. The call at 1000 ms
        // comes only 90 ms after that one and is passed on because it is the last.
        clock.Advance(milliseconds(10));
        progress.Control().bytesDone = static_cast<std::uint64_t>(percent) * 1000;
        OnRequestFinished(&host, JOB_UPGRADE_DOWNLOAD, JOB_PHASE_PROGRESS, 0, percent);
    }
    std::vector<int> percents;
    const std::vector<UpgradeReading> told = host.upgrade.Told();
    for (const UpgradeReading& reading : told)
        percents.push_back(reading.percent);
    // One second of calls every 10 ms: the first, one per 100 ms after it, and the last.
    EXPECT_EQ(percents, (std::vector<int>{1, 11, 21, 31, 41, 51, 61, 71, 81, 91, 100}));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().version, L"3.0.0.1");
    EXPECT_EQ(told.back().bytesDone, 100000u);
    EXPECT_EQ(told.back().bytesTotal, 100000u);
    EXPECT_EQ(told.back().bytesPerSecond, 100000u) << "100 KB in one second";
    EXPECT_TRUE(told.back().active);
}

// Each of the 50 blocks is 2 percent. Without any time passing, the first report at 2 percent and
// the final one at 100 are all that get through; the 48 between them fall within the same 100 ms.
TEST_F(UpdateTest, AFastInstallerDownloadTellsTheUiOnlyOfItsStartAndItsEnd) {
    // 50 blocks while the queue's clock stands still.
    const std::string body = nettest::Pattern(50 * 10240);
    os.http.Reply(kExePath, ScriptedReply::Ok(body));
    host.newestVersion = L"3.0.0.1";
    host.Upgrade().Begin(host.newestVersion);
    StartUpgradeDownload(host);
    // The notice of the end comes after the last progress, so the list of reports is complete by
    // then.
    testsupport::WaitFor([&] { return host.upgrade.endedPosts.load() > 0; });
    queue.StopWorkers();
    ASSERT_EQ(host.upgrade.endedPosts.load(), 1);
    const std::vector<UpgradeReading> told = host.upgrade.Told();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].percent, 2);
    EXPECT_EQ(told[0].bytesDone, 10240u);
    EXPECT_EQ(told[1].percent, 100);
    EXPECT_EQ(told[1].bytesDone, body.size());
    EXPECT_EQ(told[1].bytesTotal, body.size());
    EXPECT_FALSE(host.Upgrade().Latest().active) << "ended";
}

TEST_F(UpdateTest, CancelStopsTheInstallerDownloadRemovesItsPartAndRecordsNothing) {
    ScriptedReply slow = ScriptedReply::Ok(nettest::Pattern(3 * 10240));
    // Announces 100 blocks and delivers three, so the download stands at 3 percent when it is
    // cancelled.
    slow.contentLength = 100 * 10240;
    slow.holdAt = HttpStep::ReadBody;  // the rest of the body does not come
    os.http.Reply(kExePath, slow);
    os.system.signatureValid = true;
    host.newestVersion = L"3.0.0.1";
    host.Upgrade().Begin(host.newestVersion);
    StartUpgradeDownload(host);
    // When the read is held the three delivered blocks have been written, which makes the size of
    // the partial file exact.
    ASSERT_TRUE(os.http.WaitForHeld(1, milliseconds(5000)));
    EXPECT_EQ(nettest::ReadAll(common::GetUpgradeExePath()).size(), 3u * 10240) << "the part";

    ASSERT_TRUE(host.Upgrade().Cancel());
    // The notice of the end and the removal of the file are separate steps of the worker, so each
    // is waited for without assuming which comes first.
    testsupport::WaitFor([&] { return host.upgrade.endedPosts.load() > 0; });
    testsupport::WaitFor([&] { return !nettest::Exists(common::GetUpgradeExePath()); });
    queue.StopWorkers();

    EXPECT_EQ(host.upgrade.endedPosts.load(), 1);
    const auto requests = os.http.Requests();
    ASSERT_EQ(requests.size(), 1u) << "no retry, no report";
    // Tells a cancel from a shutdown: the job gave the transfer up by itself before the queue was
    // stopped.
    EXPECT_TRUE(requests[0].gaveUp) << "the held read ended by the cancel";
    EXPECT_FALSE(nettest::Exists(common::GetUpgradeExePath()));
    EXPECT_FALSE(nettest::Exists(common::GetLastUpgradeIniPath()));
    EXPECT_TRUE(os.system.verifiedSignatures.empty());
    EXPECT_TRUE(os.system.startedPrograms.empty());
    EXPECT_EQ(ExitMessages(), 0);
}

// Fixes who wins when a cancel and a completion meet: whichever comes first. A cancel made before
// the handler runs discards even a complete, validly signed installer.
TEST_F(UpdateTest, ACancelBeforeTheCompletionWinsOverACompleteInstaller) {
    os.system.signatureValid = true;
    host.newestVersion = L"3.0.0.1";
    host.Upgrade().Begin(host.newestVersion);
    ASSERT_TRUE(host.Upgrade().Cancel());
    EXPECT_FALSE(host.Upgrade().Cancel()) << "once";
    Finish(host, FinishedInstaller(), HTTP_OK);
    EXPECT_FALSE(nettest::Exists(common::GetUpgradeExePath()));
    EXPECT_TRUE(os.system.verifiedSignatures.empty());
    EXPECT_TRUE(os.system.startedPrograms.empty());
    EXPECT_FALSE(nettest::Exists(common::GetLastUpgradeIniPath()));
    EXPECT_EQ(ExitMessages(), 0);
    // The cancelled upgrade still reports its end once, so the UI is not left waiting for it.
    EXPECT_EQ(host.upgrade.endedPosts.load(), 1);

    // After the completion a cancel comes too late and changes nothing.
    host.Upgrade().Begin(host.newestVersion);
    Finish(host, FinishedInstaller(), HTTP_OK);
    // The completion has already claimed the upgrade, so the cancel reports false and the started
    // installer and the record stand. A new Begin also cleared the earlier cancel, or this
    // installer would have been discarded too.
    EXPECT_FALSE(host.Upgrade().Cancel());
    EXPECT_EQ(os.system.startedPrograms.size(), 1u);
    EXPECT_EQ(Record(), "[version]\r\nlastUpgradeVer=3.0.0.1\r\n");
}

}  // namespace
