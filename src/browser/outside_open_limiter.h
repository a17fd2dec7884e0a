// Whether a page may send a navigation outside the client now (WN_EXTERNAL_NAVIGATE: a
// program link, a refused new window). Only the player asks for that: an outside open
// needs a click or key of the player in the view within the last second, and takes that
// gesture, so one gesture sends at most one page outside (the rule browsers apply to
// pop-ups). A script's opens without one never pass, so it can neither flood the player's
// desktop with browser windows nor send pages outside while the view is hidden.
// Threads: UI thread only.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

class OutsideOpenLimiter {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    static constexpr std::chrono::milliseconds kGestureLifetime{1000};

    // The clock of gestures and opens; the steady clock unless a test gives its own.
    explicit OutsideOpenLimiter(Clock clock = &std::chrono::steady_clock::now);

    // The player clicked or pressed a key in the view.
    void NoteGesture();
    // Whether an outside open may happen now; a passing open takes the gesture it used.
    bool AllowOpen();

  private:
    Clock m_clock;
    std::optional<TimePoint> m_gesture;
};
