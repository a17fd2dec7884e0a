// The installer download as the player watches it: the worker side records the progress
// calls and decides when the UI is told (at most every kReportInterval, so a fast line does
// not flood the message queue), the UI side reads the latest reading and may cancel.
// Threads: Begin, OnStarted, OnProgress and End on the workers; Latest and Cancel on the
// UI thread. One lock guards everything but the transfer control, which is atomic.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "net/http_job.h"
#include "net/net_clock.h"

// What the progress window shows.
struct UpgradeReading {
    std::wstring version;  // the version being downloaded, as the update INI announced it
    int percent = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;      // 0 until the length is known
    std::uint64_t bytesPerSecond = 0;  // the average since the transfer started
    bool active = false;               // from Begin until End or a successful Cancel
};

class UpgradeProgress {
  public:
    static constexpr std::chrono::milliseconds kReportInterval{100};

    // A download of version is about to be queued: the reading starts again and nothing
    // is cancelled.
    void Begin(const std::wstring& version);
    // The transfer has been taken by a worker at now; the speed is measured from here.
    void OnStarted(NetClock::TimePoint now);
    // A progress call at now. True when the UI should be told: the first reading of the
    // transfer, one at least kReportInterval after the last one told, and the complete one.
    bool OnProgress(int percent, NetClock::TimePoint now);
    // The download has ended; answers whether the player cancelled it first, in which case
    // its file must be neither kept nor started.
    bool End();
    // The player cancels. False when no download runs any more (it has just ended, and its
    // completion decides); otherwise the transfer ends at its next check.
    bool Cancel();

    UpgradeReading Latest() const;
    // The hold on the transfer that the installer's job carries.
    TransferControl& Control() { return m_control; }

  private:
    mutable std::mutex m_lock;
    TransferControl m_control;
    UpgradeReading m_reading;
    NetClock::TimePoint m_started{};
    NetClock::TimePoint m_lastTold{};
    bool m_toldAny = false;
    bool m_toldComplete = false;
};
