/*
 * Carries each posted job from a shared list to a worker thread and through its attempts. PostJob
 * stores a private copy and sets the wake events; WorkerLoop takes the oldest job, calls
 * PerformRequest until it succeeds or the retries run out, reports through the callback and
 * removes the file of a failure. The job list and the worker list have separate locks, which are
 * not held together here. A stop reaches a worker through its flag, which is checked between the
 * steps of a job.
 */
#include "net/request_queue.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "net/http_client.h"
#include "platform/platform.h"

namespace {

constexpr std::chrono::milliseconds kIdleWait{10000};
constexpr std::chrono::milliseconds kRetryPause{1000};

void RunWorker(void* worker) {
    WorkerLoop(*static_cast<RequestWorker*>(worker));
}

// Body bytes are copied up to the smaller of bodyLength and the real size: a bodyLength of 10 over
// 4 bytes gives 4. userData and control are copied as pointers, so what they point to must outlive
// the queued job.
std::unique_ptr<HttpJob> CopyJob(const HttpJob& job) {
    auto copy = std::make_unique<HttpJob>();
    copy->url = job.url;
    copy->target = job.target;
    copy->retryCount = job.retryCount;
    copy->callback = job.callback;
    copy->userData = job.userData;
    copy->jobType = job.jobType;
    copy->nameFromUrl = job.nameFromUrl;
    copy->uniqueName = job.uniqueName;
    copy->deleteOnFailure = job.deleteOnFailure;
    copy->maxBodyBytes = job.maxBodyBytes;
    copy->timeLimit = job.timeLimit;
    copy->control = job.control;
    const std::size_t length = std::min<std::size_t>(job.bodyLength, job.body.size());
    if (length > 0) {
        copy->body.assign(job.body.begin(), job.body.begin() + static_cast<std::ptrdiff_t>(length));
        copy->bodyLength = static_cast<std::uint32_t>(length);
    }
    return copy;
}

}  // namespace

RequestQueue::~RequestQueue() {
    StopWorkers();
}

int RequestQueue::StartWorkers() {
    std::lock_guard<std::mutex> lock(m_workersLock);
    if (m_started)
        return 1;
    if (m_stopping)
        return 0;
    // One running thread is enough: if only one of the two starts, later calls return 1 without
    // trying the other again. If none starts, m_started stays false and the next call tries
    // afresh.
    for (int i = 0; i < m_workerCount; ++i) {
        auto worker = std::make_unique<RequestWorker>(*this);
        worker->m_holder.SetProc(&RunWorker, worker.get());
        // The stop flag is set from construction, so without this WorkerLoop would return at once.
        worker->m_holder.ClearStop();
        if (worker->m_holder.StartThread()) {
            m_workers.push_back(std::move(worker));
        } else {
            worker->Stop();
        }
    }
    m_started = !m_workers.empty();
    return m_started ? 1 : 0;
}

int RequestQueue::PostJob(const HttpJob& job) {
    try {
        // Copying happens before the lock is taken, which keeps the locked part short. A job may
        // be queued while no worker runs: a new worker looks in the list before its first wait.
        std::unique_ptr<HttpJob> copy = CopyJob(job);
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_pending.push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_workersLock);
    for (const std::unique_ptr<RequestWorker>& worker : m_workers)
        worker->m_wakeEvent.Set();
    return 1;
}

std::unique_ptr<HttpJob> RequestQueue::TakeJob() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (m_pending.empty())
        return nullptr;
    std::unique_ptr<HttpJob> job = std::move(m_pending.front());
    m_pending.pop_front();
    return job;
}

void RequestQueue::StopWorkers() {
    std::vector<std::unique_ptr<RequestWorker>> workers;
    {
        std::lock_guard<std::mutex> lock(m_workersLock);
        // m_stopping keeps StartWorkers from adding workers during the waits below. Those run
        // without the lock, because a worker whose callback posts another job needs it to get to
        // its end.
        m_stopping = true;
        workers.swap(m_workers);
        m_started = false;
    }
    // Every worker is told first, so their transfers end side by side.
    for (const std::unique_ptr<RequestWorker>& worker : workers)
        worker->Stop();
    for (std::unique_ptr<RequestWorker>& worker : workers) {
        if (worker->m_holder.WaitForExit(std::chrono::milliseconds(kStopWaitMs))) {
            worker->m_holder.JoinThread();
        } else {
            // Stuck outside any stop check (a callback that does not return): the thread
            // keeps its worker, which is therefore never freed.
            worker->m_holder.AbandonThread();
            worker.release();
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_workersLock);
        m_stopping = false;
    }
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_pending.clear();
}

std::size_t RequestQueue::PendingCount() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    return m_pending.size();
}

void WorkerLoop(RequestWorker& worker) {
    while (!worker.IsStopping()) {
        std::unique_ptr<HttpJob> job = worker.m_queue->TakeJob();
        if (job == nullptr) {
            worker.m_wakeEvent.Wait(kIdleWait);
            continue;
        }
        if (job->callback != nullptr)
            job->callback(job->userData, job->jobType, JOB_PHASE_STARTED, 0, 0);

        // A negative retry count still gets its one attempt.
        const std::int32_t retries = std::max(job->retryCount, 0);
        int result = HTTP_STOPPED;
        // With a retry count of 2, i reaches 1, 2 and 3: three attempts, with a pause after the
        // first two only.
        for (std::int32_t i = 0; !worker.IsStopping() && i <= retries;) {
            result = PerformRequest(worker, *job);
            if (result == HTTP_OK)
                break;
            ++i;
            if (worker.IsStopping())
                break;
            if (i <= retries)
                worker.m_queue->Clock().Pause(worker.m_holder, kRetryPause);
        }

        bool succeeded = false;
        // A stop suppresses the finished call even when the transfer succeeded, so a started call
        // is not always followed by a finished one.
        if (!worker.IsStopping()) {
            if (job->callback != nullptr) {
                // The job pointer passed as detail is valid only during this call, since the job
                // is freed at the end of the pass.
                job->callback(job->userData, job->jobType, JOB_PHASE_FINISHED, result,
                              reinterpret_cast<std::intptr_t>(job.get()));
            }
            succeeded = result == HTTP_OK;
        }
        // A failed job, or one the stop interrupted: its partial file goes. Before the
        // attempt completed the path, target still names a folder, which is not removed.
        if (!succeeded && !job->target.empty() && job->deleteOnFailure != 0)
            platform::Current().Files().RemoveFile(job->target);
    }
}
