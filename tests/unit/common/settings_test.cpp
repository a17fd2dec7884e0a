// The settings operations and the data folder on real files, one fresh folder per test.
#include "common/settings.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/data_folder.h"
#include "common/path_separator.h"
#include "platform/std_file_system.h"
#include "platform/text_encoding.h"
#include "support/headless_platform.h"

namespace {

namespace fs = std::filesystem;
using namespace common;

// N counts the literal's terminating NUL, hence N - 1. NULs inside the text are kept, where a
// std::string built from the bare pointer would stop at the first one.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// Binary mode keeps \r\n as two bytes on Windows, so comparisons see the exact bytes. A file that
// cannot be opened reads as an empty string.
std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content but creates no folder: the parent must exist, or nothing is written
// and no error is raised.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(platform::NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own root folder, and the platform's application-data folder points into it,
// so the settings calls work on real files without touching the user's. The folder must be set
// before the first path is asked for, because a data folder once found is kept.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        // The counter separates fixtures made within one process, and the clock ticks make a clash
        // between processes unlikely.
        static std::atomic<unsigned> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        root_ = fs::temp_directory_path() /
                ("quentessal-common-" + std::to_string(ticks) + "-" + std::to_string(counter++));
        fs::create_directories(root_);
        platform_.system.appDataFolder = platform::WidePath(root_);
    }
    ~SettingsTest() override {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static std::wstring Sep() { return std::wstring(1, kPathSeparator); }
    std::wstring ExpectedDataFolder() const {
        return platform::WidePath(root_) + Sep() + L"KestoMarwen游戏" + Sep() + L"vlmr" + Sep();
    }

    headless::HeadlessPlatform platform_;
    fs::path root_;
};

TEST_F(SettingsTest, DataFolderIsCreatedWithAllItsMissingParents) {
    // Neither Roaming nor deeper exists yet, and the folder ends in a separator. The expected path
    // has just one separator there, so none is doubled.
    platform_.system.appDataFolder = platform::WidePath(root_ / "Roaming" / "deeper") + Sep();
    const std::wstring expected = platform::WidePath(root_ / "Roaming" / "deeper") + Sep() +
                                  L"KestoMarwen游戏" + Sep() + L"vlmr" + Sep();
    EXPECT_EQ(GetDataFolder(), expected);
    EXPECT_TRUE(fs::is_directory(platform::NativePath(expected)));
    EXPECT_EQ(GetSettingsIniPath(), expected + L"Tessal.ini");

    // Once per process: a later change of the application-data folder is not seen.
    platform_.system.appDataFolder = platform::WidePath(root_);
    EXPECT_EQ(GetDataFolder(), expected);
}

TEST_F(SettingsTest, UpgradeFolderIsCreatedByEveryCall) {
    const std::wstring upgrade = ExpectedDataFolder() + L"Upgrade" + Sep();
    EXPECT_EQ(GetUpgradeFolder(), upgrade);
    EXPECT_TRUE(fs::is_directory(platform::NativePath(upgrade)));
    EXPECT_EQ(GetLastUpgradeIniPath(), upgrade + L"LastUpgrade.ini");
    EXPECT_EQ(GetUpgradeExePath(), upgrade + L"QuenTessalUpgrade.exe");

    // The data folder's path is remembered, but its presence on disk is not taken for granted: the
    // next call has to build the whole chain again.
    fs::remove_all(platform::NativePath(ExpectedDataFolder()));
    EXPECT_EQ(GetUpgradeFolder(), upgrade);
    EXPECT_TRUE(fs::is_directory(platform::NativePath(upgrade)));
}

