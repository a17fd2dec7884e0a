/*
 * Turns a transfer's byte counters into a reading that another thread can copy, and settles a
 * cancel that meets the end of the download. Begin clears an old cancel, so it must run before the
 * new job is posted. Cancel and End take the same lock, so whichever comes first decides.
 */
#include "net/upgrade_progress.h"

void UpgradeProgress::Begin(const std::wstring& version) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_control.bytesDone = 0;
    m_control.bytesTotal = 0;
    m_control.cancel = false;
    m_reading = UpgradeReading{};
    m_reading.version = version;
    m_reading.active = true;
    m_toldAny = false;
    m_toldComplete = false;
}

void UpgradeProgress::OnStarted(NetClock::TimePoint now) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_started = now;
}

bool UpgradeProgress::OnProgress(int percent, NetClock::TimePoint now) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_reading.percent = percent;
    m_reading.bytesDone = m_control.bytesDone;
    m_reading.bytesTotal = m_control.bytesTotal;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_started);
    if (elapsed.count() > 0) {
        // 3,000,000 bytes after 2,000 ms give 1,500,000 per second; at 0 ms the old value stays.
        m_reading.bytesPerSecond =
            m_reading.bytesDone * 1000 / static_cast<std::uint64_t>(elapsed.count());
    }
    // Completion passes the interval once: after a report at 0 ms, 30% at 40 ms is held back, 100%
    // at 60 ms is told, and 100% at 70 ms is not.
    const bool complete = percent >= 100 && !m_toldComplete;
    if (m_toldAny && !complete && now - m_lastTold < kReportInterval)
        return false;
    m_toldAny = true;
    m_toldComplete = m_toldComplete || percent >= 100;
    m_lastTold = now;
    return true;
}

bool UpgradeProgress::End() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_reading.active = false;
    return m_control.cancel.load();
}

bool UpgradeProgress::Cancel() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_reading.active)
        return false;
    m_control.cancel = true;
    m_reading.active = false;
    return true;
}

UpgradeReading UpgradeProgress::Latest() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reading;
}
