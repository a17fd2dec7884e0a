// The diagnostics log that support can ask a player for when the client "does not start":
// each start path and its end, navigation errors (URL host and HTTP status), the update
// decision, each report's result, the web process's unexpected end, the version and the
// platform. One line per fact:
//   2027-01-02T15:43:14.123Z <category> <text>
// in "quentessal.log" of the log folder, rotated to "quentessal.1.log" ... when it would
// pass its size, so the folder never holds more than LogLimits allows.
//
// What is never written: the player's user or server id, the machine id, cookies and query
// strings. Callers pass facts, not whole addresses: a URL goes through UrlForLog first.
//
// Threads: Note from any thread. It only queues the line (a bounded queue: lines beyond it
// are counted and the count is written instead), so no caller waits for the disk; the log's
// own writer thread appends and flushes each batch at once, so a process that is killed
// keeps every whole line it wrote. Open and Close on one thread (the application's start
// and end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace diagnostics {

struct LogLimits {
    std::uintmax_t maxFileBytes = 256 * 1024;  // a file is rotated before it passes this
    int oldFiles = 3;                          // "quentessal.1.log" to "quentessal.3.log"
    std::size_t maxPendingLines = 4096;        // queued and not yet written
};

inline constexpr const wchar_t* kLogFileName = L"quentessal.log";

// The log folder: "KestoMarwen游戏/vlmr/Diagnostics/" under the user's local, non-roaming
// data (Linux: $XDG_CACHE_HOME, default ~/.cache; Windows: the local application data),
// with its trailing separator; created. Empty when the platform knows no such folder or it
// cannot be made.
std::wstring LogFolder();

// The path of the current file (index 0) or of an old one (1 to oldFiles) in folder.
std::wstring LogFilePath(const std::wstring& folder, int index);

// Starts writing to folder (which must exist, with its trailing separator). False, and
// every Note dropped, when the file cannot be opened. A second Open closes the first log.
bool Open(const std::wstring& folder, const LogLimits& limits = LogLimits());
// Writes every queued line, then ends the writer thread. Later Notes are dropped.
void Close();

// Queues one line. category is a short word without blanks ("start", "navigate",
// "update", "report", "web"); text is cut to kMaxTextBytes, and line breaks and other
// control characters in it become blanks, so one call is one line.
void Note(std::string_view category, std::string_view text);
void Note(std::string_view category, std::wstring_view text);

// The single place that records the end of a web process the client did not ask for, with
// the address of the page it ran (through UrlForLog).
void NoteWebProcessEnded(std::wstring_view pageUrl);

inline constexpr std::size_t kMaxTextBytes = 1000;

// One whole line as Note writes it, with its line break, for the given UTC time in
// milliseconds since 1970.
std::string FormatLine(std::int64_t unixMs, std::string_view category, std::string_view text);

// scheme://host:port/path at most: the user name and password, the query and the fragment
// are left out, a missing port stays missing. A URL without "//" after its scheme
// ("about:blank", "mailto:...") gives its scheme alone ("about:"); text without a scheme
// gives "(no URL)".
std::string UrlForLog(std::wstring_view url);

// "linux" or "windows": the platform this build runs on.
const char* PlatformName();

}  // namespace diagnostics
