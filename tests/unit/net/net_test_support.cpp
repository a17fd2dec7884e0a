/*
 * Supplies the network tests with a private folder, whole-file helpers, a recorder for job
 * callbacks and a clock moved by hand. The recorder and the clock can be written on a worker
 * thread and read on the test thread, so each guards its state with its own mutex and hands out
 * copies. Their waits sleep on a condition variable that the matching write notifies, and they
 * return false when the time runs out first.
 */
#include "unit/net/net_test_support.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/std_file_system.h"

namespace nettest {

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    // The random number keeps test processes apart, and the counter keeps folders of one process
    // apart even if that number repeats.
    m_path =
        std::filesystem::temp_directory_path() /
        ("quentessal-net-" + std::to_string(random()) + "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::wstring TempFolder::File(const std::wstring& name) const {
    return platform::WidePath(m_path / platform::NativePath(name));
}

std::wstring TempFolder::Wide() const {
    return platform::WidePath(m_path);
}

bool Exists(const std::wstring& path) {
    std::error_code ec;
    return std::filesystem::exists(platform::NativePath(path), ec);
}

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::wstring& path, const std::string& bytes) {
    std::filesystem::create_directories(platform::NativePath(path).parent_path());
    std::ofstream out(platform::NativePath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // 251 does not divide the usual block sizes, so swapped or repeated blocks show: the block at
    // offset 10240 starts with 10240 % 251 = 200, not 0.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

int CallbackRecorder::Callback(void* userData, int jobType, int phase, int result,
                               std::intptr_t detail) {
    auto* self = static_cast<CallbackRecorder*>(userData);
    CallbackEvent event{jobType, phase, result, detail, {}};
    // In the finished phase detail is the job's address, in the progress phase a plain percentage.
    // The target is copied so that the event does not depend on the job's lifetime.
    if (phase == JOB_PHASE_FINISHED && detail != 0)
        event.target = reinterpret_cast<const HttpJob*>(detail)->target;
    std::lock_guard<std::mutex> lock(self->m_lock);
    self->m_events.push_back(event);
    self->m_changed.notify_all();
    return 0;
}

std::vector<CallbackEvent> CallbackRecorder::Events() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_events;
}

std::vector<CallbackEvent> CallbackRecorder::Events(int phase) {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<CallbackEvent> out;
    for (const CallbackEvent& e : m_events) {
        if (e.phase == phase)
            out.push_back(e);
    }
    return out;
}

std::vector<std::intptr_t> CallbackRecorder::Percentages() {
    std::vector<std::intptr_t> out;
    // Events takes the lock itself; holding m_lock here as well would deadlock, since std::mutex
    // is not recursive.
    for (const CallbackEvent& e : Events(JOB_PHASE_PROGRESS))
        out.push_back(e.detail);
    return out;
}

bool CallbackRecorder::WaitForFinished(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] {
        // Counts from scratch on each wake, so completions from before the wait count too.
        std::size_t finished = 0;
        for (const CallbackEvent& e : m_events)
            finished += e.phase == JOB_PHASE_FINISHED ? 1 : 0;
        return finished >= count;
    });
}

NetClock::TimePoint ManualNetClock::Now() {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_nowCalls;
    return m_now;
}

void ManualNetClock::Pause(CThreadHolder& worker, std::chrono::milliseconds duration) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pauses.push_back(duration);
        m_changed.notify_all();
    }
    // The lock is released by now, so the test can still read the clock while the worker is held
    // here.
    if (holdPauses)
        worker.PauseUnlessStopped(std::chrono::hours(1));
}

void ManualNetClock::Advance(std::chrono::milliseconds step) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_now += step;
}

std::size_t ManualNetClock::NowCalls() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nowCalls;
}

std::vector<std::chrono::milliseconds> ManualNetClock::Pauses() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pauses;
}

bool ManualNetClock::WaitForPauses(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_pauses.size() >= count; });
}

}  // namespace nettest
