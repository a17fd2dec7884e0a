/*
 * Turns key messages into view commands and keeps the zoom percentage that those commands and the
 * wheel change. Keyboard commands go through Apply and wheel turns through OnWheel; both find the
 * new step with GameZoomIn or GameZoomOut and end in Set, the one place that stores a change. Load
 * replaces the percentage without writing it back.
 */
#include "forms/game_view_keys.h"

#include <algorithm>
#include <string>

#include "common/settings.h"
#include "platform/win_constants.h"

using namespace platform;

namespace {

constexpr const wchar_t* kSection = L"View";
constexpr const wchar_t* kKey = L"GameZoom";
constexpr int kWheelNotch = 120;
constexpr LParam kRepeatBit = LParam{1} << 30;  // the key was down before this message

}  // namespace

GameViewCommand GameViewKeyCommand(const Message& message, bool ctrlDown) {
    if (message.message != wm::KeyDown)
        return GameViewCommand::None;
    const WParam key = message.wParam;
    // Tested before the Ctrl check, so F5 reloads with or without Ctrl.
    if (key == vk::F5)
        return (message.lParam & kRepeatBit) != 0 ? GameViewCommand::None
                                                  : GameViewCommand::Refresh;
    if (!ctrlDown)
        return GameViewCommand::None;
    if (key == vk::OemPlus || key == vk::Add)
        return GameViewCommand::ZoomIn;
    if (key == vk::OemMinus || key == vk::Subtract)
        return GameViewCommand::ZoomOut;
    if (key == vk::Key0 || key == vk::Numpad0)
        return GameViewCommand::ZoomReset;
    return GameViewCommand::None;
}

// A percentage between steps goes to the nearest step above, 105 to 110; from 200 upwards the
// result stays 200.
int GameZoomIn(int percent) {
    for (int step : kGameZoomSteps) {
        if (step > percent)
            return step;
    }
    return kGameZoomSteps[std::size(kGameZoomSteps) - 1];
}

// Searches from the top down, so 105 gives 100; at 80 or below the result is 80.
int GameZoomOut(int percent) {
    for (std::size_t i = std::size(kGameZoomSteps); i-- > 0;) {
        if (kGameZoomSteps[i] < percent)
            return kGameZoomSteps[i];
    }
    return kGameZoomSteps[0];
}

void CGameZoom::Load() {
    const int stored = common::ReadIniInt(kSection, kKey, kGameZoomNormal, L"");
    // A value someone wrote by hand outside the range is brought back into it; one that is
    // not a number reads as 0, which the range's floor would turn into a small page.
    m_percent = stored <= 0 ? kGameZoomNormal
                            : std::clamp(stored, kGameZoomSteps[0],
                                         kGameZoomSteps[std::size(kGameZoomSteps) - 1]);
    m_wheelRest = 0;
}

bool CGameZoom::Apply(GameViewCommand command) {
    switch (command) {
        case GameViewCommand::ZoomIn:
            return Set(GameZoomIn(m_percent));
        case GameViewCommand::ZoomOut:
            return Set(GameZoomOut(m_percent));
        case GameViewCommand::ZoomReset:
            return Set(kGameZoomNormal);
        default:
            return false;
    }
}

bool CGameZoom::OnWheel(int delta) {
    // A turn the other way starts afresh, so it answers at its first notch.
    if ((delta > 0 && m_wheelRest < 0) || (delta < 0 && m_wheelRest > 0))
        m_wheelRest = 0;
    // Less than a notch is kept for the next call: three deltas of 40 make one step, and a single
    // 300 makes two and leaves 60.
    m_wheelRest += delta;
    int percent = m_percent;
    for (; m_wheelRest >= kWheelNotch; m_wheelRest -= kWheelNotch)
        percent = GameZoomIn(percent);
    for (; m_wheelRest <= -kWheelNotch; m_wheelRest += kWheelNotch)
        percent = GameZoomOut(percent);
    // Stored once after all the steps, so a fast turn causes at most one write.
    return Set(percent);
}

bool CGameZoom::Set(int percent) {
    // Also the case at either end of the range, where a further step changes nothing and the
    // settings file is left alone.
    if (percent == m_percent)
        return false;
    m_percent = percent;
    common::WriteIniString(kSection, kKey, std::to_wstring(percent), L"");
    return true;
}
