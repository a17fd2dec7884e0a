// Waiting in a test for what another thread does (a worker, a server, a child process):
// WaitFor polls the condition until it holds or the time is up and answers its last value.
// The test asserts on that answer, never on the time it took.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

template <typename Condition>
bool WaitFor(Condition condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000),
             std::chrono::milliseconds every = std::chrono::milliseconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for(every);
    }
    return true;
}

}  // namespace testsupport
