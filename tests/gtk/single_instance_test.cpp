#include "platform/gtk/linux_single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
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

class SingleInstanceTest : public ::testing::Test {
  protected:
    SingleInstanceTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / (std::string("quentessal-one-") + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "runtime");
        fs::create_directories(root / "tmp");
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        Keep("XDG_RUNTIME_DIR", (root / "runtime").string());
        Keep("TMPDIR", (root / "tmp").string());
    }
    ~SingleInstanceTest() override {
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
        saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    // Turns the main loop, as the holder's message loop does, until done() holds.
    template <typename Done>
    void TurnLoopUntil(Done done) {
        testsupport::WaitFor(
            [&] {
                while (g_main_context_iteration(nullptr, FALSE)) {
                }
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(5));
    }
    std::string Socket() const { return (root / "runtime" / "quentessal.sock").string(); }

    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    headless::HeadlessWindowSystem windows;
};

TEST_F(SingleInstanceTest, TheClaimIsHeldUntilItsHolderEnds) {
    auto first = std::make_unique<LinuxSingleInstance>(windows);
    LinuxSingleInstance second(windows);
    EXPECT_TRUE(first->Claim());
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(fs::exists(Socket()));
    first.reset();
    EXPECT_FALSE(fs::exists(Socket())) << "the holder removes its socket";
    EXPECT_TRUE(second.Claim());
}

TEST_F(SingleInstanceTest, AKnockIsTakenFromTheHoldersLoopAndPostsTheMessage) {
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim());
    holder.ForwardKnocksTo(kLogin, kKnock);
    std::atomic<bool> done{false};
    KnockAnswer answer = KnockAnswer::NoAnswer;
    std::thread later([&] {
        LinuxSingleInstance start(windows);
        answer = start.KnockOnRunning(L"QuenTessal", kKnock);
        done = true;
    });
    TurnLoopUntil([&] { return done.load(); });
    later.join();
    EXPECT_EQ(answer, KnockAnswer::Answered);
    platform::Message msg;
    ASSERT_EQ(windows.WaitMessage(msg), 1);
    EXPECT_EQ(msg.hwnd, kLogin);
    EXPECT_EQ(msg.message, kKnock);
}

TEST_F(SingleInstanceTest, AnythingButTheOneWordIsRefused) {
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim());
    holder.ForwardKnocksTo(kLogin, kKnock);
    for (const char* request : {"hello\n", "raise now\n", "raiseraiseraiseraise"}) {
        SCOPED_TRACE(request);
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
            if (poll(&p, 1, 0) <= 0)
                return false;
            char buffer[16];
            const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0)
                reply.append(buffer, static_cast<std::size_t>(got));
            closed = got <= 0;
            return closed;
        });
        close(fd);
        EXPECT_TRUE(closed);
        EXPECT_EQ(reply, "");
    }
    EXPECT_EQ(windows.QueuedCount(), 0u);
}

TEST_F(SingleInstanceTest, AKilledHolderLeavesNothingThatBlocksAStart) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LinuxSingleInstance holder(windows);
        const char claimed = holder.Claim() ? '1' : '0';
        (void)!write(ready[1], &claimed, 1);
        pause();
        _exit(0);
    }
    char claimed = 0;
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    EXPECT_EQ(claimed, '1');
    LinuxSingleInstance start(windows);
    EXPECT_FALSE(start.Claim()) << "the child holds it";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(fs::exists(Socket())) << "a killed holder leaves its socket";
    EXPECT_EQ(start.KnockOnRunning(L"QuenTessal", kKnock), KnockAnswer::Gone);
    EXPECT_TRUE(start.Claim());
}

TEST_F(SingleInstanceTest, AHolderWhoseLoopDoesNotTurnGetsNoAnswerInTime) {
    LinuxSingleInstance holder(windows);
    ASSERT_TRUE(holder.Claim());
    holder.ForwardKnocksTo(kLogin, kKnock);
    LinuxSingleInstance start(windows, std::chrono::milliseconds(200));
    EXPECT_EQ(start.KnockOnRunning(L"QuenTessal", kKnock), KnockAnswer::NoAnswer);
}

TEST_F(SingleInstanceTest, OnlyAPrivateFolderOfThisUserKeepsTheClaim) {
    const std::string fallback =
        (root / "tmp" / ("quentessal-" + std::to_string(geteuid()))).string();
    EXPECT_EQ(LinuxSingleInstance::PrivateFolder(), (root / "runtime").string());

    // A runtime folder others may enter, or a relative one, is not used: the fallback is
    // made private under the temporary folder.
    for (const char* runtime : {"open", "relative"}) {
        SCOPED_TRACE(runtime);
        if (std::string(runtime) == "open") {
            fs::permissions(root / "runtime", fs::perms::all, fs::perm_options::replace);
        } else {
            setenv("XDG_RUNTIME_DIR", "runtime", 1);
        }
        fs::remove_all(fallback);
        EXPECT_EQ(LinuxSingleInstance::PrivateFolder(), fallback);
        struct stat st {};
        ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(LinuxSingleInstance::PrivateFolder(), fallback);

    // A fallback folder that others can write, or a link in its place, is never used; the
    // start then runs unguarded.
    fs::permissions(fallback, fs::perms::all, fs::perm_options::replace);
    EXPECT_EQ(LinuxSingleInstance::PrivateFolder(), "");
    fs::remove_all(fallback);
    fs::create_directory_symlink(root / "runtime", fallback);
    EXPECT_EQ(LinuxSingleInstance::PrivateFolder(), "");
    LinuxSingleInstance start(windows);
    EXPECT_TRUE(start.Claim());
    LinuxSingleInstance another(windows);
    EXPECT_TRUE(another.Claim()) << "no safe place for the claim: every start runs";
}

}  // namespace
