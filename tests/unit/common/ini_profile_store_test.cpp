// IniProfileStore's use of the file system: what it reads, when it replaces, what it refuses.
#include "platform/ini_profile_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Files in memory, with switches for the failures the store must survive.
class FakeFiles final : public platform::FileSystem {
  public:
    // Keyed by the exact path text. A test plants or changes an entry directly to act as an edit
    // made outside the store.
    std::map<std::wstring, std::string> files;
    // Fails reads only. PathExists still answers true for a planted file, so an unreadable file
    // can be told from an absent one.
    bool readFails = false;
    bool replaceFails = false;
    int replaces = 0;
    int reads = 0;
    std::size_t lastMaxBytes = 0;

    bool PathExists(const std::wstring& path) override { return files.count(path) != 0; }
    bool MakeDirectory(const std::wstring&) override { return false; }
    bool RemoveFile(const std::wstring& path) override { return files.erase(path) != 0; }
    // A missing file, a forced failure and a file over maxBytes all return false and leave bytes
    // untouched. A file of exactly maxBytes is accepted. Refused reads are counted too.
    bool ReadWholeFile(const std::wstring& path, std::string& bytes,
                       std::size_t maxBytes) override {
        ++reads;
        lastMaxBytes = maxBytes;
        auto it = files.find(path);
        if (readFails || it == files.end() || it->second.size() > maxBytes)
            return false;
        bytes = it->second;
        return true;
    }
    bool ReplaceFileContents(const std::wstring& path, const std::string& bytes) override {
        // Counted before the failure switch is looked at, so replaces is the number of attempts
        // and a count of zero means that none was made.
        ++replaces;
        if (replaceFails)
            return false;
        files[path] = bytes;
        return true;
    }
    std::unique_ptr<platform::WritableFile> CreateForWrite(const std::wstring&) override {
        return nullptr;
    }
};

const std::wstring kFile = L"settings.ini";

TEST(IniProfileStore, ReadsTheFileEveryTime) {
    FakeFiles files;
    platform::IniProfileStore store(files);
    EXPECT_EQ(store.ReadString(kFile, L"A", L"k", L"def", 260), L"def");
    files.files[kFile] = "[A]\r\nk=1\r\n";
    EXPECT_EQ(store.ReadString(kFile, L"A", L"k", L"def", 260), L"1");
    EXPECT_EQ(store.ReadInt(kFile, L"A", L"k", 5), 1);
    files.files[kFile] = "[A]\r\nk=2\r\n";
    EXPECT_EQ(store.ReadInt(kFile, L"A", L"k", 5), 2);
    // The default 5 comes back rather than the 2 read just before, so no earlier reading stands in
    // for a failed one.
    files.readFails = true;
    EXPECT_EQ(store.ReadInt(kFile, L"A", L"k", 5), 5);
    EXPECT_EQ(store.ReadString(L"", L"A", L"k", L"def", 260), L"def");
}

TEST(IniProfileStore, WritesTheWholeFileAtOnce) {
    FakeFiles files;
    platform::IniProfileStore store(files);
    EXPECT_TRUE(store.WriteString(kFile, L"A", L"k", L"1"));
    EXPECT_EQ(files.files[kFile], "[A]\r\nk=1\r\n");
    EXPECT_EQ(files.replaces, 1);

    // The same value again: the file is left as it is.
    EXPECT_TRUE(store.WriteString(kFile, L"A", L"k", L"1"));
    EXPECT_EQ(files.replaces, 1);

    // The new value differs from the stored one, so a replacement is attempted. Its failure must
    // reach the caller, with the old bytes still in place.
    files.replaceFails = true;
    EXPECT_FALSE(store.WriteString(kFile, L"A", L"k", L"2"));
    EXPECT_EQ(files.files[kFile], "[A]\r\nk=1\r\n");
}

