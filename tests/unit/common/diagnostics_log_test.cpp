// The diagnostics log: its line format, what a URL keeps, the rotation's bounds, lines from
// many threads, and a process killed while it writes.
#include "common/diagnostics_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/path_separator.h"
#include "platform/std_file_system.h"
#include "platform/text_encoding.h"
#include "support/headless_platform.h"

namespace {
namespace fs = std::filesystem;
using platform::NativePath;

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start) + "<cut>");
    return lines;
}

bool IsWholeLine(const std::string& line) {
    static const std::regex shape(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z [^ ]+ [^\x00-\x1f]*)");
    return std::regex_match(line, shape);
}

// A fresh folder per test, with its trailing separator.
class LogFolderTest : public ::testing::Test {
  protected:
    LogFolderTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / (std::string("quentessal-diag-") + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
        folder_ = path_.wstring() + common::kPathSeparator;
    }
    ~LogFolderTest() override {
        diagnostics::Close();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path path_;
    std::wstring folder_;
};

TEST(DiagnosticsLineTest, StampCategoryAndOneLineOfText) {
    struct Case {
        std::int64_t unixMs;
        const char* category;
        std::string text;
        std::string line;
    } cases[] = {
        {0, "start", "client 3.0.0.0", "1970-01-01T00:00:00.000Z start client 3.0.0.0\n"},
        {1798904594123, "navigate", "error HTTP 404",
         "2027-01-02T15:43:14.123Z navigate error HTTP 404\n"},
        // A line break or tab from a page or a server cannot start a line of its own.
        {1798904594123, "update", "served \"3.1\nfake line\r\tx\"",
         "2027-01-02T15:43:14.123Z update served \"3.1 fake line  x\"\n"},
        {0, "two words", "x", "1970-01-01T00:00:00.000Z two-words x\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(diagnostics::FormatLine(c.unixMs, c.category, c.text), c.line) << c.text;
}

TEST(DiagnosticsLineTest, LongTextIsCutOnACharacter) {
    // "游" is three bytes: a cut never leaves half of it.
    std::string text = "a";
    while (text.size() < diagnostics::kMaxTextBytes + 10)
        text += "游";
    const std::string line = diagnostics::FormatLine(0, "c", text);
    const std::string body = line.substr(std::string("1970-01-01T00:00:00.000Z c ").size());
    ASSERT_EQ(body.back(), '\n');
    EXPECT_LE(body.size() - 1, diagnostics::kMaxTextBytes);
    EXPECT_EQ((body.size() - 2) % 3, 0u) << "a whole number of characters after the 'a'";
}

TEST(DiagnosticsUrlTest, SchemeHostPortAndPathAtMost) {
    const struct {
        const wchar_t* url;
        const char* logged;
    } cases[] = {
        {L"http://localhost:48741/vlmr/wd/index.html?wd_username=player7&mid=ABC#top",
         "http://localhost:48741/vlmr/wd/index.html"},
        {L"https://user:secret@game.example/path;x?q", "https://game.example/path;x"},
        {L"http://host.example?only=query", "http://host.example"},
        {L"http://host.example#fragment", "http://host.example"},
        {L"http://主机.example/游戏", "http://主机.example/游戏"},
        {L"about:blank", "about:"},
        {L"mailto:player@example.com?subject=x", "mailto:"},
        {L"javascript:alert(document.cookie)", "javascript:"},
        {L"wd_username=player7", "(no URL)"},
        {L"", "(no URL)"},
        {L"://nothing", "(no URL)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(diagnostics::UrlForLog(c.url), c.logged) << platform::WideToUtf8(c.url);
}

TEST_F(LogFolderTest, TheFolderIsTheClientsUnderTheLocalData) {
    headless::HeadlessPlatform platform;
    platform.system.localAppDataFolder = folder_;
    const wchar_t sep = common::kPathSeparator;
    const std::wstring expected =
        folder_ + L"KestoMarwen游戏" + sep + L"vlmr" + sep + L"Diagnostics" + sep;
    EXPECT_EQ(diagnostics::LogFolder(), expected);
    EXPECT_TRUE(fs::is_directory(NativePath(expected)));
    EXPECT_EQ(diagnostics::LogFilePath(expected, 0), expected + L"quentessal.log");
    EXPECT_EQ(diagnostics::LogFilePath(expected, 2), expected + L"quentessal.2.log");

    platform.system.localAppDataFolder.clear();
    EXPECT_EQ(diagnostics::LogFolder(), L"");
}

TEST_F(LogFolderTest, RotationKeepsTheFilesAndTheirSizesBounded) {
    diagnostics::LogLimits limits;
    limits.maxFileBytes = 2000;
    limits.oldFiles = 2;
    for (int round = 0; round < 2; ++round) {  // the second round appends to the first's
        ASSERT_TRUE(diagnostics::Open(folder_, limits));
        for (int i = 0; i < 400; ++i)
            diagnostics::Note("test", "line " + std::to_string(round * 1000 + i));
        diagnostics::Close();
    }
    std::vector<std::string> all;  // oldest first
    for (int index = limits.oldFiles; index >= 0; --index) {
        const std::wstring path = diagnostics::LogFilePath(folder_, index);
        ASSERT_TRUE(fs::exists(NativePath(path))) << index;
        EXPECT_LE(fs::file_size(NativePath(path)), limits.maxFileBytes) << index;
        for (const std::string& line : LinesOf(ReadAll(path))) {
            EXPECT_TRUE(IsWholeLine(line)) << line;
            all.push_back(line);
        }
    }
    EXPECT_FALSE(fs::exists(NativePath(diagnostics::LogFilePath(folder_, 3))));
    EXPECT_EQ(std::distance(fs::directory_iterator(path_), fs::directory_iterator()), 3);
    // The newest lines are kept, in order, ending with the last one written.
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all.back().find(" test line 1399"), std::string::npos) << all.back();
    for (std::size_t i = 1; i < all.size(); ++i) {
        const int before = std::stoi(all[i - 1].substr(all[i - 1].rfind(' ') + 1));
        const int after = std::stoi(all[i].substr(all[i].rfind(' ') + 1));
        EXPECT_EQ(after, before == 399 ? 1000 : before + 1) << all[i];
    }
}

TEST_F(LogFolderTest, LinesFromManyThreadsAreWrittenOrCounted) {
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 500;
    for (const std::size_t maxPending : {std::size_t{100000}, std::size_t{3}}) {
        fs::remove(path_ / "quentessal.log");
        diagnostics::LogLimits limits;
        limits.maxFileBytes = 10 * 1024 * 1024;
        limits.maxPendingLines = maxPending;
        ASSERT_TRUE(diagnostics::Open(folder_, limits));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kLinesEach; ++i)
                    diagnostics::Note("thread" + std::to_string(t), std::to_string(i));
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        diagnostics::Close();
        diagnostics::Note("late", "after the close: dropped");
        int written = 0;
        int dropped = 0;
        const std::regex droppedLine(R"(.* diagnostics (\d+) lines dropped)");
        for (const std::string& line : LinesOf(ReadAll(folder_ + L"quentessal.log"))) {
            ASSERT_TRUE(IsWholeLine(line)) << line;
            std::smatch m;
            if (std::regex_match(line, m, droppedLine))
                dropped += std::stoi(m[1]);
            else if (line.find(" thread") != std::string::npos)
                ++written;
            else
                ADD_FAILURE() << line;
        }
        EXPECT_EQ(written + dropped, kThreads * kLinesEach) << maxPending;
        if (maxPending > kThreads * kLinesEach) {
            EXPECT_EQ(dropped, 0);
        }
    }
}

TEST_F(LogFolderTest, TheWebProcessEndNamesThePageWithoutItsQuery) {
    ASSERT_TRUE(diagnostics::Open(folder_));
    diagnostics::NoteWebProcessEnded(L"http://localhost:48101/vlmr/wd/game.html?wd_username=p7");
    diagnostics::Close();
    const std::string text = ReadAll(diagnostics::LogFilePath(folder_, 0));
    EXPECT_NE(text.find(" web the web process ended unexpectedly under "
                        "http://localhost:48101/vlmr/wd/game.html\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("p7"), std::string::npos) << text;
}

#ifndef _WIN32
// A process killed while it writes leaves whole lines; at most the very last one is cut.
TEST_F(LogFolderTest, AKillWhileWritingLeavesWholeLines) {
    diagnostics::LogLimits limits;
    limits.maxFileBytes = 64 * 1024;
    limits.oldFiles = 2;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!diagnostics::Open(folder_, limits))
            _exit(3);
        const std::string text(200, 'x');
        for (long i = 0;; ++i)
            diagnostics::Note("loop", std::to_string(i) + " " + text);
    }
    // Killed once it has rotated at least once, so the kill meets a busy writer.
    const fs::path first = NativePath(diagnostics::LogFilePath(folder_, 1));
    while (!fs::exists(first)) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the writer ended by itself";
        std::this_thread::yield();
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    for (int index = limits.oldFiles; index >= 0; --index) {
        const std::wstring path = diagnostics::LogFilePath(folder_, index);
        if (!fs::exists(NativePath(path)))
            continue;
        const std::vector<std::string> lines = LinesOf(ReadAll(path));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool cut = lines[i].ends_with("<cut>");
            if (cut) {
                EXPECT_EQ(index, 0) << "only the file being written can end in a cut line";
                EXPECT_EQ(i + 1, lines.size()) << "a cut line is the last one";
            } else {
                EXPECT_TRUE(IsWholeLine(lines[i])) << lines[i];
            }
        }
    }
}
#endif

}  // namespace
