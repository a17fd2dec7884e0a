// A thread with a stop flag, and the process-wide list of live holders.
// Threads: the owner starts, stops and destroys a holder; the flag and the waits are safe
// from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CThreadHolder {
  public:
    using ThreadProc = void (*)(void* argument);

    CThreadHolder();  // adds itself to the registry
    // Sets the stop flag, waits for a thread that is still held without a time limit and
    // removes the holder from the registry.
    virtual ~CThreadHolder();
    CThreadHolder(const CThreadHolder&) = delete;
    CThreadHolder& operator=(const CThreadHolder&) = delete;

    void SetProc(ThreadProc proc, void* argument);
    // Starts the thread, which runs the procedure with its argument. False when the thread
    // cannot be created.
    bool StartThread();
    bool HasThread() const { return m_thread.joinable(); }

    // The stop flag: set means not running or told to stop. Set at construction.
    bool IsStopping() const { return m_stopFlag.load() != 0; }
    void ClearStop() { m_stopFlag.store(0); }
    // Sets the stop flag and ends a pause at once.
    void RequestStop();
    // Pauses at most timeout, ending early when the stop flag is set; true when it is set.
    bool PauseUnlessStopped(std::chrono::milliseconds timeout);

    // Waits at most timeout for the procedure to return; true when it has returned.
    bool WaitForExit(std::chrono::milliseconds timeout);
    // Joins the thread, which must have returned or be about to, and forgets it.
    void JoinThread();
    // Forgets a thread that did not return in time without ending it: it runs on until
    // its next stop check, and whatever it uses must then stay alive.
    void AbandonThread();

  private:
    static void Entry(CThreadHolder* holder);

    std::thread m_thread;
    std::atomic<std::int32_t> m_stopFlag{1};
    ThreadProc m_threadProc = nullptr;
    void* m_argument = nullptr;

    std::mutex m_stateLock;  // guards m_exited; the pause and exit waits use it
    std::condition_variable m_stateChanged;
    bool m_exited = false;
};

// Every live holder of the process. Created on first use and never freed, so holders may
// outlive static destruction.
class ThreadHolderRegistry {
  public:
    static ThreadHolderRegistry& Instance();

    void Add(CThreadHolder* holder);
    void Remove(CThreadHolder* holder);
    std::size_t LiveCount();

  private:
    ThreadHolderRegistry() = default;

    std::mutex m_lock;
    std::vector<CThreadHolder*> m_live;
};