TEST_F(SettingsTest, WhereCachesLiveApartTheUpgradeFolderIsAmongThem) {
    // Linux: the downloaded installer goes with the user's caches, not the data folder.
    platform_.system.cacheFolder = platform::WidePath(root_ / "cache");
    const std::wstring cache =
        platform::WidePath(root_ / "cache") + Sep() + L"KestoMarwen游戏" + Sep() + L"vlmr" + Sep();
    EXPECT_EQ(GetCacheFolder(), cache);
    EXPECT_EQ(GetUpgradeFolder(), cache + L"Upgrade" + Sep());
    EXPECT_TRUE(fs::is_directory(platform::NativePath(cache + L"Upgrade" + Sep())));
    EXPECT_EQ(GetUpgradeExePath(), cache + L"Upgrade" + Sep() + L"QuenTessalUpgrade.exe");
    // The data folder must not get an Upgrade folder as well, or the installer would have two
    // possible places.
    EXPECT_FALSE(fs::exists(platform::NativePath(ExpectedDataFolder() + L"Upgrade")));
}

TEST_F(SettingsTest, ReadsGiveDefaultsWithoutAFileAndCreateNone) {
    EXPECT_EQ(ReadIniString(L"Common", L"Refer", L"Zazodovir", L""), L"Zazodovir");
    EXPECT_EQ(ReadIniString(L"Install", L"InstallTime", L""), L"");
    EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 0), 0);
    EXPECT_EQ(ReadIniInt(L"Common", L"TopMost", 5), 5);
    // Asking for values, even missing ones, must not leave an empty settings file behind.
    EXPECT_FALSE(fs::exists(platform::NativePath(GetSettingsIniPath())));
}

TEST_F(SettingsTest, WriteThenReadRoundTrip) {
    WriteIniString(L"Common", L"RunCount", L"1");
    WriteIniString(L"Install", L"InstallTime", L"2025-12-17 19:33:20");
    WriteIniString(L"Common", L"UID", L"游戏");
    WriteIniString(L"Common", L"RunCount", L"2");

    EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 0), 2);
    // Section and key names match without regard to case: install finds [Install].
    EXPECT_EQ(ReadIniString(L"install", L"installtime", L""), L"2025-12-17 19:33:20");
    EXPECT_EQ(ReadIniString(L"Common", L"UID", L"vlmr"), L"游戏");
    // The second RunCount write changes the line in place, so the key stays ahead of UID and
    // appears once. Text is stored as UTF-8 without a byte order mark, and lines end in \r\n.
    EXPECT_EQ(ReadBytes(GetSettingsIniPath()),
              "[Common]\r\nRunCount=2\r\nUID=\xE6\xB8\xB8\xE6\x88\x8F\r\n"
              "[Install]\r\nInstallTime=2025-12-17 19:33:20\r\n");
}

TEST_F(SettingsTest, WriteKeepsCommentsBlankLinesAndOtherSections) {
    const std::string before =
        "; written by the installer\r\n"
        "\r\n"
        "[Common]\r\n"
        "VersionCheck = http://localhost:48104/marwen/vlmr/official/app.ini\r\n"
        "RunCount=4\r\n"
        "; keep me\r\n"
        "\r\n"
        "[Install]\r\n"
        "InstallType=2\r\n";
    WriteBytes(GetSettingsIniPath(), before);

    // Three kinds of write: RunCount exists and changes in place, ActiveCount is new in a known
    // section, and [Error] is a new section. ActiveCount goes right after the last key of
    // [Common], before the comment and blank line that follow, while [Error] goes to the end. The
    // spaces around the equals sign of VersionCheck survive, as that line is not touched.
    WriteIniString(L"Common", L"RunCount", L"5");
    WriteIniString(L"Common", L"ActiveCount", L"1");
    WriteIniString(L"Error", L"ErrorUrl", L"http://localhost:48101/vlmr/wd/index.html?a=1");

    EXPECT_EQ(ReadBytes(GetSettingsIniPath()),
              "; written by the installer\r\n"
              "\r\n"
              "[Common]\r\n"
              "VersionCheck = http://localhost:48104/marwen/vlmr/official/app.ini\r\n"
              "RunCount=5\r\n"
              "ActiveCount=1\r\n"
              "; keep me\r\n"
              "\r\n"
              "[Install]\r\n"
              "InstallType=2\r\n"
              "[Error]\r\n"
              "ErrorUrl=http://localhost:48101/vlmr/wd/index.html?a=1\r\n");
    EXPECT_EQ(ReadIniInt(L"Install", L"InstallType", 0), 2);
}

