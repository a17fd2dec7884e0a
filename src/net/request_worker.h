// One worker of the request queue: its thread, the queue it serves, its wake-up event and
// the transfer it is running, which a stop aborts from another thread.
#pragma once

#include <mutex>

#include "net/auto_reset_event.h"
#include "net/net_clock.h"
#include "net/thread_holder.h"
#include "platform/http_transport.h"

class RequestQueue;

class RequestWorker {
  public:
    explicit RequestWorker(RequestQueue& queue);
    RequestWorker(const RequestWorker&) = delete;
    RequestWorker& operator=(const RequestWorker&) = delete;

    bool IsStopping() const { return m_holder.IsStopping(); }
    // Any thread: sets the stop flag, aborts the transfer in flight and wakes the worker.
    void Stop();
    // The worker's thread: the attempt it runs now (null when none). An attempt set while
    // the stop flag is set is aborted at once.
    void SetCurrentAttempt(platform::HttpAttempt* attempt);
    // The queue's clock, on which the attempts' deadlines are measured.
    NetClock& Clock() { return m_clock; }

    CThreadHolder m_holder;  // its stop flag is the one every stop check reads
    RequestQueue* m_queue;
    AutoResetEvent m_wakeEvent;

  private:
    NetClock& m_clock;
    std::mutex m_attemptLock;  // guards m_attempt against a concurrent Stop
    platform::HttpAttempt* m_attempt = nullptr;
};
