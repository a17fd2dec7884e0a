/*
 * Decides each outside open from two time stamps: the unused gesture and the last pass without
 * one.
 */
#include "browser/outside_open_limiter.h"

#include <utility>

OutsideOpenLimiter::OutsideOpenLimiter(Clock clock) : m_clock(std::move(clock)) {}

void OutsideOpenLimiter::NoteGesture() {
    m_gesture = m_clock();
}

bool OutsideOpenLimiter::AllowOpen() {
    const TimePoint now = m_clock();
    if (m_gesture && now - *m_gesture <= kGestureLifetime) {
        m_gesture.reset();
        return true;
    }
    if (m_lastUngestured && now - *m_lastUngestured < kUngesturedInterval)
        return false;
    // Refusals leave this stamp alone, so repeated tries do not lengthen the wait.
    m_lastUngestured = now;
    return true;
}
