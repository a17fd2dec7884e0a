/*
 * Runs a procedure on a thread and lets other threads stop it, pause it or wait for its end. The
 * owner calls SetProc, ClearStop and StartThread, later RequestStop and WaitForExit, then
 * JoinThread or AbandonThread. One mutex and one condition variable serve both the stop flag and
 * the exit flag, so each wait tests its own condition again after a wake-up.
 */
#include "net/thread_holder.h"

#include <algorithm>
#include <system_error>

CThreadHolder::CThreadHolder() {
    ThreadHolderRegistry::Instance().Add(this);
}

// The join comes before the members go, because Entry uses them up to its last line. An abandoned
// thread is no longer joinable and is not waited for here.
CThreadHolder::~CThreadHolder() {
    RequestStop();
    if (m_thread.joinable())
        m_thread.join();
    ThreadHolderRegistry::Instance().Remove(this);
}

void CThreadHolder::SetProc(ThreadProc proc, void* argument) {
    m_threadProc = proc;
    m_argument = argument;
}

bool CThreadHolder::StartThread() {
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // Reset before the thread exists: done afterwards, it could erase the exit of a quick
        // procedure, and WaitForExit would time out.
        m_exited = false;
    }
    try {
        // An earlier thread must have been joined or detached, since assigning over a joinable
        // std::thread terminates the process.
        m_thread = std::thread(&CThreadHolder::Entry, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CThreadHolder::RequestStop() {
    {
        // Under the lock, so a pause that has just tested the flag cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_stopFlag.store(1);
    }
    m_stateChanged.notify_all();
}

bool CThreadHolder::PauseUnlessStopped(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_stateLock);
    return m_stateChanged.wait_for(lock, timeout, [this] { return IsStopping(); });
}

bool CThreadHolder::WaitForExit(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_stateLock);
    return m_stateChanged.wait_for(lock, timeout, [this] { return m_exited; });
}

void CThreadHolder::JoinThread() {
    if (m_thread.joinable())
        m_thread.join();
}

void CThreadHolder::AbandonThread() {
    if (m_thread.joinable())
        m_thread.detach();
}

void CThreadHolder::Entry(CThreadHolder* holder) {
    if (holder->m_threadProc != nullptr)
        holder->m_threadProc(holder->m_argument);
    std::lock_guard<std::mutex> lock(holder->m_stateLock);
    holder->m_exited = true;
    holder->m_stateChanged.notify_all();
}

ThreadHolderRegistry& ThreadHolderRegistry::Instance() {
    static ThreadHolderRegistry* registry = new ThreadHolderRegistry();
    return *registry;
}

void ThreadHolderRegistry::Add(CThreadHolder* holder) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Adding a holder twice keeps one entry.
    if (std::find(m_live.begin(), m_live.end(), holder) == m_live.end())
        m_live.push_back(holder);
}

void ThreadHolderRegistry::Remove(CThreadHolder* holder) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_live.erase(std::remove(m_live.begin(), m_live.end(), holder), m_live.end());
}

std::size_t ThreadHolderRegistry::LiveCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_live.size();
}
