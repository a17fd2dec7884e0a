/*
 * Runs jobs through a real RequestQueue and its two worker threads against scripted HTTP replies,
 * and checks the recorded callbacks, the requests made and the files left behind. A test scripts a
 * reply, starts the workers, posts a job, waits for its finished call or for a held transfer, and
 * usually stops the queue before it looks at the results. Retry pauses run on a manual clock and
 * take no real time. The shutdown tests rest on one rule: a job that the stop drops or interrupts
 * makes no finished call. The last test drives a CThreadHolder without a queue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/request_queue.h"
#include "net/thread_holder.h"
#include "support/headless_platform.h"
#include "unit/net/net_test_support.h"

namespace {

using headless::HttpStep;
using headless::ScriptedReply;
using nettest::CallbackRecorder;
using std::chrono::milliseconds;

// An upper bound for waits that normally end much sooner; the full ten seconds pass only when a
// test is about to fail.
constexpr milliseconds kPatience{10000};

// Gives each test its own platform, folder, recorder, clock and queue. The order of the members
// matters: jobs point at the recorder and the queue refers to the clock, so both are declared
// before the queue and outlive it.
class RequestQueueTest : public ::testing::Test {
  protected:
    // An empty target is used where the body does not matter; otherwise it is a file, or a folder
    // together with nameFromUrl. The replies are scripted by path alone, so the host in the URL
    // plays no part in finding them.
    HttpJob Job(const std::wstring& path, const std::wstring& target, int jobType = 5) {
        HttpJob job;
        job.url = L"http://localhost:48104" + path;
        job.target = target;
        job.callback = &CallbackRecorder::Callback;
        job.userData = &recorder;
        job.jobType = jobType;
        return job;
    }

    // A transfer that gets this reply does not complete by itself. It keeps its worker occupied
    // until the queue is stopped, and WaitForHeld tells when it has got that far.
    static ScriptedReply Stalled() {
        ScriptedReply reply = ScriptedReply::Ok("");
        reply.holdAt = HttpStep::Send;
        return reply;
    }

    // Holders of this process's threads: back to this count once the workers ended.
    std::size_t LiveThreads() { return ThreadHolderRegistry::Instance().LiveCount(); }

    headless::HeadlessPlatform os;
    nettest::TempFolder folder;
    CallbackRecorder recorder;
    nettest::ManualNetClock clock;
    // Initialised before the queue is constructed, since members are set up in the order of their
    // declaration, so none of this queue's workers can be in the count.
    const std::size_t threadsBefore = LiveThreads();
    // Declared last and therefore destroyed first, while the clock and the recorder still exist.
    RequestQueue queue{clock};
};

// The 25000 bytes arrive in blocks of 10240, 10240 and 4520, which makes three progress calls;
// with the started and the finished call that is five events, and events[3] is the last progress
// at 100.
TEST_F(RequestQueueTest, JobRunsWithStartedProgressAndFinishedCallsAndKeepsItsFile) {
    const std::string body = nettest::Pattern(25000);
    os.http.Reply(L"/app.ini", ScriptedReply::Ok(body));
    ASSERT_EQ(queue.StartWorkers(), 1);
    HttpJob job = Job(L"/app.ini", folder.Wide(), 0);
    // The target is only a folder here; the file name comes from the end of the URL, and the
    // finished call reports the full path.
    job.nameFromUrl = 1;
    ASSERT_EQ(queue.PostJob(job), 1);
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));

    const auto events = recorder.Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].phase, JOB_PHASE_STARTED);
    EXPECT_EQ(events[0].result, 0);
    EXPECT_EQ(events[0].detail, 0);
    EXPECT_EQ(events[1].phase, JOB_PHASE_PROGRESS);
    EXPECT_EQ(events[3].detail, 100);
    EXPECT_EQ(events[4].phase, JOB_PHASE_FINISHED);
    EXPECT_EQ(events[4].result, HTTP_OK);
    EXPECT_EQ(events[4].jobType, 0);
    const std::wstring file = folder.File(L"app.ini");
    EXPECT_EQ(events[4].target, file);
    // The workers have ended when this returns, so no job is still at work on the file that is
    // read next.
    queue.StopWorkers();
    EXPECT_EQ(nettest::ReadAll(file), body);
    // The caller's job is untouched: the queue ran its own copy.
    EXPECT_EQ(job.target, folder.Wide());
}

// With a single worker the second job would stay pending behind the first stalled transfer, and
// the wait for two held transfers would time out.
TEST_F(RequestQueueTest, TwoJobsInARowAreServedByBothWorkersOnceEach) {
    os.http.Reply(L"/a", Stalled());
    os.http.Reply(L"/b", Stalled());
    queue.StartWorkers();
    queue.PostJob(Job(L"/a", L""));
    queue.PostJob(Job(L"/b", L""));
    // Both transfers are in flight at the same time: each worker holds one.
    ASSERT_TRUE(os.http.WaitForHeld(2, kPatience));
    EXPECT_EQ(queue.PendingCount(), 0u);
    queue.StopWorkers();

    const auto requests = os.http.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Which worker gets to its request first is open, so the paths are only compared with each
    // other and not with a fixed order.
    EXPECT_NE(requests[0].path, requests[1].path);
    EXPECT_EQ(recorder.Events(JOB_PHASE_STARTED).size(), 2u);
    // Interrupted by the shutdown: no completion.
    EXPECT_TRUE(recorder.Events(JOB_PHASE_FINISHED).empty());
}

TEST_F(RequestQueueTest, FailedJobGetsOneAttemptOneCompletionAndLosesItsPartialFile) {
    ScriptedReply shortBody = ScriptedReply::Ok(nettest::Pattern(12000));
    // The reply announces 50000 bytes and delivers 12000, so the transfer breaks off after a part
    // of the file has been written.
    shortBody.contentLength = 50000;
    os.http.Reply(L"/setup.exe", shortBody);
    queue.StartWorkers();
    const std::wstring target = folder.File(L"QuenTessalUpgrade.exe");
    queue.PostJob(Job(L"/setup.exe", target, 1));
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));
    queue.StopWorkers();

    EXPECT_EQ(os.http.Requests().size(), 1u);
    const auto finished = recorder.Events(JOB_PHASE_FINISHED);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].result, HTTP_READ_FAILED);
    EXPECT_FALSE(nettest::Exists(target));
}

TEST_F(RequestQueueTest, FailedJobWithoutDeleteOnFailureKeepsItsFile) {
    ScriptedReply shortBody = ScriptedReply::Ok(nettest::Pattern(100));
    shortBody.contentLength = 200;
    os.http.Reply(L"/keep", shortBody);
    queue.StartWorkers();
    HttpJob job = Job(L"/keep", folder.File(L"keep.bin"));
    // The only setting that differs from the failing job above: the 100 bytes that arrived stay on
    // disk although 200 were announced.
    job.deleteOnFailure = 0;
    queue.PostJob(job);
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));
    queue.StopWorkers();
    EXPECT_EQ(nettest::ReadAll(folder.File(L"keep.bin")).size(), 100u);
}

// The posted target is the folder itself. The connection fails before there is any file, and the
// removal of a failed job's file must not be applied to the folder.
TEST_F(RequestQueueTest, FailedConnectionLeavesTheTargetFolderAlone) {
    ScriptedReply refused = ScriptedReply::Ok("");
    refused.failAt = HttpStep::Connect;
    os.http.Reply(L"/app.ini", refused);
    queue.StartWorkers();
    HttpJob job = Job(L"/app.ini", folder.Wide());
    job.nameFromUrl = 1;
    queue.PostJob(job);
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));
    queue.StopWorkers();
    EXPECT_EQ(recorder.Events(JOB_PHASE_FINISHED).at(0).result, HTTP_CONNECT_FAILED);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
}

TEST_F(RequestQueueTest, RetriesMakeThreeAttemptsWithAOneSecondPauseBeforeEachRetry) {
    os.http.Reply(L"/busy", ScriptedReply::Status(503));
    queue.StartWorkers();
    HttpJob job = Job(L"/busy", L"");
    job.retryCount = 2;
    queue.PostJob(job);
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));
    queue.StopWorkers();

    EXPECT_EQ(os.http.Requests().size(), 3u);
    // Two retries mean two pauses: one before the second attempt, one before the third, and none
    // after the last failure.
    EXPECT_EQ(clock.Pauses(), (std::vector<milliseconds>{milliseconds(1000), milliseconds(1000)}));
    const auto finished = recorder.Events(JOB_PHASE_FINISHED);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].result, HTTP_BAD_RESPONSE);
}

// A job that fails every time gets retryCount + 1 attempts, at least one, with a pause
// before each retry.
TEST_F(RequestQueueTest, AttemptsFollowTheRetryCountAtAndAroundItsLimits) {
    const struct {
        std::int32_t retryCount;
        std::size_t attempts;
    } rows[] = {
        {INT32_MIN, 1}, {-2, 1}, {-1, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 4},
    };
    queue.StartWorkers();
    // The rows share one queue, recorder and clock, whose records only grow. Finished calls are
    // therefore counted across rows, while requests and pauses are compared with their number
    // before the post.
    std::size_t finished = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.retryCount);
        const std::wstring path = L"/busy" + std::to_wstring(row.retryCount);
        os.http.Reply(path, ScriptedReply::Status(503));
        const std::size_t requests = os.http.Requests().size();
        const std::size_t pauses = clock.Pauses().size();
        HttpJob job = Job(path, L"");
        job.retryCount = row.retryCount;
        queue.PostJob(job);
        ASSERT_TRUE(recorder.WaitForFinished(++finished, kPatience));
        EXPECT_EQ(os.http.Requests().size() - requests, row.attempts);
        // For a retryCount of 3 that is four requests and three pauses; for INT32_MIN it is one
        // request and no pause.
        EXPECT_EQ(clock.Pauses().size() - pauses, row.attempts - 1);
        EXPECT_EQ(recorder.Events(JOB_PHASE_FINISHED).back().result, HTTP_BAD_RESPONSE);
    }
    queue.StopWorkers();
}

// The largest count is no count to overflow: the job keeps trying until the stop.
TEST_F(RequestQueueTest, TheLargestRetryCountRetriesUntilTheStop) {
    os.http.Reply(L"/busy", ScriptedReply::Status(503));
    queue.StartWorkers();
    HttpJob job = Job(L"/busy", L"");
    job.retryCount = INT32_MAX;
    queue.PostJob(job);
    ASSERT_TRUE(clock.WaitForPauses(5, kPatience));
    queue.StopWorkers();
    // Each pause follows a failed attempt, so five pauses prove at least five requests. The worker
    // may fit in more before the stop, hence no exact number.
    EXPECT_GE(os.http.Requests().size(), 5u);
    EXPECT_TRUE(recorder.Events(JOB_PHASE_FINISHED).empty());
    EXPECT_EQ(LiveThreads(), threadsBefore);
}

TEST_F(RequestQueueTest, RetryStopsAtTheFirstSuccess) {
    // The replies for one path are handed out in the order they were scripted: 500 for the first
    // attempt, 200 for the second. Four of the six permitted attempts remain unused.
    os.http.Reply(L"/flaky", ScriptedReply::Status(500));
    os.http.Reply(L"/flaky", ScriptedReply::Status(200));
    queue.StartWorkers();
    HttpJob job = Job(L"/flaky", L"");
    job.retryCount = 5;
    queue.PostJob(job);
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));
    queue.StopWorkers();
    EXPECT_EQ(os.http.Requests().size(), 2u);
    EXPECT_EQ(recorder.Events(JOB_PHASE_FINISHED).at(0).result, HTTP_OK);
}

TEST_F(RequestQueueTest, ShutdownDuringTheRetryPauseEndsThePause) {
    os.http.Reply(L"/busy", ScriptedReply::Status(503));
    clock.holdPauses = true;  // the pause lasts until the stop
    queue.StartWorkers();
    HttpJob job = Job(L"/busy", L"");
    job.retryCount = 10;
    queue.PostJob(job);
    ASSERT_TRUE(clock.WaitForPauses(1, kPatience));
    queue.StopWorkers();
    // The worker ended by itself (a worker still paused would have been left running).
    EXPECT_EQ(LiveThreads(), threadsBefore);
    EXPECT_EQ(clock.Pauses().size(), 1u);
    EXPECT_EQ(os.http.Requests().size(), 1u);
    EXPECT_TRUE(recorder.Events(JOB_PHASE_FINISHED).empty());
}

TEST_F(RequestQueueTest, ShutdownDropsPendingJobsWithoutCallbacksAndAbortsRunningOnes) {
    os.http.Reply(L"/stuck", Stalled());
    queue.StartWorkers();
    queue.PostJob(Job(L"/stuck", L""));
    queue.PostJob(Job(L"/stuck", L""));
    ASSERT_TRUE(os.http.WaitForHeld(2, kPatience));
    for (int i = 0; i < 3; ++i)
        queue.PostJob(Job(L"/never" + std::to_wstring(i), folder.File(L"never.bin")));
    // Exact, not a race: both workers are held in their transfers, so nobody can take one of the
    // three new jobs.
    EXPECT_EQ(queue.PendingCount(), 3u);

    queue.StopWorkers();
    EXPECT_EQ(LiveThreads(), threadsBefore);
    EXPECT_EQ(queue.PendingCount(), 0u);
    const auto requests = os.http.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].aborted && requests[1].aborted);
    EXPECT_EQ(recorder.Events(JOB_PHASE_STARTED).size(), 2u);
    EXPECT_TRUE(recorder.Events(JOB_PHASE_FINISHED).empty());
}

TEST_F(RequestQueueTest, JobInterruptedMidBodyLosesItsPartialFile) {
    ScriptedReply stalledBody = ScriptedReply::Ok(nettest::Pattern(3 * 10240));
    stalledBody.contentLength = 100000;
    // The three blocks are delivered before the hold, so the partial file is already on disk when
    // the stop comes.
    stalledBody.holdAt = HttpStep::ReadBody;
    os.http.Reply(L"/setup.exe", stalledBody);
    queue.StartWorkers();
    const std::wstring target = folder.File(L"QuenTessalUpgrade.exe");
    queue.PostJob(Job(L"/setup.exe", target, 1));
    ASSERT_TRUE(os.http.WaitForHeld(1, kPatience));
    EXPECT_TRUE(nettest::Exists(target));
    queue.StopWorkers();
    EXPECT_FALSE(nettest::Exists(target));
    EXPECT_TRUE(recorder.Events(JOB_PHASE_FINISHED).empty());
}

TEST_F(RequestQueueTest, IdleWorkersWakeForEachPostAndStopWhenTold) {
    os.http.Reply(L"/x", ScriptedReply::Status(200));
    queue.StartWorkers();
    for (int i = 0; i < 6; ++i) {
        queue.PostJob(Job(L"/x", L""));
        // Each post finds the workers idle again; the idle wait (10 s) outlasts this one.
        ASSERT_TRUE(recorder.WaitForFinished(static_cast<std::size_t>(i) + 1, milliseconds(5000)));
    }
    queue.StopWorkers();
    EXPECT_EQ(LiveThreads(), threadsBefore);
}

TEST_F(RequestQueueTest, StartingTwiceKeepsTwoWorkersAndAStoppedQueueCanStartAgain) {
    const std::size_t before = ThreadHolderRegistry::Instance().LiveCount();
    EXPECT_EQ(queue.StartWorkers(), 1);
    EXPECT_EQ(queue.StartWorkers(), 1);
    // Two workers from two calls: the second start reports success but adds no threads.
    EXPECT_EQ(ThreadHolderRegistry::Instance().LiveCount(), before + 2);
    queue.StopWorkers();
    EXPECT_EQ(ThreadHolderRegistry::Instance().LiveCount(), before);
    queue.StopWorkers();  // again: nothing to do

    os.http.Reply(L"/again", ScriptedReply::Status(200));
    EXPECT_EQ(queue.StartWorkers(), 1);
    queue.PostJob(Job(L"/again", L""));
    EXPECT_TRUE(recorder.WaitForFinished(1, kPatience));
}

TEST_F(RequestQueueTest, PostedJobOwnsItsCopyOfTheBody) {
    os.http.Reply(L"/form", ScriptedReply::Status(200));
    HttpJob job = Job(L"/form", L"");
    job.body = {'a', '=', '1', 'X', 'X'};
    job.bodyLength = 3;  // only the first three bytes are the body
    // Posted before the workers run, so the change to the body below cannot race with the sending.
    // The copy has to be complete when PostJob returns; a shared body would be sent as "ZZZ".
    queue.PostJob(job);
    job.body.assign(5, 'Z');
    queue.StartWorkers();
    ASSERT_TRUE(recorder.WaitForFinished(1, kPatience));
    queue.StopWorkers();
    EXPECT_EQ(os.http.Requests().at(0).body, "a=1");
}

TEST(ThreadHolder, DestructionStopsAndJoinsAndPausesEndOnStop) {
    struct Probe {
        CThreadHolder holder;
        std::atomic<bool> pausing{false};
        std::atomic<bool> sawStop{false};
    };
    auto probe = std::make_unique<Probe>();
    probe->holder.SetProc(
        [](void* arg) {
            auto* p = static_cast<Probe*>(arg);
            p->pausing = true;
            // Loops until a pause reports the stop; a pause that merely ran out would start the
            // next one.
            while (!p->holder.PauseUnlessStopped(milliseconds(10000))) {
            }
            p->sawStop = true;
        },
        probe.get());
    probe->holder.ClearStop();
    ASSERT_TRUE(probe->holder.StartThread());
    // Waits until the procedure is running. The flag is set just before the pause, so the stop may
    // arrive shortly before or during it, and either has to end it.
    while (!probe->pausing)
        std::this_thread::yield();
    probe->holder.RequestStop();
    // Within half of one pause: the stop, not the pause's end, let the procedure return.
    EXPECT_TRUE(probe->holder.WaitForExit(milliseconds(5000)));
    // The thread works on the probe through a plain pointer, so it has to be over before the probe
    // is destroyed.
    probe->holder.JoinThread();
    EXPECT_TRUE(probe->sawStop);
}

}  // namespace