TEST_F(SettingsTest, WritesReplaceTheFileAndLeaveNoTemporaryFile) {
    // Several writes in a row, as a temporary file left by any one of them would show up in the
    // listing below.
    for (int i = 0; i < 5; ++i)
        WriteIniString(L"Common", L"RunCount", std::to_wstring(i));
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(platform::NativePath(GetDataFolder()))) {
        names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<fs::path>{fs::path("Tessal.ini")});
    EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", -1), 4);
}

TEST_F(SettingsTest, ValuesAreCutAt259Utf16Units) {
    // This character takes two UTF-16 units, but a single wchar_t where wchar_t has 32 bits. The
    // limit is in UTF-16 units, so the length of the wstring would not be a portable measure.
    const std::wstring emoji = L"\U0001F600";
    WriteIniString(L"Error", L"ErrorUrl", L"http://h/" + std::wstring(300, L'x'));
    // 258 units and the pair make 260, one too many, so the pair is dropped whole rather than
    // split. With 257 units in the next value the pair ends exactly at 259 and is kept, and only
    // the tail is lost.
    WriteIniString(L"Error", L"Pair", std::wstring(258, L'z') + emoji + L"tail");
    WriteIniString(L"Error", L"Fits", std::wstring(257, L'z') + emoji + L"tail");

    const std::wstring url = ReadIniString(L"Error", L"ErrorUrl", L"");
    // The prefix has 9 characters, which leaves 250 of the 300 x: 9 + 250 = 259.
    EXPECT_EQ(url, L"http://h/" + std::wstring(250, L'x'));
    const std::wstring pair = ReadIniString(L"Error", L"Pair", L"");
    EXPECT_EQ(pair, std::wstring(258, L'z'));  // the pair would end past unit 259
    const std::wstring fits = ReadIniString(L"Error", L"Fits", L"");
    EXPECT_EQ(fits, std::wstring(257, L'z') + emoji);
    EXPECT_EQ(platform::Utf16Length(fits), 259u);
    // The file keeps the whole values.
    EXPECT_NE(ReadBytes(GetSettingsIniPath()).find(platform::WideToUtf8(emoji + L"tail")),
              std::string::npos);
}

TEST_F(SettingsTest, BrokenFilesGiveDefaultsAndLoseNothing) {
    struct Case {
        const char* name;
        std::string before;
        // The exact bytes the write appends. The old content must stay in front of them unchanged,
        // byte for byte.
        std::string addedByWrite;
    };
    // In none of these does RunCount=9 belong to a section named Common, so it must not be read.
    // The first file uses bare \n and ends without one, so the addition starts with \n and uses it
    // throughout. The last begins with a UTF-16 little-endian mark, so the addition has two bytes
    // per character. In "\0001" the octal escape ends after three digits: it is a NUL followed by
    // the digit 1.
    const std::vector<Case> cases = {
        {"binary junk", Bytes("\x00\x01\xFF\xFE[Common\x80]\nRunCount=9\n\xC0\xAF\x7F junk"),
         "\n[Common]\nRunCount=1\n"},
        {"no sections", "RunCount=9\r\nUID=x\r\n", "[Common]\r\nRunCount=1\r\n"},
        {"header without ]", "[Common\r\nRunCount=9\r\n", "[Common]\r\nRunCount=1\r\n"},
        {"UTF-16 junk", Bytes("\xFF\xFE\x00\xD8[\0C\0"),
         Bytes("\r\0\n\0[\0C\0o\0m\0m\0o\0n\0]"
               "\0\r\0\n\0R\0u\0n\0C\0o\0u\0n\0t"
               "\0=\0001\0\r\0\n\0")},
    };
    for (const Case& c : cases) {
        WriteBytes(GetSettingsIniPath(), c.before);
        // The default 7 differs from the 9 in the files, so a value picked up from the wrong place
        // would show.
        EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 7), 7) << c.name;
        EXPECT_EQ(ReadIniString(L"Common", L"UID", L"vlmr"), L"vlmr") << c.name;
        WriteIniString(L"Common", L"RunCount", L"1");
        EXPECT_EQ(ReadBytes(GetSettingsIniPath()), c.before + c.addedByWrite) << c.name;
        // The appended section must also be found again behind the damaged content, not only be
        // written.
        EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 7), 1) << c.name;
    }
}

