/*
 * Writes timed milestone lines to one output shared by the whole process. The first TraceMilestone
 * call builds the trace and reads the environment, so later changes to the variable have no
 * effect. A mutex keeps the first time and the lines of several threads consistent.
 */
#include "platform/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

struct Trace {
    std::mutex mutex;
    std::FILE* out = nullptr;
    bool ownsFile = false;
    std::chrono::steady_clock::time_point first{};
    bool started = false;

    Trace() {
        const char* where = std::getenv("QUENTESSAL_TRACE");
        if (where == nullptr || *where == '\0')
            return;
        if (std::strcmp(where, "1") == 0) {
            out = stderr;
        } else {
            out = std::fopen(where, "w");
            // If the file cannot be opened, out stays null and the trace is off. stderr is never
            // owned, so the destructor leaves it open.
            ownsFile = out != nullptr;
        }
    }
    ~Trace() {
        if (ownsFile)
            std::fclose(out);
    }
};

Trace& TheTrace() {
    static Trace trace;
    return trace;
}

}  // namespace

void TraceMilestone(const char* milestone, const char* detail) {
    Trace& trace = TheTrace();
    // Read without the lock, since only the constructor sets out.
    if (trace.out == nullptr)
        return;
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(trace.mutex);
    // The first caller to get the lock sets the zero point, so its own line shows 0.000.
    if (!trace.started) {
        trace.first = now;
        trace.started = true;
    }
    const double sinceFirstMs =
        std::chrono::duration<double, std::milli>(now - trace.first).count();
    const long long steadyNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::fprintf(trace.out, "quentessal-trace %s %.3f %lld%s%s\n", milestone, sinceFirstMs,
                 steadyNs, detail != nullptr ? " " : "", detail != nullptr ? detail : "");
    std::fflush(trace.out);
}

}  // namespace platform
