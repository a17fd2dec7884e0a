// The wall clock and local time. Threads: any thread.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;

    virtual std::int64_t Now() = 0;  // seconds since 1970
    // localtime_s: false when the time cannot be converted.
    virtual bool ToLocalTime(std::int64_t time, std::tm& out) = 0;
};

}  // namespace platform