TEST_F(SettingsTest, AnExplicitFileIsReadAndWrittenInsteadOfTheSettings) {
    const std::wstring appIni = platform::WidePath(root_) + Sep() + L"app.ini";
    WriteBytes(appIni, "[version]\r\ncurrentversion=3.0.1\r\nupgraderange=2900-3100,3000\r\n");
    // The same section and key with another value in each file, so the answer tells which of the
    // two was read.
    WriteBytes(GetSettingsIniPath(), "[version]\r\ncurrentversion=settings\r\n");

    EXPECT_EQ(ReadIniString(L"version", L"currentversion", L"", appIni), L"3.0.1");
    EXPECT_EQ(ReadIniString(L"version", L"currentversion", L""), L"settings");
    EXPECT_EQ(ReadIniString(L"version", L"upgraderange", L"", appIni), L"2900-3100,3000");

    // The folder for this file comes from asking for its path; the write itself is given no folder
    // to prepare.
    WriteIniString(L"version", L"lastUpgradeVer", L"3.0.1", GetLastUpgradeIniPath());
    EXPECT_EQ(ReadBytes(GetLastUpgradeIniPath()), "[version]\r\nlastUpgradeVer=3.0.1\r\n");
    // The settings file has a [version] section but not this key: the write went to the explicit
    // file alone.
    EXPECT_EQ(ReadIniString(L"version", L"lastUpgradeVer", L"none"), L"none");
}

TEST_F(SettingsTest, AnUnknownApplicationDataFolderNamesNoFile) {
    // An empty folder makes every path built on it empty as well. A bare file name or a relative
    // path would instead land in the current folder, which the checks further down look at.
    platform_.system.appDataFolder = L"";
    EXPECT_EQ(GetDataFolder(), L"");
    EXPECT_EQ(GetSettingsIniPath(), L"");
    EXPECT_EQ(GetUpgradeFolder(), L"");
    EXPECT_EQ(GetLastUpgradeIniPath(), L"");
    // The default goes through the same trimming as a stored value: the trailing blanks go first,
    // then the enclosing quotes.
    EXPECT_EQ(ReadIniString(L"Common", L"Refer", L"\"Zazodovir\"  "), L"Zazodovir");
    EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 3), 3);
    WriteIniString(L"Common", L"RunCount", L"1");
    EXPECT_FALSE(fs::exists(fs::current_path() / u8"KestoMarwen游戏"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "Tessal.ini"));

    // The folder is built once it is known.
    platform_.system.appDataFolder = platform::WidePath(root_);
    // An empty answer is not remembered, unlike a folder that was found, so a later call can still
    // succeed.
    EXPECT_EQ(GetDataFolder(), ExpectedDataFolder());
}

TEST_F(SettingsTest, CreateFolderPath) {
    EXPECT_FALSE(CreateFolderPath(nullptr));
    EXPECT_FALSE(CreateFolderPath(L""));
    const std::wstring plain = platform::WidePath(root_ / "a" / "b");  // no separator at the end
    EXPECT_TRUE(CreateFolderPath(plain));
    EXPECT_TRUE(fs::is_directory(platform::NativePath(plain)));
    // A folder that is already there counts as success, and a separator at the end makes no
    // difference.
    EXPECT_TRUE(CreateFolderPath(plain + Sep()));

    const std::wstring file = platform::WidePath(root_) + Sep() + L"file";
    WriteBytes(file, "x");
    // A regular file stands where a parent folder is needed, so the folder below it cannot be made
    // and the call has to say so.
    EXPECT_FALSE(CreateFolderPath(file + Sep() + L"below" + Sep()));
}

