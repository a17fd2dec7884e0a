/*
 * Exercises the guard that lets one client run per data folder, and the knock by which a second
 * start reaches the first. Claim decides who holds the folder; a start that is refused calls
 * KnockOnRunning, which talks to the holder over a Unix socket in that folder. The holder takes
 * knocks only while its main loop turns, so the tests run the second start on a thread and turn
 * the default GLib context themselves. An accepted knock ends as a message in the window system's
 * queue, and the remaining tests cover refused, late and dead holders.
 */
#include "platform/gtk/linux_single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "support/headless_window_system.h"
#include "support/wait_for.h"

namespace {
namespace fs = std::filesystem;
using gtkbackend::LinuxSingleInstance;
using platform::KnockAnswer;

constexpr std::uint32_t kKnock = 1240;
// The guard only passes the handle on; no window is needed behind it.
const platform::Hwnd kLogin = reinterpret_cast<platform::Hwnd>(0x1000);

// Each test gets a folder tree, environment and message queue of its own.
class SingleInstanceTest : public ::testing::Test {
  protected:
    SingleInstanceTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so a socket or lock of one test cannot get in the
        // way of another.
        root = fs::temp_directory_path() / (std::string("quentessal-one-") + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "runtime");
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "data");
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        Keep("XDG_RUNTIME_DIR", (root / "runtime").string());
        Keep("TMPDIR", (root / "tmp").string());
    }
    ~SingleInstanceTest() override {
        // Variables that were absent before are removed again, not left empty.
        for (const auto& [name, value] : saved) {
            if (value.has_value())
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }
    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // The value is copied before setenv can overwrite what getenv points to.
        saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    // Turns the main loop, as the holder's message loop does, until done() holds.
    template <typename Done>
    void TurnLoopUntil(Done done) {
        testsupport::WaitFor(
            [&] {
                // FALSE keeps the iteration from blocking. All sources that are ready are served
                // first, and done() is asked after that, every 5 ms for at most 10 seconds.
                while (g_main_context_iteration(nullptr, FALSE)) {
                }
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(5));
    }
    std::string Socket() const { return (root / "data" / "quentessal.sock").string(); }
    // The folder is passed with its trailing slash, the form every non-empty folder has in these
    // tests.
    std::wstring Data() const { return (root / "data").wstring() + L"/"; }

    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    headless::HeadlessWindowSystem windows;
};

TEST_F(SingleInstanceTest, TheClaimIsHeldUntilItsHolderEnds) {
    // Held by pointer so that the holder can be ended in the middle of the test, while the second
    // guard lives on.
    auto first = std::make_unique<LinuxSingleInstance>(windows);
    LinuxSingleInstance second(windows);
    EXPECT_TRUE(first->Claim(Data()));
    EXPECT_FALSE(second.Claim(Data()));
    EXPECT_TRUE(fs::exists(Socket()));
    first.reset();
    EXPECT_FALSE(fs::exists(Socket())) << "the holder removes its socket";
    // A guard that was refused once can claim again; it does not have to be made anew.
    EXPECT_TRUE(second.Claim(Data()));
}

TEST_F(SingleInstanceTest, AKnockIsTakenFromTheHoldersLoopAndPostsTheMessage) {
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim(Data()));
    holder.ForwardKnocksTo(kLogin, kKnock);
    // done is the thread's last write and the only variable read while it runs. answer needs no
    // lock because it is read after the join.
    std::atomic<bool> done{false};
    KnockAnswer answer = KnockAnswer::NoAnswer;
    std::thread later([&] {
        LinuxSingleInstance start(windows);
        // Should the claim wrongly succeed, no knock is sent and answer keeps NoAnswer, which
        // fails the check below.
        if (!start.Claim(Data()))
            answer = start.KnockOnRunning(L"QuenTessal", kKnock);
        done = true;
    });
    // The loop has to turn before the join. Joining first would stop the very loop the knocking
    // thread is waiting for, and the knock would run into its deadline.
    TurnLoopUntil([&] { return done.load(); });
    later.join();
    EXPECT_EQ(answer, KnockAnswer::Answered);
    platform::Message msg;
    ASSERT_EQ(windows.WaitMessage(msg), 1);
    EXPECT_EQ(msg.hwnd, kLogin);
    EXPECT_EQ(msg.message, kKnock);
}

