/*
 * Turns finished and broken-off requests into JSON lines and appends them to a file or to standard
 * output. Open must succeed before the first Record or RecordAborted, because both write to m_out,
 * which is null until then. Each builds its whole line in a local string, passing text through
 * JsonString, and takes m_lock only for the write and flush. Concurrent calls therefore can't mix
 * their lines, and lines land in the order the lock is taken, which may differ slightly from their
 * times.
 */
#include "request_log.h"

#include <chrono>
#include <ctime>
#include <map>

namespace demo {
namespace {

// Entries cpp-httplib adds to the request's headers itself; the client never sent them.
bool IsServerAddedHeader(const std::string& name) {
    // These names would otherwise appear in the log as if the client had sent them, so Record
    // drops them.
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

std::string UtcTime(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part below one second: 1700000000123 ms since the epoch gives 123, printed as
    // ".123".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    // gmtime_r fills the caller's own struct; UtcTime runs before the lock is taken, so a shared
    // static result could be overwritten by another thread.
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // The unsigned type matters: as negative chars, UTF-8 bytes from 0x80 up would pass the "<
    // 0x20" test and be escaped. They are copied unchanged instead, so the result is valid UTF-8
    // only if the text was.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

bool RequestLog::Open(const std::string& path) {
    if (path.empty()) {
        m_out = stdout;
        return true;
    }
    m_out = std::fopen(path.c_str(), "a");
    // Only a file opened here is closed by the destructor; stdout belongs to the process.
    m_owned = m_out != nullptr;
    return m_out != nullptr;
}

RequestLog::~RequestLog() {
    if (m_owned)
        std::fclose(m_out);
}

void RequestLog::Record(const std::string& host, const httplib::Request& request,
                        const httplib::Response& response) {
    // Taken once, so "time" and "t_ms" name the same instant.
    const auto now = std::chrono::system_clock::now();
    const std::size_t question = request.target.find('?');
    const std::string query =
        question == std::string::npos ? std::string() : request.target.substr(question + 1);

    // A JSON object should not repeat a key, so repeated headers are joined with ", ": values "a"
    // and "b" become "a, b". The map also puts the names in sorted order, not the order received.
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : request.headers) {
        if (IsServerAddedHeader(name))
            continue;
        std::string& joined = headers[name];
        if (!joined.empty())
            joined.append(", ");
        joined.append(value);
    }
    const long long millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::string line;
    line.append("{\"time\":").append(JsonString(UtcTime(now)));
    line.append(",\"t_ms\":").append(std::to_string(millis));
    line.append(",\"host\":").append(JsonString(host));
    line.append(",\"method\":").append(JsonString(request.method));
    line.append(",\"path\":").append(JsonString(request.path));
    line.append(",\"query\":").append(JsonString(query));
    line.append(",\"headers\":{");
    bool first = true;
    for (const auto& [name, value] : headers) {
        if (!first)
            line.append(1, ',');
        line.append(JsonString(name)).append(1, ':').append(JsonString(value));
        first = false;
    }
    line.append("},\"status\":").append(std::to_string(response.status)).append("}\n");

    std::lock_guard<std::mutex> lock(m_lock);
    std::fputs(line.c_str(), m_out);
    // Flushed per line, so a test can read the entry while the server is still running.
    std::fflush(m_out);
}

void RequestLog::RecordAborted(const std::string& host, const std::string& method,
                               const std::string& path, std::uint64_t sent, std::uint64_t length) {
    const auto now = std::chrono::system_clock::now();
    const long long millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::string line;
    line.append("{\"time\":").append(JsonString(UtcTime(now)));
    line.append(",\"t_ms\":").append(std::to_string(millis));
    line.append(",\"host\":").append(JsonString(host));
    line.append(",\"event\":\"aborted\"");
    line.append(",\"method\":").append(JsonString(method));
    line.append(",\"path\":").append(JsonString(path));
    line.append(",\"sent\":").append(std::to_string(sent));
    line.append(",\"length\":").append(std::to_string(length)).append("}\n");

    std::lock_guard<std::mutex> lock(m_lock);
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
}

}  // namespace demo