TEST(IniProfileStore, NeverReplacesAFileItCannotRead) {
    FakeFiles files;
    files.files[kFile] = "[A]\r\nprecious=1\r\n";
    files.readFails = true;
    platform::IniProfileStore store(files);
    EXPECT_FALSE(store.WriteString(kFile, L"A", L"k", L"1"));
    // Zero attempts: the write gives up once the read fails. Going on as if the file were empty
    // would drop the precious key.
    EXPECT_EQ(files.replaces, 0);
    EXPECT_EQ(files.files[kFile], "[A]\r\nprecious=1\r\n");
}

TEST(IniProfileStore, ASnapshotReadsTheFileOnceForAllItsReads) {
    FakeFiles files;
    files.files[kFile] = "[A]\r\nk=1\r\ns=text\r\n";
    platform::IniProfileStore store(files);
    const std::unique_ptr<platform::ProfileSnapshot> snapshot = store.Snapshot(kFile);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(files.reads, 1);
    EXPECT_EQ(snapshot->ReadInt(L"A", L"k", 5), 1);
    EXPECT_EQ(snapshot->ReadString(L"A", L"s", L"", 260), L"text");
    // The size counts a terminating NUL, as in the Windows call: 3 leaves room for two characters,
    // so "text" is cut to "te".
    EXPECT_EQ(snapshot->ReadString(L"A", L"s", L"", 3), L"te");
    EXPECT_EQ(snapshot->ReadString(L"A", L"none", L"def", 260), L"def");
    EXPECT_EQ(snapshot->ReadInt(L"B", L"k", 5), 5);
    // Neither the missing key nor the missing section caused another read.
    EXPECT_EQ(files.reads, 1);
    files.readFails = true;
    // With the file unreadable the snapshot is still an object, one that answers with the
    // defaults, so it can be used without a null check.
    EXPECT_EQ(store.Snapshot(kFile)->ReadInt(L"A", L"k", 5), 5);
}

TEST(IniProfileStore, AFileAboveTheLimitReadsAsAbsentAndIsLeftAlone) {
    FakeFiles files;
    // The key comes first and the padding after it, so a reading cut off at the limit would still
    // find k=1. The whole is 12 bytes over the limit: 10 before the padding and 2 after.
    const std::string huge =
        "[A]\r\nk=1\r\n" + std::string(platform::kMaxProfileBytes, ';') + "\r\n";
    files.files[kFile] = huge;
    platform::IniProfileStore store(files);
    EXPECT_EQ(store.ReadInt(kFile, L"A", L"k", 5), 5);
    EXPECT_EQ(files.lastMaxBytes, platform::kMaxProfileBytes);
    EXPECT_EQ(store.Snapshot(kFile)->ReadInt(L"A", L"k", 5), 5);
    EXPECT_FALSE(store.WriteString(kFile, L"A", L"k", L"2"));
    EXPECT_EQ(files.replaces, 0);
    EXPECT_EQ(files.files[kFile], huge);
}

TEST(IniProfileStore, RefusesWhatCannotBeStoredAndEndsTextsAtNul) {
    FakeFiles files;
    platform::IniProfileStore store(files);
    // Written as it stands, this value would end its line and start a [Common] section with a key
    // of its own, so the write is refused.
    EXPECT_FALSE(store.WriteString(kFile, L"A", L"k", L"x\r\n[Common]\r\nVersionCheck=y"));
    EXPECT_FALSE(store.WriteString(L"", L"A", L"k", L"1"));
    EXPECT_EQ(files.replaces, 0);

    // The explicit lengths carry the NULs into the strings. Each text ends at its first NUL,
    // giving A, k and 1. The line break in the value lies behind the NUL, so it is no ground for
    // refusal here.
    EXPECT_TRUE(store.WriteString(kFile, std::wstring(L"A\0B", 3), std::wstring(L"k\0j", 3),
                                  std::wstring(L"1\0\r\n[X]", 7)));
    EXPECT_EQ(files.files[kFile], "[A]\r\nk=1\r\n");
    EXPECT_EQ(store.ReadString(kFile, L"A", L"k", L"", 260), L"1");
}

}  // namespace
