/*
 * Supplies one process-wide, stateless clock, created once at the first call even if several
 * threads arrive together.
 */
#include "net/net_clock.h"

namespace {

class SteadyClock final : public NetClock {
  public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void Pause(CThreadHolder& worker, std::chrono::milliseconds duration) override {
        worker.PauseUnlessStopped(duration);
    }
};

}  // namespace

NetClock& SteadyNetClock() {
    static SteadyClock clock;
    return clock;
}