// A write reads the whole file, changes one line and replaces the whole. If two threads did this
// at the same time, the later replacement would wipe out the key that the other had just added.
// Each thread therefore writes 40 keys of its own, and all 80 must be there at the end.
TEST_F(SettingsTest, WritesFromTwoThreadsLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 40; ++i) {
                WriteIniString(L"Common", L"K" + std::to_wstring(t) + L"_" + std::to_wstring(i),
                               std::to_wstring(i));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 40; ++i) {
            // The default -1 is none of the values written, so a lost key cannot pass for a stored
            // one.
            EXPECT_EQ(
                ReadIniInt(L"Common", L"K" + std::to_wstring(t) + L"_" + std::to_wstring(i), -1),
                i);
        }
    }
}

}  // namespace

namespace {

// The names in the data folder, sorted.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no set order, so they are sorted before being compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SettingsTest, ASettingsFileThatIsAFolderReadsAsAbsentAndIsNeverReplaced) {
    const fs::path settings = platform::NativePath(GetSettingsIniPath());
    // The folder has something in it, so a write that tried to clear the name away would show in
    // the listing.
    fs::create_directories(settings / "inside");
    EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 7), 7);
    EXPECT_EQ(ReadIniString(L"Common", L"UID", L"vlmr"), L"vlmr");
    WriteIniString(L"Common", L"RunCount", L"1");
    EXPECT_TRUE(fs::is_directory(settings));
    EXPECT_EQ(FolderNames(settings), std::vector<std::string>{"inside"});
    // The listing of the parent shows that the refused write left no temporary file beside the
    // folder.
    EXPECT_EQ(FolderNames(settings.parent_path()), std::vector<std::string>{"Tessal.ini"});
    std::string bytes;
    // With SIZE_MAX as the limit, size cannot be the reason for the refusal: it is the folder
    // itself that is refused.
    EXPECT_FALSE(platform_.files.ReadWholeFile(GetSettingsIniPath(), bytes, SIZE_MAX));
}

TEST_F(SettingsTest, ASettingsFileAboveAFewMegabytesReadsAsAbsentAndIsLeftAlone) {
    const fs::path settings = platform::NativePath(GetSettingsIniPath());
    // WriteBytes opens only the file, so its folder is made first.
    fs::create_directories(settings.parent_path());
    // What a page that failed on a huge URL once left there.
    const std::string huge =
        "[Common]\r\nRunCount=5\r\nUID=x\r\n[Error]\r\nErrorUrl=" + std::string(5 << 20, 'a') +
        "\r\n";
    WriteBytes(GetSettingsIniPath(), huge);
    // RunCount and UID stand at the very start of the file, so reading just the part below the
    // limit would give 5 and x. The defaults show that the file is refused as a whole.
    EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 7), 7);
    EXPECT_EQ(ReadIniString(L"Common", L"UID", L"vlmr"), L"vlmr");
    EXPECT_EQ(IniReader().ReadString(L"Common", L"UID", L"vlmr"), L"vlmr");
    WriteIniString(L"Common", L"RunCount", L"1");
    EXPECT_EQ(fs::file_size(settings), huge.size());
    // The first 40 bytes include the RunCount line, which ends at byte 22, so a change of that
    // value would be seen here. The size check above covers an appended line or a cut.
    EXPECT_EQ(ReadBytes(GetSettingsIniPath()).substr(0, 40), huge.substr(0, 40));
}

TEST_F(SettingsTest, AReaderAnswersItsReadsFromOneReading) {
    WriteBytes(GetSettingsIniPath(), "[Common]\r\nUID=x\r\nTopMost=1\r\n");
    // The file is read when the reader is made, not at its first question, so the write that
    // follows comes too late for it.
    IniReader reader;
    // What is written afterwards is not seen by it; the operations read it.
    WriteIniString(L"Common", L"UID", L"y");
    EXPECT_EQ(reader.ReadString(L"Common", L"UID", L"vlmr"), L"x");
    EXPECT_EQ(reader.ReadInt(L"Common", L"TopMost", 0), 1);
    // A key missing from that one reading gives the default, without another look at the file.
    EXPECT_EQ(reader.ReadString(L"Common", L"Refer", L"Zazodovir"), L"Zazodovir");
    EXPECT_EQ(ReadIniString(L"Common", L"UID", L"vlmr"), L"y");
}

