/*
 * Formats facts as single text lines and appends them to a size-limited, rotated log file from a
 * thread of its own. Note stamps and formats the line on the calling thread, and Log::Post queues
 * it under the mutex. The writer thread swaps the whole queue out and hands it to LogFile, which
 * counts bytes and rotates. The queue, the drop counter and the two state flags are what callers
 * and writer share. Open must succeed before lines are kept, and Close drains the queue before it
 * joins the thread.
 */
#include "common/diagnostics_log.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/data_folder.h"
#include "common/path_separator.h"
#include "platform/platform.h"
#include "platform/std_file_system.h"
#include "platform/text_encoding.h"

namespace diagnostics {
namespace fs = std::filesystem;
namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The writer side: owns the open file, its size and the rotation. Only the writer thread
// touches it once the thread runs.
class LogFile {
  public:
    LogFile(std::wstring folder, const LogLimits& limits)
        : folder_(std::move(folder)), limits_(limits) {}

    bool OpenCurrent() {
        const fs::path path = platform::NativePath(LogFilePath(folder_, 0));
        out_.open(path, std::ios::binary | std::ios::app);
        if (!out_)
            return false;
        // The file may hold lines of earlier runs, and these count towards the limit too. An
        // unreadable size counts as 0.
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        size_ = ec ? 0 : size;
        return true;
    }

    // Rotates before the write that would pass the limit: with 262144 bytes allowed, 262100
    // written and a line of 60, the line goes to a new file. An empty file is not rotated, so a
    // line longer than the limit is still written whole.
    void Append(const std::string& line) {
        if (size_ > 0 && size_ + line.size() > limits_.maxFileBytes && !rotationBlocked_)
            Rotate();
        if (!out_.is_open())
            return;
        out_.write(line.data(), static_cast<std::streamsize>(line.size()));
        size_ += line.size();
    }

    void Flush() {
        if (out_.is_open())
            out_.flush();
    }

  private:
    // quentessal.log becomes quentessal.1.log, each old file moves one up, and the oldest
    // goes (with no old files, the current one starts afresh). The current file is moved
    // aside first: where it cannot be (Windows, while another start of the client has it
    // open), nothing moves and this log grows past its size until it is opened again,
    // rather than pushing the old files out one by one.
    void Rotate() {
        out_.close();
        std::error_code ec;
        const fs::path aside = platform::NativePath(folder_ + L"quentessal.rotating");
        fs::remove(aside, ec);  // left by a client that ended in the middle of a rotation
        fs::rename(platform::NativePath(LogFilePath(folder_, 0)), aside, ec);
        if (ec) {
            rotationBlocked_ = true;
        } else {
            // The oldest goes first so that each rename finds its target name free: with three old
            // files, 3 is removed, 2 becomes 3, 1 becomes 2, and the file set aside becomes 1.
            // Errors are ignored because a young log has gaps in the row. With no old files this
            // index names the current file, which has already been moved away.
            fs::remove(platform::NativePath(LogFilePath(folder_, limits_.oldFiles)), ec);
            for (int i = limits_.oldFiles; i >= 2; --i) {
                fs::rename(platform::NativePath(LogFilePath(folder_, i - 1)),
                           platform::NativePath(LogFilePath(folder_, i)), ec);
            }
            if (limits_.oldFiles >= 1)
                fs::rename(aside, platform::NativePath(LogFilePath(folder_, 1)), ec);
            // Deletes the file set aside when no old files are kept; after a successful rename to
            // 1 there is nothing left to remove.
            fs::remove(aside, ec);
        }
        // Needed on both paths: it starts a new file after a rotation, and continues the old one,
        // with its size read again, when the rotation was blocked.
        OpenCurrent();
    }

    std::wstring folder_;
    LogLimits limits_;
    std::ofstream out_;
    std::uintmax_t size_ = 0;
    bool rotationBlocked_ = false;
};

// Owns the queue and the writer thread. open_ is true exactly while a writer has been started and
// not yet told to stop.
class Log {
  public:
    ~Log() { Close(); }

    bool Open(const std::wstring& folder, const LogLimits& limits) {
        // Joins any earlier writer first: assigning to a std::thread that is still joinable would
        // end the process.
        Close();
        auto file = std::make_unique<LogFile>(folder, limits);
        // Opened before the thread starts, so that a failure can be returned to the caller and
        // leaves the log closed.
        if (!file->OpenCurrent())
            return false;
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.clear();
        dropped_ = 0;
        stopping_ = false;
        maxPending_ = limits.maxPendingLines;
        open_ = true;
        writer_ = std::thread([this, f = std::move(file)]() mutable { Write(*f); });
        return true;
    }

