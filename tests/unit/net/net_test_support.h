// Shared pieces of the network tests: a folder per test, a recorder of job callbacks, and
// small file helpers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "net/http_job.h"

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
