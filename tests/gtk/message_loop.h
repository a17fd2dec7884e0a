// The client's message loop on the Linux backend, for tests that wait for what the loop
// delivers: take a message, offer it to the filter, translate and dispatch it.
#pragma once

#include <chrono>
#include <functional>

#include "platform/window_system.h"

namespace gtktest {

// Turns the loop until done() answers true or the time is up; answers done(). A tick
// every 10 ms wakes the loop, so waiting for a message never outlives the time. Messages
// the filter answers true for are taken and not dispatched.
bool PumpUntil(platform::WindowSystem& windows, const std::function<bool()>& done,
               std::chrono::milliseconds timeout,
               const std::function<bool(const platform::Message&)>& filter = {});

}  // namespace gtktest
