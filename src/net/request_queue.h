// The first-in first-out list of queued HTTP jobs and the two worker threads that run
// them: attempts with retries, progress and completion through each job's callback, and
// the deletion of a failed download.
//
// Threads: PostJob and StartWorkers from any thread (the UI thread, and a worker when a
// completion posts the next job); StopWorkers from the thread that destroys the owner.
// No callback and no network call runs under a lock.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "net/http_job.h"
#include "net/net_clock.h"
#include "net/request_worker.h"

class RequestQueue {
  public:
    // How long StopWorkers waits for each worker to end.
    static constexpr int kStopWaitMs = 5000;

    // The clock of the attempts' deadlines and of the pause between attempts; it outlives
    // the queue.
    explicit RequestQueue(NetClock& clock = SteadyNetClock()) : m_clock(clock) {}
    ~RequestQueue();  // StopWorkers
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    // Starts the workers unless they run; 1 when at least one runs, else 0. During
    // StopWorkers nothing starts.
    int StartWorkers();
    // Queues a copy of job (with its own copy of the body) and wakes every worker; 1 when
    // queued, 0 when the copy could not be made.
    int PostJob(const HttpJob& job);
    // The oldest pending job, now the caller's; null when none is pending.
    std::unique_ptr<HttpJob> TakeJob();
    // Tells every worker to stop, aborts their transfers and waits for each (at most
    // kStopWaitMs); then drops the pending jobs without any callback. A worker that does
    // not end in time is left to end by itself, never terminated.
    void StopWorkers();

    std::size_t PendingCount();
    NetClock& Clock() { return m_clock; }

  private:
    NetClock& m_clock;
    std::mutex m_queueLock;  // guards m_pending only
    std::deque<std::unique_ptr<HttpJob>> m_pending;

    // Guards the workers list and the flags, so a worker posting a job never reads a
    // worker that StopWorkers frees.
    std::mutex m_workersLock;
    bool m_started = false;
    bool m_stopping = false;
    int m_workerCount = 2;
    std::vector<std::unique_ptr<RequestWorker>> m_workers;
};

// The thread body of a worker: takes jobs until its stop flag is set.
void WorkerLoop(RequestWorker& worker);
