// How often a page may send a navigation outside the client (WN_EXTERNAL_NAVIGATE: a
// program link, a refused new window) without the player asking for it. An outside open
// that follows a click or key in the view within a second takes that gesture and always
// passes; one without a gesture passes at most once a second, so a script cannot flood the
// player's desktop with browser windows.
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
    static constexpr std::chrono::milliseconds kUngesturedInterval{1000};

    // The clock of gestures and opens; the steady clock unless a test gives its own.
    explicit OutsideOpenLimiter(Clock clock = &std::chrono::steady_clock::now);

    // The player clicked or pressed a key in the view.
    void NoteGesture();
    // Whether an outside open may happen now; a passing open takes the gesture it used.
    bool AllowOpen();

  private:
    Clock m_clock;
    std::optional<TimePoint> m_gesture;
    std::optional<TimePoint> m_lastUngestured;
};