TEST_F(SingleInstanceTest, AKnockCarriesTheSecondStartsLaunchToTheHolder) {
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim(Data()));
    holder.ForwardKnocksTo(kLogin, kKnock);
    std::vector<gtkbackend::LaunchIdentity> taken;
    // The sink appends without a lock, which relies on its being called from the loop this thread
    // turns.
    holder.SetLaunchSink([&](const gtkbackend::LaunchIdentity& l) { taken.push_back(l); });
    std::atomic<bool> done{false};
    KnockAnswer answer = KnockAnswer::NoAnswer;
    std::thread later([&] {
        LinuxSingleInstance start(windows);
        // The source is set before the knock, since the launch it returns travels with that
        // request.
        start.SetLaunchSource([] {
            return gtkbackend::LaunchIdentity{4242, "launcher-7-host_TIME4242"};
        });
        if (!start.Claim(Data()))
            answer = start.KnockOnRunning(L"QuenTessal", kKnock);
        done = true;
    });
    TurnLoopUntil([&] { return done.load(); });
    later.join();
    EXPECT_EQ(answer, KnockAnswer::Answered);
    // One knock must deliver one launch, with the time and the id both unchanged.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].time, 4242u);
    EXPECT_EQ(taken[0].startupId, "launcher-7-host_TIME4242");
    platform::Message msg;
    ASSERT_EQ(windows.WaitMessage(msg), 1);
    EXPECT_EQ(msg.message, kKnock);
}

TEST(LaunchIdentityTest, TheTimeComesFromTheIdAndTheTextRoundTrips) {
    using gtkbackend::ParseLaunchText;
    using gtkbackend::TimeFromStartupId;
    // The time is the run of digits after "_TIME", which must reach the end of the id. The text
    // before it may be empty, and 0 stands for no usable time.
    EXPECT_EQ(TimeFromStartupId("gnome-shell-1234-host-quentessal-3_TIME98765"), 98765u);
    EXPECT_EQ(TimeFromStartupId("_TIME12"), 12u);
    EXPECT_EQ(TimeFromStartupId("no-time-here"), 0u);
    EXPECT_EQ(TimeFromStartupId("x_TIME12abc"), 0u);
    // 99999999999 does not fit in 32 bits, whose largest value is 4294967295, so it counts as no
    // time and is not cut down to some other number.
    EXPECT_EQ(TimeFromStartupId("x_TIME99999999999"), 0u);
    // The text is the time, one space and the id; the id may be left out together with its space.
    const auto both = ParseLaunchText("77 id_TIME77");
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->time, 77u);
    EXPECT_EQ(both->startupId, "id_TIME77");
    const auto timeOnly = ParseLaunchText("5");
    ASSERT_TRUE(timeOnly.has_value());
    EXPECT_EQ(timeOnly->startupId, "");
    // Refused in turn: nothing at all, no number, a space with no id after it, a second space, a
    // control character, a negative time and a time too large for 32 bits.
    for (const char* bad : {"", "now", "5 ", "5 two words", "5 ctl\x01", "-3 id", "99999999999 id"})
        EXPECT_FALSE(ParseLaunchText(bad).has_value()) << bad;
    // One character more than the longest id allowed.
    EXPECT_FALSE(ParseLaunchText("1 " + std::string(gtkbackend::kMaxStartupId + 1, 'a')));
}

