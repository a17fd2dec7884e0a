// An auto-reset event: Set wakes one waiter, or the next one when nobody waits; a wait
// that takes the signal clears it. Threads: any.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class AutoResetEvent {
  public:
    void Set() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_signalled = true;
        }
        m_changed.notify_one();
    }

    // Waits at most timeout; true when the signal was taken, false on time-out.
    bool Wait(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_changed.wait_for(lock, timeout, [this] { return m_signalled; }))
            return false;
        m_signalled = false;
        return true;
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_signalled = false;
};
