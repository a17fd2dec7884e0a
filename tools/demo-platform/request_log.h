// The demo platform's record of every request it received: one JSON object per line, in
// the order the answers went out, so tests can check what a client asked for.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace demo {

class RequestLog {
  public:
    // Appends to the file at path, or writes to standard output when path is empty.
    bool Open(const std::string& path);
    ~RequestLog();

    // {"time":..., "t_ms":..., "host":..., "method":..., "path":..., "query":...,
    //  "headers":{...}, "status":...}; query is the raw text after "?" (may be empty).
    void Record(const std::string& host, const httplib::Request& request,
                const httplib::Response& response);

    // {"time":..., "t_ms":..., "host":..., "event":"aborted", "method":..., "path":...,
    //  "sent":..., "length":...}: the client broke the answer off after sent of length bytes.
    void RecordAborted(const std::string& host, const std::string& method, const std::string& path,
                       std::uint64_t sent, std::uint64_t length);

  private:
    std::mutex m_lock;
    std::FILE* m_out = nullptr;
    bool m_owned = false;
};

std::string JsonString(const std::string& text);

}  // namespace demo
