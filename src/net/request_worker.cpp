#include "net/request_worker.h"

#include "net/request_queue.h"

RequestWorker::RequestWorker(RequestQueue& queue) : m_queue(&queue), m_clock(queue.Clock()) {}

void RequestWorker::Stop() {
    m_holder.RequestStop();
    {
        std::lock_guard<std::mutex> lock(m_attemptLock);
        if (m_attempt != nullptr)
            m_attempt->Abort();
    }
    m_wakeEvent.Set();
}

void RequestWorker::SetCurrentAttempt(platform::HttpAttempt* attempt) {
    std::lock_guard<std::mutex> lock(m_attemptLock);
    m_attempt = attempt;
    // A stop that came just before the registration found no attempt to abort.
    if (m_attempt != nullptr && IsStopping())
        m_attempt->Abort();
}
