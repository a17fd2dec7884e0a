// The private temporary folder: where it is, and what it refuses to use.
#include "platform/gtk/linux_private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {
namespace fs = std::filesystem;
using gtkbackend::PrivateTempFolder;

// Each test runs against its own small tree, with XDG_RUNTIME_DIR and TMPDIR pointing into it, so
// the real folders of the user running the tests are left alone. The constructor saves both
// variables and the destructor puts them back.
class PrivateFolderTest : public ::testing::Test {
  protected:
    PrivateFolderTest() {
        root = fs::temp_directory_path() / "quentessal-private-folder-test";
        fs::remove_all(root);
        fs::create_directories(root / "runtime");
        fs::create_directories(root / "tmp");
        // create_directories leaves the mode to the umask, for instance 0755 under 022. The
        // runtime folder must be 0700 to count as private, so the mode is set outright.
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        Keep("XDG_RUNTIME_DIR", (root / "runtime").string());
        Keep("TMPDIR", (root / "tmp").string());
        // For user 1000 this is <root>/tmp/quentessal-1000.
        fallback = (root / "tmp" / ("quentessal-" + std::to_string(geteuid()))).string();
    }
    ~PrivateFolderTest() override {
        // A variable that did not exist before is unset again, since an empty value is not the
        // same as none.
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
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    static bool Private(const std::string& path) {
        struct stat st {};
        // lstat does not follow links, so a link to a perfectly private folder still fails
        // S_ISDIR.
        return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
               (st.st_mode & 0777) == 0700;
    }
    // A folder of this process's own in the temporary folder, in the fixed name's place.
    void ExpectFreshFolder() {
        const std::string fresh = PrivateTempFolder();
        // rfind with position 0 can only match at the start, so this asks for the prefix
        // "quentessal-1000-" and leaves the rest of the name open.
        EXPECT_EQ(fresh.rfind(fallback + "-", 0), 0u) << fresh;
        EXPECT_TRUE(Private(fresh)) << fresh;
    }

    fs::path root;
    std::string fallback;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(PrivateFolderTest, APrivateRuntimeFolderHoldsIt) {
    EXPECT_EQ(PrivateTempFolder(), (root / "runtime" / "quentessal").string());
    EXPECT_TRUE(Private((root / "runtime" / "quentessal").string()));
}

TEST_F(PrivateFolderTest, WithoutAPrivateRuntimeFolderItIsThisUsersOwnInTheTemporaryFolder) {
    for (const char* runtime : {"open", "relative", "unset"}) {
        SCOPED_TRACE(runtime);
        if (std::string(runtime) == "open")
            fs::permissions(root / "runtime", fs::perms::all, fs::perm_options::replace);
        else if (std::string(runtime) == "relative")
            setenv("XDG_RUNTIME_DIR", "runtime", 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        // Without this, the second and third rounds would find the folder the first one made and
        // would not show that it is created.
        fs::remove_all(fallback);
        EXPECT_EQ(PrivateTempFolder(), fallback);
        EXPECT_TRUE(Private(fallback));
    }
    // One of this user's that others may enter is closed before it is used.
    fs::permissions(fallback, fs::perms::all, fs::perm_options::replace);
    EXPECT_EQ(PrivateTempFolder(), fallback);
    EXPECT_TRUE(Private(fallback));
}

TEST_F(PrivateFolderTest, AFixedNameTakenByALinkOrAnotherUserIsNeverUsed) {
    unsetenv("XDG_RUNTIME_DIR");
    fs::create_directory_symlink(root / "runtime", fallback);
    ExpectFreshFolder();
    // Nothing may have been created through the link in the folder it points to.
    EXPECT_TRUE(fs::is_empty(root / "runtime"));
    if (geteuid() == 0) {
        // This removes the link itself; the runtime folder behind it stays.
        fs::remove(fallback);
        fs::create_directory(fallback);
        // With the mode already right, the owner is the only thing left to refuse.
        fs::permissions(fallback, fs::perms(0700), fs::perm_options::replace);
        ASSERT_EQ(chown(fallback.c_str(), 65534, 65534), 0);
        ExpectFreshFolder();
    }
}

}  // namespace