#ifndef _WIN32
TEST_F(SettingsTest, ADeviceOrPipeUnderTheSettingsNameReadsAsAbsent) {
    // Nodes of the test's own, never the system's: a fault that replaced the link's target
    // would otherwise replace /dev/zero for the whole machine (the tests may run as root).
    // The endless device (/dev/zero's numbers) only where this user may make one.
    std::vector<fs::path> nodes{root_ / "pipe"};
    // Nobody holds the other end of this pipe, so a plain blocking open for reading would wait
    // forever and hang the test.
    ASSERT_EQ(mkfifo(nodes[0].c_str(), 0600), 0);
    // Making a device node usually takes root's rights. Where it fails the test goes on with the
    // pipe alone.
    if (mknod((root_ / "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        nodes.push_back(root_ / "zero");
    const fs::path settings = platform::NativePath(GetSettingsIniPath());
    fs::create_directories(settings.parent_path());
    for (const fs::path& node : nodes) {
        // Removes the link of the round before, not the node it points to.
        fs::remove(settings);
        fs::create_symlink(node, settings);
        EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 7), 7) << node;
        WriteIniString(L"Common", L"RunCount", L"1");
        // Still a link to the same node: the write neither replaced the link with a file nor moved
        // it elsewhere.
        EXPECT_EQ(fs::read_symlink(settings), node);
        EXPECT_FALSE(fs::is_regular_file(node)) << node << " was replaced";
    }
}

// Every kind of name under the settings file's name that is no regular file: a read gives
// the defaults at once (never waits on a pipe nor reads a device without end), a write
// leaves the name as it was; a link whose target can be made is written through.
TEST_F(SettingsTest, EveryKindOfNonRegularSettingsFileReadsAsAbsentAndKeepsItsKind) {
    const fs::path settings = platform::NativePath(GetSettingsIniPath());
    const fs::path folder = settings.parent_path();
    enum class Kind {
        Folder,
        Pipe,
        Device,
        LinkToPipe,
        LinkToDevice,
        Dangling,
        DanglingNoFolder,
        Loop,
        Self
    };
    const struct {
        const char* name;
        Kind kind;
        bool writtenThrough;  // the write makes the link's target, a file of its own
    } rows[] = {
        {"folder", Kind::Folder, false},
        {"pipe", Kind::Pipe, false},
        {"device", Kind::Device, false},
        {"link to a pipe", Kind::LinkToPipe, false},
        {"link to a device", Kind::LinkToDevice, false},
        {"dangling link", Kind::Dangling, true},
        {"dangling link into no folder", Kind::DanglingNoFolder, false},
        {"links in a loop", Kind::Loop, false},
        {"link to itself", Kind::Self, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty folder, so the listing at its end holds only what this row
        // made. Links in it are removed without being followed.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path target = folder / "target.ini";
        switch (row.kind) {
            case Kind::Folder:
                fs::create_directory(settings);
                break;
            case Kind::Pipe:
                ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
                break;
            case Kind::Device:
                // An endless device (/dev/zero's numbers) of the test's own, never the
                // system's: a fault that replaced it would do so for the whole machine.
                if (mknod(settings.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                    continue;  // only where this user may make one
                break;
            case Kind::LinkToPipe:
                ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
                // A relative link target is resolved from the folder of the link, so this names
                // the file beside it.
                fs::create_symlink("target.ini", settings);
                break;
            case Kind::LinkToDevice:
                if (mknod(target.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                    continue;
                fs::create_symlink("target.ini", settings);
                break;
            case Kind::Dangling:
                fs::create_symlink("target.ini", settings);
                break;
            case Kind::DanglingNoFolder:
                // The folder named missing does not exist, so the link's target cannot be made.
                // The write must fail and must not create that folder.
                fs::create_symlink(fs::path("missing") / "target.ini", settings);
                break;
            case Kind::Loop:
                // Tessal.ini points to other.ini and other.ini points back, so following the links
                // never reaches a file.
                fs::create_symlink("other.ini", settings);
                fs::create_symlink("Tessal.ini", folder / "other.ini");
                break;
            case Kind::Self:
                fs::create_symlink("Tessal.ini", settings);
                break;
        }
        // symlink_status looks at the name itself without following a link, so a link replaced by
        // a regular file would show as a change of type.
        const fs::file_type before = fs::symlink_status(settings).type();
        EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 7), 7);
        EXPECT_EQ(ReadIniString(L"Common", L"UID", L"vlmr"), L"vlmr");
        WriteIniString(L"Common", L"RunCount", L"1");
        EXPECT_EQ(fs::symlink_status(settings).type(), before) << "the name keeps its kind";
        if (row.writtenThrough) {
            // Only the dangling link into an existing folder gets here: the write created the
            // missing target, and the link still leads to it.
            EXPECT_EQ(ReadBytes(platform::WidePath(target)), "[Common]\r\nRunCount=1\r\n");
            EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 7), 1);
        } else {
            EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 7), 7);
        }
        // The same of the file system below the settings calls, each refusal on its own.
        std::string bytes;
        // This runs after the settings write on purpose: for the dangling link the target exists
        // only since then, and the read would fail before. SIZE_MAX rules out the size as a reason
        // to refuse.
        EXPECT_EQ(platform_.files.ReadWholeFile(GetSettingsIniPath(), bytes, SIZE_MAX),
                  row.writtenThrough);
        EXPECT_EQ(platform_.files.ReplaceFileContents(GetSettingsIniPath(), "[Common]\r\n"),
                  row.writtenThrough);
        EXPECT_EQ(fs::symlink_status(settings).type(), before);
        // The name being unchanged is not enough for a link: its target could have been replaced
        // by a regular file, so its type is checked too.
        if (row.kind == Kind::LinkToPipe) {
            EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::fifo);
        }
        if (row.kind == Kind::LinkToDevice) {
            EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::character);
        }
        // Nothing else appeared beside it: no temporary file left, no target made.
        std::vector<std::string> expected{"Tessal.ini"};
        // The target is listed where the row made it itself, or where the write made it through
        // the dangling link. The link into the missing folder adds no name.
        if (row.kind == Kind::LinkToPipe || row.kind == Kind::LinkToDevice || row.writtenThrough)
            expected.push_back("target.ini");
        if (row.kind == Kind::Loop)
            expected = {"Tessal.ini", "other.ini"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderNames(folder), expected);
    }
}

