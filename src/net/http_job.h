// One queued HTTP request, its notification callback, the phases of a job and the result
// codes of an attempt.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// userData, jobType, phase, result, detail. The return value is ignored.
using HttpJobCallback = int (*)(void* userData, int jobType, int phase, int result,
                                std::intptr_t detail);

// Phases reported through the callback.
inline constexpr int JOB_PHASE_STARTED = 1;   // result 0, detail 0
inline constexpr int JOB_PHASE_PROGRESS = 2;  // result 0, detail the percentage 0..100
inline constexpr int JOB_PHASE_FINISHED = 3;  // result the final code, detail the job

// Results of one attempt. The callers treat 0 as success and every other code as failure.
inline constexpr int HTTP_OK = 0;
// The worker was told to stop, the attempt passed its job's size or time limit, or the
// job's poster cancelled it.
inline constexpr int HTTP_STOPPED = -1;
inline constexpr int HTTP_CONNECT_FAILED = -2;  // no session or connection (or a bad URL)
inline constexpr int HTTP_REQUEST_FAILED = -3;  // opening, a header or sending failed
inline constexpr int HTTP_BAD_RESPONSE = -4;    // no status, status >= 400, no length
inline constexpr int HTTP_FILE_CREATE_FAILED = -5;
inline constexpr int HTTP_READ_FAILED = -6;  // reading failed or the body ended early
inline constexpr int HTTP_WRITE_FAILED = -7;

// The slowest body transfer an attempt waits for: the body's share of its deadline.
inline constexpr std::uint32_t kSlowestBodyBytesPerSecond = 16 * 1024;

// Job types of the request posters.
inline constexpr int JOB_VERSION_CHECK = 0;
inline constexpr int JOB_UPGRADE_DOWNLOAD = 1;
inline constexpr int JOB_INSTALL_REPORT = 3;
inline constexpr int JOB_UNINSTALL_REPORT = 4;
inline constexpr int JOB_ACTIVE_REPORT = 5;

// A poster's hold on one transfer in flight, for a display that shows more than the
// percentage and for the player's cancel. The attempt stores how far the body's copy has
// come just before each progress call, and ends (HTTP_STOPPED) at its next stop check or
// give-up check once cancel is set. Any thread; it outlives the job.
struct TransferControl {
    std::atomic<std::uint64_t> bytesDone{0};
    std::atomic<std::uint64_t> bytesTotal{0};  // the announced length, once it is known
    std::atomic<bool> cancel{false};
};

struct HttpJob {
    std::wstring url;
    // Empty: the body is not read. Otherwise the file that receives the body, or a folder
    // when nameFromUrl or uniqueName is set; the attempt replaces it with the file path.
    std::wstring target;
    // When bodyLength is above 0 the request is a POST of the first bodyLength bytes.
    std::vector<std::uint8_t> body;
    std::uint32_t bodyLength = 0;
    std::int32_t retryCount = 0;  // further attempts after a failed one
    HttpJobCallback callback = nullptr;
    void* userData = nullptr;
    std::int32_t jobType = 0;
    std::int32_t nameFromUrl = 0;  // target is a folder; the file name is the url tail
    // target is a folder; the file name is a new GUID text, "_" and the url tail.
    std::int32_t uniqueName = 0;
    std::int32_t deleteOnFailure = 1;  // the worker deletes the target of a failed job
    // The longest body the job takes: a longer announced body abandons the attempt
    // (HTTP_STOPPED) before anything is written.
    std::uint32_t maxBodyBytes = UINT32_MAX;
    // How long an attempt may take whatever the server does: connection, request and
    // headers, plus the announced body at kSlowestBodyBytesPerSecond. An attempt that is
    // still running then is abandoned (HTTP_STOPPED).
    std::chrono::milliseconds timeLimit{60000};
    // Optional; not owned.
    TransferControl* control = nullptr;
    // Set by the first attempt that completed target, so later attempts keep that path.
    bool targetCompleted = false;
};
