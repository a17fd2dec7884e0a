// The file system of the Linux backend and the tests, on real files: what it refuses to
// follow, to wait for and to read.
#include "platform/std_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {
namespace fs = std::filesystem;
using platform::NativePath;

namespace disk {
// Reads back with a plain stream rather than the file system under test, so a fault there cannot
// hide itself. A path that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::wstring& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Writes straight to the path, truncating what is there, so a test can lay down contents without
// going through CreateForWrite.
void WriteAll(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}
// A fresh folder per test.
class TempFolder {
  public:
    // The folder is named after the running test alone, without its suite, so test names in this
    // file must stay distinct. Removing it first clears what an interrupted run left behind.
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / (std::string("quentessal-files-") + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::wstring File(const std::wstring& name) const {
        return platform::WidePath(path_ / NativePath(name));
    }

  private:
    fs::path path_;
};
}  // namespace disk

class StdFileSystemTest : public ::testing::Test {
  protected:
    // A new file under name through CreateForWrite, holding text.
    bool Create(const std::wstring& path, const std::string& text) {
        // A null file means the name could not be taken; the caller then sees the same false as
        // for a failed write.
        auto file = files.CreateForWrite(path);
        if (file == nullptr)
            return false;
        const bool written = file->Write(reinterpret_cast<const std::uint8_t*>(text.data()),
                                         static_cast<std::uint32_t>(text.size()));
        // Close stands on the left of the && so that it runs even after a failed write.
        return file->Close() && written;
    }

    disk::TempFolder folder;
    platform::StdFileSystem files;
};

TEST_F(StdFileSystemTest, ANewFileTakesTheNamesPlaceAndWritesThroughNothing) {
    const std::wstring path = folder.File(L"answer");
    ASSERT_TRUE(Create(path, "first"));
    ASSERT_TRUE(Create(path, "second"));
    EXPECT_EQ(disk::ReadAll(path), "second");
    fs::create_directories(NativePath(folder.File(L"dir")));
    // A folder already holds this name: creation must fail and leave the folder where it was.
    EXPECT_FALSE(Create(folder.File(L"dir"), "x"));
    EXPECT_TRUE(fs::is_directory(NativePath(folder.File(L"dir"))));
}

#ifndef _WIN32
TEST_F(StdFileSystemTest, APlantedLinkOrPipeIsReplacedNeverFollowedNorWaitedFor) {
    const std::wstring victim = folder.File(L"victim");
    disk::WriteAll(victim, "precious");
    const std::wstring link = folder.File(L"link");
    fs::create_symlink(NativePath(victim), NativePath(link));
    ASSERT_TRUE(Create(link, "answer"));
    // Had the link been followed, "answer" would now stand in the victim. symlink_status below
    // looks at the link itself, where status would look at its target.
    EXPECT_EQ(disk::ReadAll(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(NativePath(link))));
    EXPECT_EQ(disk::ReadAll(link), "answer");

    // A pipe without a reader would hold a blocking open for ever.
    const std::wstring pipe = folder.File(L"pipe");
    ASSERT_EQ(mkfifo(NativePath(pipe).c_str(), 0600), 0);
    ASSERT_TRUE(Create(pipe, "answer"));
    EXPECT_TRUE(fs::is_regular_file(NativePath(pipe)));
    struct stat st {};
    ASSERT_EQ(stat(NativePath(pipe).c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a new file is the user's alone";
}

TEST_F(StdFileSystemTest, AReadNeverWaitsOnAPipeNorTakesAFileAboveItsLimit) {
    const std::wstring pipe = folder.File(L"pipe");
    ASSERT_EQ(mkfifo(NativePath(pipe).c_str(), 0600), 0);
    std::string bytes = "untouched";
    // With SIZE_MAX as the limit, size cannot be the reason for the refusal; what is left is that
    // the path is a pipe. A refused read also leaves the caller's string as it was.
    EXPECT_FALSE(files.ReadWholeFile(pipe, bytes, SIZE_MAX));
    EXPECT_EQ(bytes, "untouched");
}
#endif

TEST_F(StdFileSystemTest, AFileAboveTheLimitIsNotRead) {
    const std::wstring path = folder.File(L"big");
    disk::WriteAll(path, std::string(1000, 'x'));
    std::string bytes;
    // The limit is inclusive: 1000 bytes are refused at 999 and read in full at 1000.
    EXPECT_FALSE(files.ReadWholeFile(path, bytes, 999));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(files.ReadWholeFile(path, bytes, 1000));
    EXPECT_EQ(bytes.size(), 1000u);
}

}  // namespace
