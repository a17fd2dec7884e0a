// The game window's cache-cleaning thread: it cleans the browser's URL cache, then posts a
// message to a window. The thread touches nothing else, so a thread that does not end in
// time can be let go (released unfinished) and the object destroyed.
// Threads: the owner (the UI thread) starts, waits for and releases it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/types.h"

class CCacheCleaningThread {
  public:
    CCacheCleaningThread() = default;
    // Waits up to 5000 ms for a running thread, then releases it.
    ~CCacheCleaningThread();
    CCacheCleaningThread(const CCacheCleaningThread&) = delete;
    CCacheCleaningThread& operator=(const CCacheCleaningThread&) = delete;

    // A thread was started and not yet released.
    bool IsSet() const { return m_thread.joinable(); }
    // Starts the thread: CleanUrlCache, then message posted to window. False when a thread
    // is already set or cannot be created.
    bool Start(platform::Hwnd window, std::uint32_t message);
    // Waits at most timeout for the thread to end, then forgets it: joined when it ended,
    // let go unfinished otherwise.
    void Release(std::chrono::milliseconds timeout);

  private:
    // Shared with the thread, so a released thread still has it.
    struct Progress {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
    };
    std::shared_ptr<Progress> m_progress;
    std::thread m_thread;
};
