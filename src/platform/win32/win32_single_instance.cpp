#include "platform/win32/win32_single_instance.h"

#include <windows.h>

#include <thread>

namespace win32backend {
namespace {
constexpr std::chrono::milliseconds kRetryPause{50};

// Posts the message to every top-level window of the class; answers how many took it.
int PostToClass(const std::wstring& windowClass, std::uint32_t message) {
    int posted = 0;
    HWND window = nullptr;
    // Passing the previous window continues the search behind it, and null starts at the first
    // one.
    while ((window = FindWindowExW(nullptr, window, windowClass.c_str(), nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        AllowSetForegroundWindow(process);
        // Counts messages that were queued, which does not show that they were handled.
        if (PostMessageW(window, message, 0, 0))
            ++posted;
    }
    return posted;
}

bool MutexExists() {
    HANDLE existing = OpenMutexW(SYNCHRONIZE, FALSE, Win32SingleInstance::kMutexName);
    // Only "not found" proves that the mutex is gone; a refusal such as access denied means that
    // it exists.
    if (existing == nullptr)
        return GetLastError() != ERROR_FILE_NOT_FOUND;
    CloseHandle(existing);
    return true;
}
}  // namespace

Win32SingleInstance::Win32SingleInstance(std::chrono::milliseconds knockWait)
    : knockWait_(knockWait) {}

Win32SingleInstance::~Win32SingleInstance() {
    if (mutex_ != nullptr)
        CloseHandle(mutex_);
}

// One data folder per user session on Windows (the roaming application-data folder), so the
// session's named mutex stands for it.
bool Win32SingleInstance::Claim(const std::wstring&) {
    if (mutex_ != nullptr)
        return true;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    if (mutex == nullptr)
        return true;  // no claim can be kept: the start runs
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    mutex_ = mutex;
    return true;
}

void Win32SingleInstance::ForwardKnocksTo(platform::Hwnd, std::uint32_t) {}

platform::KnockAnswer Win32SingleInstance::KnockOnRunning(const std::wstring& windowClass,
                                                          std::uint32_t message) {
    const auto deadline = std::chrono::steady_clock::now() + knockWait_;
    // The post comes before the time check, so even a wait of zero makes one attempt. With 10
    // seconds and pauses of 50 ms there are about 200 attempts at most.
    for (;;) {
        if (PostToClass(windowClass, message) > 0)
            return platform::KnockAnswer::Answered;
        if (!MutexExists())
            return platform::KnockAnswer::Gone;
        if (std::chrono::steady_clock::now() >= deadline)
            return platform::KnockAnswer::NoAnswer;
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace win32backend
