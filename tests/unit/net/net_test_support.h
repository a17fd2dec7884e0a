// Shared pieces of the network tests: a folder per test, a recorder of job callbacks, and
// small file helpers.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "net/http_job.h"
#include "net/net_clock.h"

namespace nettest {

// A fresh, empty folder that is removed again with its contents.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::wstring Wide() const;  // the folder, without a trailing separator
    std::wstring File(const std::wstring& name) const;

  private:
    std::filesystem::path m_path;
};

bool Exists(const std::wstring& path);
std::string ReadAll(const std::wstring& path);
// Creates the file's folder when missing.
void WriteAll(const std::wstring& path, const std::string& bytes);
// Bytes 0, 1, 2, ... 250, 0, 1, ...: a body whose blocks differ.
std::string Pattern(std::size_t size);

// A clock that moves only when the test says so. Pauses are recorded and return at once
// (or when the worker is told to stop, for a test that holds them: holdPauses).
class ManualNetClock final : public NetClock {
  public:
    TimePoint Now() override;
    void Pause(CThreadHolder& worker, std::chrono::milliseconds duration) override;

    void Advance(std::chrono::milliseconds step);
    // How many times Now was asked; a test waits for a new question after an Advance.
    std::size_t NowCalls();
    std::vector<std::chrono::milliseconds> Pauses();
    // Waits until count pauses were asked for.
    bool WaitForPauses(std::size_t count, std::chrono::milliseconds timeout);
    // Pauses block until the worker's stop flag is set.
    std::atomic<bool> holdPauses{false};

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    TimePoint m_now{};
    std::size_t m_nowCalls = 0;
    std::vector<std::chrono::milliseconds> m_pauses;
};

struct CallbackEvent {
    int jobType = 0;
    int phase = 0;
    int result = 0;
    std::intptr_t detail = 0;
    std::wstring target;  // the job's target at phase 3
};

// The callback of the tests' jobs: records every call; userData is the recorder.
class CallbackRecorder {
  public:
    static int Callback(void* userData, int jobType, int phase, int result, std::intptr_t detail);

    std::vector<CallbackEvent> Events();
    std::vector<CallbackEvent> Events(int phase);
    // The percentages of the progress calls, in order.
    std::vector<std::intptr_t> Percentages();
    // Waits until count phase-3 calls have arrived.
    bool WaitForFinished(std::size_t count, std::chrono::milliseconds timeout);

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<CallbackEvent> m_events;
};

}  // namespace nettest
