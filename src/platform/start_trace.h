// A diagnostic trace of the start's milestones, for a user reporting a slow start and for
// the startup benchmark. Off unless the environment variable QUENTESSAL_TRACE is set:
// "1" writes to stderr, any other value names a file that is created afresh. Each
// milestone is one line:
//   quentessal-trace <milestone> <ms since the first milestone> <steady clock ns> [detail]
// The steady clock is CLOCK_MONOTONIC on Linux, so the last field compares with other
// processes' clocks. Any thread; a line is written and flushed at once, so a process that
// is killed keeps what it wrote.
#pragma once

namespace platform {

// Records that the start reached milestone (a short name without blanks), with an optional
// detail such as the URL a load is about. Costs one test of a flag while the trace is off.
void TraceMilestone(const char* milestone, const char* detail = nullptr);

}  // namespace platform
