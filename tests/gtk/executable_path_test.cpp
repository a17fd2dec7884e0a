// The client's own path as the autostart entry takes it, also after an upgrade replaced its
// file while it runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/gtk/linux_system_facts.h"

namespace {
namespace fs = std::filesystem;
using gtkbackend::ExecutablePathOf;

class RunningCopy : public ::testing::Test {
  protected:
    RunningCopy() {
        root = fs::temp_directory_path() / "quentessal-executable-path-test";
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    ~RunningCopy() override {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        fs::remove_all(root);
    }
    // Starts a copy of sleep installed at path, and answers its /proc/<pid>/exe.
    std::string Start(const fs::path& path) {
        fs::copy_file("/bin/sleep", path);
        child = fork();
        if (child == 0) {
            execl(path.c_str(), path.c_str(), "60", static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string link = "/proc/" + std::to_string(child) + "/exe";
        for (int i = 0; i < 1000 && ExecutablePathOf(link) != path.string(); ++i)
            usleep(5000);  // until the child has become the copy
        return link;
    }

    fs::path root;
    pid_t child = -1;
};

TEST_F(RunningCopy, AProgramWhoseFileAnUpgradeReplacedKeepsItsInstalledPath) {
    const fs::path installed = root / "bin" / "quentessal";
    const std::string link = Start(installed);
    ASSERT_EQ(ExecutablePathOf(link), installed.string());
    // The upgrade writes the new version beside it and renames it over the old one.
    fs::copy_file("/bin/sleep", root / "bin" / "quentessal.new");
    fs::rename(root / "bin" / "quentessal.new", installed);
    EXPECT_EQ(fs::read_symlink(link).string(), installed.string() + " (deleted)");
    EXPECT_EQ(ExecutablePathOf(link), installed.string());
    // Removed without a successor: still the place it was installed.
    fs::remove(installed);
    EXPECT_EQ(ExecutablePathOf(link), installed.string());
}

TEST_F(RunningCopy, AProgramThatIsReallyNamedSoKeepsItsName) {
    const fs::path named = root / "bin" / "quentessal (deleted)";
    EXPECT_EQ(ExecutablePathOf(Start(named)), named.string());
}

}  // namespace