TEST_F(SingleInstanceTest, AnythingButTheOneWordIsRefused) {
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim(Data()));
    holder.ForwardKnocksTo(kLogin, kKnock);
    // The cases cover a wrong word, an argument that is no time, a long run without a line end, an
    // id with a space, an id with a control character, and a second line after a valid first one.
    for (const char* request : {"hello\n", "raise now\n", "raiseraiseraiseraise",
                                "raise 12 two words\n", "raise 12 bad\x01id\n", "raise\nraise\n"}) {
        SCOPED_TRACE(request);
        // A bare socket is used because KnockOnRunning would not send such requests.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, Socket().c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_GT(send(fd, request, std::strlen(request), MSG_NOSIGNAL), 0);
        // The holder closes the connection without an answer.
        std::string reply;
        bool closed = false;
        TurnLoopUntil([&] {
            pollfd p{fd, POLLIN, 0};
            // With a timeout of 0 the poll returns at once. Waiting here would hold up the loop
            // that has to serve the connection.
            if (poll(&p, 1, 0) <= 0)
                return false;
            char buffer[16];
            const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0)
                reply.append(buffer, static_cast<std::size_t>(got));
            // 0 is an orderly close. An error counts as closed too, because a holder that closes
            // with part of the request unread can show up here as a reset.
            closed = got <= 0;
            return closed;
        });
        close(fd);
        EXPECT_TRUE(closed);
        EXPECT_EQ(reply, "");
    }
    // None of the refused requests may have posted a message to the window.
    EXPECT_EQ(windows.QueuedCount(), 0u);
}

TEST_F(SingleInstanceTest, AKilledHolderLeavesNothingThatBlocksAStart) {
    // The pipe orders the two processes: the child writes after its claim, and the parent blocks
    // in read until then, so its own claim cannot come first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LinuxSingleInstance holder(windows);
        const char claimed = holder.Claim(Data()) ? '1' : '0';
        (void)!write(ready[1], &claimed, 1);
        // The child keeps its claim until it is killed. It must not return into the test runner,
        // which would go on with the tests a second time.
        pause();
        _exit(0);
    }
    char claimed = 0;
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    EXPECT_EQ(claimed, '1');
    LinuxSingleInstance start(windows);
    EXPECT_FALSE(start.Claim(Data())) << "the child holds it";
    kill(child, SIGKILL);
    // Once the wait returns, the child has ended and its descriptors are closed, so its lock is
    // gone. Without the wait the claim below could still find it held.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(fs::exists(Socket())) << "a killed holder leaves its socket";
    // The socket file is there but nobody listens behind it. That answer is Gone, distinct from
    // NoAnswer, which stands for a holder that is alive but silent.
    EXPECT_EQ(start.KnockOnRunning(L"QuenTessal", kKnock), KnockAnswer::Gone);
    // The socket file left behind must not stand in the way of the new claim.
    EXPECT_TRUE(start.Claim(Data()));
}

TEST_F(SingleInstanceTest, AHolderWhoseLoopDoesNotTurnGetsNoAnswerInTime) {
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim(Data()));
    holder.ForwardKnocksTo(kLogin, kKnock);
    // Nothing turns the loop in this test, so the knock can only end by its deadline, shortened
    // here to 200 ms. It may therefore run on the test's own thread.
    LinuxSingleInstance start(windows, std::chrono::milliseconds(200));
    EXPECT_FALSE(start.Claim(Data()));
    EXPECT_EQ(start.KnockOnRunning(L"QuenTessal", kKnock), KnockAnswer::NoAnswer);
}

