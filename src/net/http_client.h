// One attempt of one queued request: GET, or POST when the job carries a body; the status
// is checked and, when the job names a target, the body is copied into that file with
// progress reports.
#pragma once

#include "net/http_job.h"
#include "net/request_worker.h"

// Size of the block through which the body is copied; one progress report per block.
inline constexpr std::uint32_t kHttpBlockSize = 10240;

// Runs on a worker thread. Reads the worker's stop flag at each stop check, every field of
// the job, and writes back the completed target path. Returns one of the HTTP_* codes:
// HTTP_STOPPED also when the announced body is longer than the job's maxBodyBytes, or when
// the attempt outlives its deadline (the job's timeLimit from the start, measured on the
// queue's clock, plus the body's allowance at kSlowestBodyBytesPerSecond), or when the
// job's control is cancelled.
int PerformRequest(RequestWorker& worker, HttpJob& job);