    void Close() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!open_)
                return;
            open_ = false;
            stopping_ = true;
        }
        // Signalled and joined without the mutex, which the writer needs to take the last batch;
        // joining under it would deadlock.
        wake_.notify_one();
        writer_.join();
    }

    void Post(std::string line) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!open_)
                return;
            // A full queue drops the new line, not an old one. No wake-up is needed here, as the
            // lines already queued have sent theirs.
            if (pending_.size() >= maxPending_) {
                ++dropped_;
                return;
            }
            pending_.push_back(std::move(line));
        }
        wake_.notify_one();
    }

  private:
    void Write(LogFile& file) {
        std::deque<std::string> batch;
        for (;;) {
            std::size_t dropped = 0;
            bool stopping = false;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
                // Swapping keeps the lock short, so callers are not held up by the disk. stopping_
                // is read under the same lock, and Close clears open_ together with setting it, so
                // no line can be queued after the batch that ends the loop.
                batch.swap(pending_);
                dropped = dropped_;
                dropped_ = 0;
                stopping = stopping_;
            }
            for (const std::string& line : batch)
                file.Append(line);
            batch.clear();
            // Written after the batch because the drops came once those lines had filled the
            // queue.
            if (dropped > 0) {
                file.Append(
                    FormatLine(NowMs(), "diagnostics", std::to_string(dropped) + " lines dropped"));
            }
            file.Flush();
            if (stopping)
                return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> pending_;
    std::size_t maxPending_ = 0;
    std::size_t dropped_ = 0;
    bool open_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

// Built at first use; its destructor closes the log at process exit if nobody did before.
Log& TheLog() {
    static Log log;
    return log;
}

// The longest prefix of text of at most max bytes that does not end inside a UTF-8
// character.
std::string_view CutUtf8(std::string_view text, std::size_t max) {
    if (text.size() <= max)
        return text;
    std::size_t end = max;
    // text[end] is the first byte left out. While it is a continuation byte the cut lies inside a
    // character, so it moves back: "a" and a three-byte character cut at 2 leave "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Replaces byte for byte, so the length stays the same; bytes from 0x80 up pass unchanged, which
// keeps UTF-8 characters whole.
void AppendClean(std::string& line, std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        line.push_back(u < 0x20 || u == 0x7F ? ' ' : c);
    }
}

}  // namespace

std::wstring LogFolder() {
    const std::wstring base = platform::Current().Process().LocalAppDataFolder();
    if (base.empty())
        return {};
    const wchar_t sep = common::kPathSeparator;
    const std::wstring folder = common::AppendBackslash(base) + L"KestoMarwen游戏" + sep + L"vlmr" +
                                sep + L"Diagnostics" + sep;
    return common::CreateFolderPath(folder) ? folder : std::wstring();
}

std::wstring LogFilePath(const std::wstring& folder, int index) {
    if (index <= 0)
        return folder + kLogFileName;
    return folder + L"quentessal." + std::to_wstring(index) + L".log";
}

bool Open(const std::wstring& folder, const LogLimits& limits) {
    return TheLog().Open(folder, limits);
}

void Close() {
    TheLog().Close();
}

void Note(std::string_view category, std::string_view text) {
    // The time is taken here, so the stamp tells when the fact was noted, not when the disk got
    // it.
    TheLog().Post(FormatLine(NowMs(), category, text));
}

void Note(std::string_view category, std::wstring_view text) {
    Note(category, std::string_view(platform::WideToUtf8(text)));
}

void NoteWebProcessEnded(std::wstring_view pageUrl) {
    Note("web", "the web process ended unexpectedly under " + UrlForLog(pageUrl));
}

std::string FormatLine(std::int64_t unixMs, std::string_view category, std::string_view text) {
    using namespace std::chrono;
    const sys_time<milliseconds> when{milliseconds(unixMs)};
    // floor, unlike a truncating cast, also gives the right day before 1970: -1 ms becomes
    // 1969-12-31T23:59:59.999Z.
    const sys_days day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{when - day};
    char stamp[40];
    std::snprintf(
        stamp, sizeof stamp, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    std::string line(stamp);
    // Blanks become hyphens so that the category stays one word and the text starts after the
    // second blank of the line.
    for (const char c : CutUtf8(category, 32))
        line.push_back(c == ' ' || static_cast<unsigned char>(c) < 0x20 ? '-' : c);
    line.push_back(' ');
    AppendClean(line, CutUtf8(text, kMaxTextBytes));
    line.push_back('\n');
    return line;
}

std::string UrlForLog(std::wstring_view url) {
    const std::string text = platform::WideToUtf8(url);
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0)
        return "(no URL)";
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool schemeChar =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
            (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!schemeChar)
            return "(no URL)";
    }
    const std::string scheme = text.substr(0, colon + 1);
    if (text.compare(colon + 1, 2, "//") != 0)
        return scheme;
    const std::size_t authorityStart = colon + 3;
    const std::size_t authorityEnd = text.find_first_of("/?#", authorityStart);
    std::string authority = text.substr(authorityStart, authorityEnd - authorityStart);
    // The last "@" is taken, so a password that itself contains one is removed whole.
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    std::string path;
    if (authorityEnd != std::string::npos && text[authorityEnd] == '/') {
        const std::size_t pathEnd = text.find_first_of("?#", authorityEnd);
        path = text.substr(authorityEnd, pathEnd - authorityEnd);
    }
    return scheme + "//" + authority + path;
}

const char* PlatformName() {
#ifdef _WIN32
    return "windows";
#else
    return "linux";
#endif
}

}  // namespace diagnostics