TEST_F(SingleInstanceTest, TheClaimBelongsToTheDataFolderWhateverTheEnvironment) {
    // A client of the desktop session, then a start from an su or ssh shell: another
    // runtime folder, or none, and another temporary folder.
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim(Data()));
    holder.ForwardKnocksTo(kLogin, kKnock);
    for (int shell = 0; shell < 2; ++shell) {
        SCOPED_TRACE(shell);
        // The environment is changed before the thread starts, because setenv must not run while
        // another thread may be reading it.
        if (shell == 0)
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", (root / "tmp").c_str(), 1);
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        std::atomic<bool> done{false};
        // Starts at the value that fails the check, so the result has to come from the thread.
        bool claimed = true;
        KnockAnswer answer = KnockAnswer::NoAnswer;
        std::thread later([&] {
            LinuxSingleInstance start(windows);
            claimed = start.Claim(Data());
            if (!claimed)
                answer = start.KnockOnRunning(L"QuenTessal", kKnock);
            done = true;
        });
        TurnLoopUntil([&] { return done.load(); });
        later.join();
        EXPECT_FALSE(claimed) << "never two clients on one data folder";
        EXPECT_EQ(answer, KnockAnswer::Answered);
    }
    // Another data folder is another client's.
    fs::create_directories(root / "other");
    LinuxSingleInstance other(windows);
    // The first holder still has its claim at this point, so the two guards exist side by side.
    EXPECT_TRUE(other.Claim((root / "other").wstring() + L"/"));
}

TEST_F(SingleInstanceTest, ALongDataFolderPathStillCarriesTheKnock) {
    // Far beyond the 108 bytes of a socket address.
    const fs::path deep = root / "data" / std::string(100, 'd') / std::string(100, 'e');
    fs::create_directories(deep);
    const std::wstring folder = deep.wstring() + L"/";
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim(folder));
    holder.ForwardKnocksTo(kLogin, kKnock);
    // The socket keeps its usual name in the deep folder, although its full path would not fit
    // into an address.
    EXPECT_TRUE(fs::exists(deep / "quentessal.sock"));
    std::atomic<bool> done{false};
    bool claimed = true;
    KnockAnswer answer = KnockAnswer::NoAnswer;
    std::thread later([&] {
        LinuxSingleInstance start(windows);
        claimed = start.Claim(folder);
        answer = start.KnockOnRunning(L"QuenTessal", kKnock);
        done = true;
    });
    TurnLoopUntil([&] { return done.load(); });
    later.join();
    EXPECT_FALSE(claimed);
    EXPECT_EQ(answer, KnockAnswer::Answered);
}

TEST_F(SingleInstanceTest, AHolderThatNeverAcceptsCostsAStartItsDeadlineOnly) {
    // A process of this user holds the folder's lock and listens without ever accepting:
    // once its queue is full, a blocking connect would wait forever.
    const int lock = open((root / "data").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // flock belongs to the open file, not to the process, so this lock shuts out a claim made
    // later in this same process.
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, Socket().c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog of 0, Linux still queues one connection and no more.
    ASSERT_EQ(listen(listener, 0), 0);
    std::vector<int> queued;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, so that a full queue shows as a failed connect instead of hanging the
        // test. The loop normally ends that way on its second turn, and the first connection stays
        // queued.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            break;
        }
        queued.push_back(fd);
    }
    LinuxSingleInstance start(windows, std::chrono::milliseconds(300));
    EXPECT_FALSE(start.Claim(Data()));
    // The full queue must cost the start no more than its 300 ms, with the same answer as a holder
    // that accepts but stays silent.
    EXPECT_EQ(start.KnockOnRunning(L"QuenTessal", kKnock), KnockAnswer::NoAnswer);
    for (const int fd : queued)
        close(fd);
    close(listener);
    close(lock);
}

TEST_F(SingleInstanceTest, ADataFolderOfAnotherUserOrNoneRunsUnguardedAndSaysSo) {
    // Giving a folder to another user takes root, so other users skip the whole test.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make a folder of another user";
    fs::create_directories(root / "theirs");
    ASSERT_EQ(chown((root / "theirs").c_str(), 65534, 65534), 0);
    // The empty string stands for having no data folder. In both cases Claim returns true, so the
    // client runs, but it must say on stderr that nothing guards it.
    for (const std::wstring& folder : {(root / "theirs").wstring() + L"/", std::wstring()}) {
        // Capturing starts before the guard is made, so a warning from the constructor or from
        // Claim would be caught.
        testing::internal::CaptureStderr();
        LinuxSingleInstance start(windows);
        EXPECT_TRUE(start.Claim(folder));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("without the one-run guard"),
                  std::string::npos);
    }
}

}  // namespace
