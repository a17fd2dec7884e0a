/*
 * Holds only the latest gesture's time, which the next query uses up whatever its answer.
 */
#include "browser/outside_open_limiter.h"

#include <utility>

OutsideOpenLimiter::OutsideOpenLimiter(Clock clock) : m_clock(std::move(clock)) {}

void OutsideOpenLimiter::NoteGesture() {
    m_gesture = m_clock();
}

bool OutsideOpenLimiter::AllowOpen() {
    // An age of exactly 1000 ms still passes.
    const bool fresh = m_gesture && m_clock() - *m_gesture <= kGestureLifetime;
    m_gesture.reset();
    return fresh;
}
