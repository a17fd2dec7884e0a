/*
 * Runs single attempts of a download job against scripted server replies. A test scripts a reply
 * for a path, fills in a job, passes it to PerformRequest and compares the result code with the
 * file, the callbacks and the recorded requests. The worker carries the stop flag and its queue
 * the clock, which the test moves by hand. To stop, cancel or time out a waiting transfer, the
 * attempt runs on a second thread, and the test acts once the scripted server reports that it is
 * held.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "net/http_client.h"
#include "net/request_queue.h"
#include "support/headless_platform.h"
#include "unit/net/net_test_support.h"

namespace {

using headless::HttpStep;
using headless::ScriptedReply;
using nettest::CallbackRecorder;

constexpr const wchar_t* kIniUrl = L"http://localhost:48104/marwen/vlmr/official/app.ini";
// Must stay the path part of kIniUrl, because replies are scripted by path.
constexpr const wchar_t* kIniPath = L"/marwen/vlmr/official/app.ini";
constexpr const wchar_t* kFormHeader =
    L"Content-Type: application/x-www-form-urlencoded; charset=UTF-8;\r\n";

class HttpClientTest : public ::testing::Test {
  protected:
    // A set stop flag ends an attempt with HTTP_STOPPED before it connects, so each test begins
    // with the flag cleared.
    HttpClientTest() : worker(queue) { worker.m_holder.ClearStop(); }

    // The common job that tests adjust. The job type 7 is there to be recognised in the callbacks.
    // userData points at the fixture's recorder, and a test that swaps the callback has to swap
    // userData with it.
    HttpJob Download(const std::wstring& target) {
        HttpJob job;
        job.url = kIniUrl;
        job.target = target;
        job.callback = &CallbackRecorder::Callback;
        job.userData = &recorder;
        job.jobType = 7;
        return job;
    }

    headless::HeadlessPlatform os;
    nettest::TempFolder folder;
    CallbackRecorder recorder;
    // Clock, queue and worker are declared in this order because the queue is built on the clock
    // and the worker on the queue; they are destroyed in reverse.
    nettest::ManualNetClock clock;
    RequestQueue queue{clock};  // never started: PerformRequest uses its worker and clock
    RequestWorker worker;
};

// The status has to be judged before the target is opened for writing. The first half shows that
// no file appears, the second that an existing file keeps its content.
TEST_F(HttpClientTest, ErrorStatusNeitherCreatesNorTruncatesTheTarget) {
    os.http.Reply(kIniPath, ScriptedReply::Status(404));
    const std::wstring fresh = folder.File(L"fresh.ini");
    HttpJob job = Download(fresh);
    EXPECT_EQ(PerformRequest(worker, job), HTTP_BAD_RESPONSE);
    EXPECT_FALSE(nettest::Exists(fresh));

    const std::wstring old = folder.File(L"old.ini");
    nettest::WriteAll(old, "keep me");
    job = Download(old);
    EXPECT_EQ(PerformRequest(worker, job), HTTP_BAD_RESPONSE);
    EXPECT_EQ(nettest::ReadAll(old), "keep me");
}

TEST_F(HttpClientTest, BodyWithoutContentLengthCreatesNoFile) {
    ScriptedReply chunked = ScriptedReply::Ok("[version]\r\n");
    chunked.hasContentLength = false;
    os.http.Reply(kIniPath, chunked);
    HttpJob job = Download(folder.File(L"app.ini"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_BAD_RESPONSE);
    EXPECT_FALSE(nettest::Exists(job.target));
    // No byte was read, so the refusal came from the headers alone.
    EXPECT_EQ(os.http.Requests().at(0).bytesRead, 0u);
}

// An announced length of zero is a valid body, unlike a missing length. No block is copied, so
// there is no progress call and no percentage of zero to work out.
TEST_F(HttpClientTest, ZeroLengthBodyMakesAnEmptyFileWithoutProgress) {
    os.http.Reply(kIniPath, ScriptedReply::Ok(""));
    HttpJob job = Download(folder.File(L"app.ini"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_OK);
    EXPECT_TRUE(nettest::Exists(job.target));
    EXPECT_EQ(nettest::ReadAll(job.target), "");
    EXPECT_TRUE(recorder.Percentages().empty());
}

// With an empty target the status alone decides. 399 and 400 are the two sides of the limit, and a
// redirect status such as 302 counts as success here.
TEST_F(HttpClientTest, JobWithoutTargetSucceedsOnAnyStatusBelow400WithoutReadingTheBody) {
    for (std::uint32_t status : {200u, 204u, 302u, 399u}) {
        ScriptedReply reply = ScriptedReply::Ok("body");
        reply.status = status;
        os.http.Reply(L"/s" + std::to_wstring(status), reply);
        HttpJob job = Download(L"");
        job.url = L"http://localhost:48105/s" + std::to_wstring(status);
        EXPECT_EQ(PerformRequest(worker, job), HTTP_OK) << status;
    }
    os.http.Reply(L"/s400", ScriptedReply::Status(400));
    HttpJob job = Download(L"");
    job.url = L"http://localhost:48105/s400";
    EXPECT_EQ(PerformRequest(worker, job), HTTP_BAD_RESPONSE);
    for (const headless::ScriptedRequest& r : os.http.Requests())
        EXPECT_EQ(r.bytesRead, 0u);
}

TEST_F(HttpClientTest, NameFromUrlPutsTheUrlTailInTheFolderAndKeepsThePathForLaterAttempts) {
    os.http.Reply(kIniPath, ScriptedReply::Ok("[version]\r\ncurrentversion=3.0.0.1\r\n"));
    // The attempt has to put the separator between folder and name itself.
    const std::wstring target = folder.Wide();  // no trailing separator
    HttpJob job = Download(target);
    job.nameFromUrl = 1;
    ASSERT_EQ(PerformRequest(worker, job), HTTP_OK);
    const std::wstring expected = folder.File(L"app.ini");
    // PerformRequest changes the job it is given: target held the folder before the call and holds
    // the full file path after it.
    EXPECT_EQ(job.target, expected);
    EXPECT_EQ(nettest::ReadAll(expected), "[version]\r\ncurrentversion=3.0.0.1\r\n");

    // A second attempt of the same job writes the same file again.
    ASSERT_EQ(PerformRequest(worker, job), HTTP_OK);
    // Adding the name a second time would give a path ending in app.ini twice.
    EXPECT_EQ(job.target, expected);
}

TEST_F(HttpClientTest, UniqueNameIsAGuidTextAndTheUrlTail) {
    os.http.Reply(L"/stats/ps.gif", ScriptedReply::Ok("GIF89a"));
    HttpJob job = Download(folder.Wide());
    job.url = L"http://localhost:48105/stats/ps.gif";
    job.uniqueName = 1;
    ASSERT_EQ(PerformRequest(worker, job), HTTP_OK);
    const std::wstring name = platform::NativePath(job.target).filename().wstring();
    // 36 characters of GUID text and 7 of "_ps.gif" make 43. The length is asserted first because
    // the loop below indexes the name.
    ASSERT_EQ(name.size(), 36u + std::wstring(L"_ps.gif").size());
    EXPECT_EQ(name.substr(36), L"_ps.gif");
    for (std::size_t i = 0; i < 36; ++i) {
        const wchar_t c = name[i];
        // The groups have 8, 4, 4, 4 and 12 digits, which puts the dashes at 8, 13, 18 and 23.
        // Letters are upper case and there are no braces.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(c, L'-');
        else
            EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F')) << i;
    }
    EXPECT_EQ(platform::NativePath(job.target).parent_path(), folder.Path());
    EXPECT_EQ(nettest::ReadAll(job.target), "GIF89a");
}

TEST_F(HttpClientTest, PostAddsExactlyTheFormContentTypeAndSendsTheBody) {
    os.http.Reply(L"/report", ScriptedReply::Status(200));
    HttpJob job = Download(L"");
    job.url = L"http://localhost:48105/report";
    const std::string form = "a=1&b=2";
    job.body.assign(form.begin(), form.end());
    // The body's length is a field of its own, so it has to be set and cleared together with the
    // body.
    job.bodyLength = static_cast<std::uint32_t>(form.size());
    ASSERT_EQ(PerformRequest(worker, job), HTTP_OK);

    // The body decides the verb: without one the same job goes out as a GET and has no form
    // header.
    job.body.clear();
    job.bodyLength = 0;
    ASSERT_EQ(PerformRequest(worker, job), HTTP_OK);

    const auto requests = os.http.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].verb, L"POST");
    EXPECT_EQ(requests[0].headers, std::vector<std::wstring>{kFormHeader});
    EXPECT_EQ(requests[0].body, form);
    EXPECT_EQ(requests[0].agent, L"HTTPDownloader");
    EXPECT_EQ(requests[0].path, L"/report");
    EXPECT_EQ(requests[1].verb, L"GET");
    EXPECT_TRUE(requests[1].headers.empty());
}

TEST_F(HttpClientTest, ProgressIsTruncatedAndTheLastBlockReports100) {
    struct Case {
        std::size_t length;
        std::vector<std::intptr_t> percentages;
    };
    // A percentage is the bytes so far times 100 over the length, rounded down. Three equal blocks
    // give 33 and 66, and one byte more than a block gives 99 before 100. For 30000 bytes the
    // first value is 34, so a block is more than a third and the last one is shorter.
    const Case cases[] = {
        {30000, {34, 68, 100}},
        {3 * kHttpBlockSize, {33, 66, 100}},
        {10, {100}},
        {kHttpBlockSize + 1, {99, 100}},
    };
    for (const Case& c : cases) {
        // A recorder for each case, so that percentages of earlier cases don't mix in.
        CallbackRecorder fresh;
        const std::string body = nettest::Pattern(c.length);
        const std::wstring path = L"/f" + std::to_wstring(c.length);
        os.http.Reply(path, ScriptedReply::Ok(body));
        HttpJob job = Download(folder.File(L"f" + std::to_wstring(c.length)));
        job.url = std::wstring(L"http://localhost:48104") + path;
        job.userData = &fresh;
        ASSERT_EQ(PerformRequest(worker, job), HTTP_OK);
        std::vector<std::intptr_t> seen;
        for (const nettest::CallbackEvent& e : fresh.Events(JOB_PHASE_PROGRESS)) {
            EXPECT_EQ(e.jobType, 7);
            EXPECT_EQ(e.result, 0);
            seen.push_back(e.detail);
        }
        EXPECT_EQ(seen, c.percentages) << c.length;
        EXPECT_EQ(nettest::ReadAll(job.target), body);
    }
}

// 15000 of the announced 30000 bytes arrive: one block at 34 percent, the rest at 50. The next
// read finds the end of the data, which has to count as a failure, or the loop would go on waiting
// for bytes that never come.
TEST_F(HttpClientTest, BodyEndingBeforeItsLengthFailsInsteadOfWaiting) {
    ScriptedReply shortBody = ScriptedReply::Ok(nettest::Pattern(15000));
    shortBody.contentLength = 30000;
    os.http.Reply(kIniPath, shortBody);
    HttpJob job = Download(folder.File(L"short.bin"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_READ_FAILED);
    EXPECT_EQ(recorder.Percentages(), (std::vector<std::intptr_t>{34, 50}));
}

TEST_F(HttpClientTest, ReadFailureAndMissingFolderGiveTheirCodes) {
    ScriptedReply broken = ScriptedReply::Ok(nettest::Pattern(5000));
    broken.contentLength = 20000;
    broken.failAt = HttpStep::ReadBody;
    os.http.Reply(kIniPath, broken);
    HttpJob job = Download(folder.File(L"broken.bin"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_READ_FAILED);
    // The bytes read before the failure are in the file, so a failed attempt can leave a partial
    // target behind.
    EXPECT_EQ(nettest::ReadAll(job.target).size(), 5000u);  // left for the worker to delete

    os.http.Reply(L"/ok", ScriptedReply::Ok("x"));
    // The server's answer is fine here; the attempt does not create the missing folder, so opening
    // the file fails.
    job = Download(folder.File(L"no-such-folder/x.bin"));
    job.url = L"http://localhost:48104/ok";
    EXPECT_EQ(PerformRequest(worker, job), HTTP_FILE_CREATE_FAILED);
}

TEST_F(HttpClientTest, EachFailingStepHasItsCode) {
    struct Case {
        HttpStep step;
        bool post;
        int code;
    };
    // AddHeader needs a POST, since a GET adds no header and would never reach that step. Three of
    // the steps share HTTP_REQUEST_FAILED, so the code alone does not tell them apart.
    const Case cases[] = {
        {HttpStep::Connect, false, HTTP_CONNECT_FAILED},
        {HttpStep::OpenRequest, false, HTTP_REQUEST_FAILED},
        {HttpStep::AddHeader, true, HTTP_REQUEST_FAILED},
        {HttpStep::Send, false, HTTP_REQUEST_FAILED},
        {HttpStep::QueryStatus, false, HTTP_BAD_RESPONSE},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // A path for each case keeps the replies apart.
        const std::wstring path = L"/step" + std::to_wstring(index++);
        ScriptedReply reply = ScriptedReply::Ok("data");
        reply.failAt = c.step;
        os.http.Reply(path, reply);
        HttpJob job = Download(folder.File(L"step.bin"));
        job.url = L"http://localhost:48104" + path;
        if (c.post) {
            job.body = {'x'};
            job.bodyLength = 1;
        }
        EXPECT_EQ(PerformRequest(worker, job), c.code);
        // All these steps come before the body, so the target must not have been created.
        EXPECT_FALSE(nettest::Exists(folder.File(L"step.bin")));
    }
}

// One address has no scheme and the other is no web address. Both are handed to the splitter, as
// the two calls show, and both end as a failed connect without a request being made.
TEST_F(HttpClientTest, UrlThatCannotBeSplitMakesNoNetworkCall) {
    HttpJob job = Download(folder.File(L"x"));
    job.url = L"localhost:48104/marwen/vlmr/official/app.ini";
    EXPECT_EQ(PerformRequest(worker, job), HTTP_CONNECT_FAILED);
    job.url = L"file:///etc/passwd";
    EXPECT_EQ(PerformRequest(worker, job), HTTP_CONNECT_FAILED);
    EXPECT_EQ(os.http.SplitCalls(), 2u);
    EXPECT_TRUE(os.http.Requests().empty());
}

TEST_F(HttpClientTest, StopFlagAlreadySetStopsBeforeConnecting) {
    // A reply that would succeed is in place, so the stop flag is the one reason for the result.
    os.http.Reply(kIniPath, ScriptedReply::Ok("x"));
    worker.Stop();
    HttpJob job = Download(folder.File(L"app.ini"));
    EXPECT_EQ(PerformRequest(worker, job), HTTP_STOPPED);
    EXPECT_TRUE(os.http.Requests().empty());
}

// The callback of the first block tells the worker to stop.
int StopAfterFirstBlock(void* userData, int, int phase, int, std::intptr_t) {
    // Called from inside the copy loop, so the flag is set between two blocks.
    if (phase == JOB_PHASE_PROGRESS)
        static_cast<RequestWorker*>(userData)->Stop();
    return 0;
}

TEST_F(HttpClientTest, StopWhileCopyingEndsBeforeTheNextBlockIsRead) {
    os.http.Reply(kIniPath, ScriptedReply::Ok(nettest::Pattern(5 * kHttpBlockSize)));
    HttpJob job = Download(folder.File(L"big.bin"));
    job.callback = &StopAfterFirstBlock;
    job.userData = &worker;
    EXPECT_EQ(PerformRequest(worker, job), HTTP_STOPPED);
    EXPECT_EQ(os.http.Requests().at(0).bytesRead, kHttpBlockSize);
    // The first block is in the file although the stop came in its progress call: a block is
    // written before it is reported.
    EXPECT_EQ(nettest::ReadAll(job.target).size(), kHttpBlockSize);
}

TEST_F(HttpClientTest, StopFromAnotherThreadAbortsABlockedTransfer) {
    ScriptedReply stalled = ScriptedReply::Ok("");
    stalled.holdAt = HttpStep::Send;
    os.http.Reply(kIniPath, stalled);
    HttpJob job = Download(folder.File(L"app.ini"));
    // The thread uses job by reference. result is declared after job and its destructor waits for
    // the thread, so job outlives the attempt even when an ASSERT below returns early.
    auto result = std::async(std::launch::async, [&] { return PerformRequest(worker, job); });
    // Without this wait Stop could come before the attempt connects, and the test would check the
    // early exit and not a blocked transfer.
    ASSERT_TRUE(os.http.WaitForHeld(1, std::chrono::seconds(5)));
    worker.Stop();
    // Five seconds is a bound for a failing run; a passing one is ready much sooner.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_STOPPED);
    EXPECT_TRUE(os.http.Requests().at(0).aborted);
    EXPECT_FALSE(nettest::Exists(job.target));
}

// The control's bytes at each progress call, and a cancel after the second block.
struct ControlWatch {
    TransferControl control;
    std::vector<std::uint64_t> doneAtProgress;
    std::vector<std::uint64_t> totalAtProgress;
};

// userData has to be a ControlWatch here. The byte counts are copied at each progress call because
// the control changes as the copy goes on.
int CancelAfterSecondBlock(void* userData, int, int phase, int, std::intptr_t) {
    auto* watch = static_cast<ControlWatch*>(userData);
    if (phase != JOB_PHASE_PROGRESS)
        return 0;
    watch->doneAtProgress.push_back(watch->control.bytesDone);
    watch->totalAtProgress.push_back(watch->control.bytesTotal);
    if (watch->doneAtProgress.size() == 2)
        watch->control.cancel = true;
    return 0;
}

// Five blocks and 7 bytes are on offer. The counts seen are one and two blocks, so bytesDone
// already includes the block being reported, while bytesTotal is the full length from the first
// call on.
TEST_F(HttpClientTest, TheControlSeesTheBytesBeforeEachProgressCallAndItsCancelStopsTheCopy) {
    os.http.Reply(kIniPath, ScriptedReply::Ok(nettest::Pattern(5 * kHttpBlockSize + 7)));
    ControlWatch watch;
    HttpJob job = Download(folder.File(L"big.bin"));
    job.control = &watch.control;
    job.callback = &CancelAfterSecondBlock;
    job.userData = &watch;
    EXPECT_EQ(PerformRequest(worker, job), HTTP_STOPPED);
    EXPECT_EQ(watch.doneAtProgress,
              (std::vector<std::uint64_t>{kHttpBlockSize, 2 * kHttpBlockSize}));
    EXPECT_EQ(watch.totalAtProgress,
              (std::vector<std::uint64_t>(2, std::uint64_t{5 * kHttpBlockSize + 7})));
    EXPECT_EQ(os.http.Requests().at(0).bytesRead, 2 * kHttpBlockSize) << "no third block read";
    EXPECT_FALSE(worker.IsStopping()) << "the worker goes on serving other jobs";
}

TEST_F(HttpClientTest, ACancelEndsATransferHeldByTheServer) {
    ScriptedReply stalled = ScriptedReply::Ok("");
    stalled.holdAt = HttpStep::Send;
    os.http.Reply(kIniPath, stalled);
    TransferControl control;
    HttpJob job = Download(folder.File(L"app.ini"));
    job.control = &control;
    auto result = std::async(std::launch::async, [&] { return PerformRequest(worker, job); });
    ASSERT_TRUE(os.http.WaitForHeld(1, std::chrono::seconds(5)));
    // Setting the flag wakes nobody, so the attempt has to look at it while it waits. The scripted
    // server records this as gaveUp, where a Stop from another thread is recorded as aborted.
    control.cancel = true;
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_STOPPED);
    EXPECT_TRUE(os.http.Requests().at(0).gaveUp);
}

// The limit is inclusive: 8192 passes and 8193 does not. The announced length decides, not the
// 8192 bytes really scripted, so the refused cases read nothing and create no file. UINT32_MAX
// makes sure that the largest length doesn't slip past the comparison.
TEST_F(HttpClientTest, ABodyLongerThanTheJobTakesIsAbandonedBeforeAByteIsKept) {
    const struct {
        std::uint32_t announced;
        int result;
    } cases[] = {{8192, HTTP_OK}, {8193, HTTP_STOPPED}, {UINT32_MAX, HTTP_STOPPED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        ScriptedReply reply = ScriptedReply::Ok(std::string(8192, 'z'));
        reply.contentLength = c.announced;
        const std::wstring name = std::to_wstring(c.announced);
        os.http.Reply(L"/" + name, reply);
        const std::wstring target = folder.File(name);
        HttpJob job = Download(target);
        job.url = L"http://localhost:48104/" + name;
        job.maxBodyBytes = 8192;
        EXPECT_EQ(PerformRequest(worker, job), c.result);
        EXPECT_EQ(nettest::Exists(target), c.result == HTTP_OK);
        EXPECT_EQ(os.http.Requests().back().bytesRead, c.result == HTTP_OK ? 8192u : 0u);
    }
}

// The attempt runs on its own thread while the test moves the clock.
class DeadlineTest : public HttpClientTest {
  protected:
    std::future<int> Start(HttpJob& job) {
        // The thread works on the caller's job, which therefore has to outlive the returned
        // future.
        return std::async(std::launch::async, [&] { return PerformRequest(worker, job); });
    }
    // The attempt has asked the clock again since the test moved it.
    void WaitForTheClockToBeAsked() {
        const std::size_t asked = clock.NowCalls();
        // Two more calls and not one: the second shows that the attempt has judged the time it got
        // from the first and is still waiting.
        while (clock.NowCalls() < asked + 2)
            std::this_thread::yield();
    }
};

TEST_F(DeadlineTest, AServerThatNeverAnswersIsLeftAtTheJobsTimeLimit) {
    ScriptedReply silent = ScriptedReply::Ok("");
    silent.holdAt = HttpStep::Send;
    os.http.Reply(kIniPath, silent);
    HttpJob job = Download(folder.File(L"app.ini"));
    job.timeLimit = std::chrono::seconds(45);
    auto result = Start(job);
    ASSERT_TRUE(os.http.WaitForHeld(1, std::chrono::seconds(5)));
    // The limit is 45000 ms. At 44999 the attempt must still be waiting, and one more millisecond
    // ends it. The clock is moved by hand, so the test does not take 45 seconds.
    clock.Advance(std::chrono::milliseconds(44999));
    WaitForTheClockToBeAsked();
    // A wait of zero seconds just asks whether the attempt has ended.
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    clock.Advance(std::chrono::milliseconds(1));
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_STOPPED);
    EXPECT_TRUE(os.http.Requests().at(0).gaveUp);
    EXPECT_FALSE(nettest::Exists(job.target));
}

TEST_F(DeadlineTest, ABodyGetsTimeInProportionToItsLength) {
    // 1 MB at the slowest allowed rate: 64 s on top of the time limit.
    const std::uint32_t length = 1024 * 1024;
    // 1048576 bytes in 64 s makes the slowest rate 16384 bytes a second. The product is worked out
    // in 64 bits, because a length above 4294967 times 1000 no longer fits in 32.
    const std::chrono::milliseconds allowance(std::uint64_t{length} * 1000 /
                                              kSlowestBodyBytesPerSecond);
    EXPECT_EQ(allowance, std::chrono::seconds(64));
    ScriptedReply trickle = ScriptedReply::Ok(nettest::Pattern(3 * kHttpBlockSize));
    trickle.contentLength = length;
    // Held while the body is read, so the headers are in and the length that extends the limit is
    // known.
    trickle.holdAt = HttpStep::ReadBody;
    os.http.Reply(kIniPath, trickle);
    HttpJob job = Download(folder.File(L"setup.exe"));
    job.timeLimit = std::chrono::seconds(60);
    auto result = Start(job);
    ASSERT_TRUE(os.http.WaitForHeld(1, std::chrono::seconds(5)));
    // 60 s and 64 s make 124000 ms. The clock stops at 123999, where the attempt must still be
    // running, and the last millisecond ends it.
    clock.Advance(std::chrono::seconds(60) + allowance - std::chrono::milliseconds(1));
    WaitForTheClockToBeAsked();
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    clock.Advance(std::chrono::milliseconds(1));
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), HTTP_STOPPED);
    EXPECT_TRUE(os.http.Requests().at(0).gaveUp);
}

}  // namespace