TEST_F(SettingsTest, AWriteGoesThroughALinkToItsTarget) {
    const fs::path real = root_ / "elsewhere" / "real.ini";
    fs::create_directories(real.parent_path());
    WriteBytes(platform::WidePath(real), "[Common]\r\nUID=x\r\n");
    const fs::path settings = platform::NativePath(GetSettingsIniPath());
    fs::create_directories(settings.parent_path());
    // The link lies two folders below root_, so two steps up lead to root_ and from there to
    // elsewhere/real.ini.
    fs::create_symlink(fs::path("..") / ".." / "elsewhere" / "real.ini", settings);

    WriteIniString(L"Common", L"RunCount", L"3");
    // A second write shows that the link survived the first one and is still followed.
    WriteIniString(L"Common", L"RunCount", L"4");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(settings)));
    EXPECT_EQ(ReadBytes(platform::WidePath(real)), "[Common]\r\nUID=x\r\nRunCount=4\r\n");
    EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 0), 4);
    // Any temporary file would have to be gone from the target's folder as well, not just from the
    // folder of the link.
    EXPECT_EQ(FolderNames(real.parent_path()), std::vector<std::string>{"real.ini"});
}

TEST_F(SettingsTest, TheDataFolderAndANewSettingsFileAreThePlayersAlone) {
    platform_.system.appDataFolder = platform::WidePath(root_ / "share") + Sep();
    const fs::path data = platform::NativePath(GetDataFolder());
    // The data folder's path ends in a separator, so the first parent_path only takes that off and
    // the second goes up one folder. Both folders that the client adds below the application-data
    // folder are thus checked.
    for (const fs::path& folder : {data, data.parent_path().parent_path()})
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    WriteIniString(L"Common", L"RunCount", L"1");
    // Mode 0600: nobody but the owner may read or write the new file.
    EXPECT_EQ(fs::status(platform::NativePath(GetSettingsIniPath())).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsTest, AWriteKeepsTheFilesModeAndFailsOnAReadOnlyFile) {
    const fs::path settings = platform::NativePath(GetSettingsIniPath());
    fs::create_directories(settings.parent_path());
    const struct {
        fs::perms mode;
        bool written;
    } cases[] = {
        {fs::perms(0600), true},  {fs::perms(0640), true}, {fs::perms(0644), true},
        {fs::perms(0444), false},  // read-only: as Windows refuses, whoever runs the client
        {fs::perms(0400), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The file is made anew for each row, since a read-only one left by the row before could
        // not be opened for writing by an ordinary user.
        fs::remove(settings);
        WriteBytes(GetSettingsIniPath(), "[Common]\r\nRunCount=1\r\n");
        // The mode is set after the content is written, as the read-only modes would otherwise
        // stop the test's own preparation.
        fs::permissions(settings, c.mode);
        WriteIniString(L"Common", L"RunCount", L"2");
        EXPECT_EQ(ReadIniInt(L"Common", L"RunCount", 0), c.written ? 2 : 1);
        // A replacement is a new file and would get a mode of its own, so the old mode has to be
        // carried over to it.
        EXPECT_EQ(fs::status(settings).permissions(), c.mode);
        EXPECT_EQ(FolderNames(settings.parent_path()), std::vector<std::string>{"Tessal.ini"});
    }
}

// A settings file of root's (0644) in the player's folder, the client run as the player: the
// player may replace files in the folder, but not write this one, so it is not replaced.
TEST_F(SettingsTest, AFileThePlayerMayNotWriteIsNotReplacedThroughTheFolder) {
    // Only root can give the folders to another user and then take on that user's identity in the
    // child.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make a file of another user";
    constexpr uid_t kPlayer = 65534;
    const fs::path settings = platform::NativePath(GetSettingsIniPath());
    fs::create_directories(settings.parent_path());
    WriteBytes(GetSettingsIniPath(), "[Common]\r\nRunCount=1\r\n");
    fs::permissions(settings, fs::perms(0644));
    // Hands over the data folder and each folder above it up to and including root_, but not the
    // settings file, which stays root's. The player can then replace names in the folder, so the
    // folder's rights alone would not stop the write.
    for (fs::path folder = settings.parent_path(); folder != root_.parent_path();
         folder = folder.parent_path()) {
        ASSERT_EQ(chown(folder.c_str(), kPlayer, kPlayer), 0);
    }
    // Giving up root cannot be undone, so it happens in a child process; the parent keeps its
    // rights for the checks and the cleanup.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group any more.
        if (setgid(kPlayer) != 0 || setuid(kPlayer) != 0)
            _exit(2);
        WriteIniString(L"Common", L"RunCount", L"2");
        // _exit ends the child without running the rest of the test or the fixture's destructor,
        // which would delete the folder under the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit status of 2 means the child could not become the player. The write would then prove
    // nothing, so the test stops here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat st {};
    ASSERT_EQ(stat(settings.c_str(), &st), 0);
    // A replacement made by the child would belong to the player, so the owner gives it away even
    // if the content were the same.
    EXPECT_EQ(st.st_uid, 0u) << "the file is still root's own";
    EXPECT_EQ(ReadBytes(GetSettingsIniPath()), "[Common]\r\nRunCount=1\r\n");
    EXPECT_EQ(FolderNames(settings.parent_path()), std::vector<std::string>{"Tessal.ini"});
}
#endif

}  // namespace
