// The time of the request queue: the clock that an attempt's deadline is measured on, and
// the pause between two attempts of a job. The queue takes the steady clock unless a test
// gives its own, so no test has to wait for real time to pass.
// Threads: Now from any worker at once; Pause on the worker that pauses.
#pragma once

#include <chrono>

#include "net/thread_holder.h"

class NetClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~NetClock() = default;
    virtual TimePoint Now() = 0;
    // Pauses the calling worker for duration, ending at once when its stop flag is set.
    virtual void Pause(CThreadHolder& worker, std::chrono::milliseconds duration) = 0;
};

// std::chrono::steady_clock, and the holder's own interruptible pause.
NetClock& SteadyNetClock();
