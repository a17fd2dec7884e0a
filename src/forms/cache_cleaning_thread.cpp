/*
 * Runs the cache cleaning in the background and bounds the time its owner waits for it. Both sides
 * hold the Progress through a shared_ptr, so a detached thread can still mark itself done after
 * the object is gone.
 */
#include "forms/cache_cleaning_thread.h"

#include <system_error>

#include "common/url_cache.h"
#include "platform/platform.h"

CCacheCleaningThread::~CCacheCleaningThread() {
    Release(std::chrono::milliseconds(5000));
}

bool CCacheCleaningThread::Start(platform::Hwnd window, std::uint32_t message) {
    if (IsSet())
        return false;
    auto progress = std::make_shared<Progress>();
    try {
        // The lambda captures copies and not this, because the thread may outlive the object.
        m_thread = std::thread([progress, window, message] {
            common::CleanUrlCache();
            // The message goes out before done is set, so an owner that reacts to it at once may
            // still have to wait briefly in Release.
            platform::Current().Windows().PostToWindow(window, message, 0, 0);
            std::lock_guard<std::mutex> lock(progress->lock);
            progress->done = true;
            progress->ended.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    m_progress = std::move(progress);
    return true;
}

void CCacheCleaningThread::Release(std::chrono::milliseconds timeout) {
    if (!IsSet())
        return;
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(m_progress->lock);
        // The predicate is tested before waiting, so a thread that ended earlier is not missed.
        ended = m_progress->ended.wait_for(lock, timeout, [this] { return m_progress->done; });
    }
    // Once done is set the thread has almost nothing left to do, so the join is short.
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
    m_progress.reset();
}
