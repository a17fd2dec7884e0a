// The game window's own keys for its page, as browsers have them: F5 reloads the page,
// Ctrl+plus (also Ctrl+= and the keypad's plus), Ctrl+minus and Ctrl+0 zoom it in steps
// from 80 % to 200 %, and so does the wheel with Ctrl held. Every other key and wheel turn
// belongs to the page. The zoom is kept per user in the settings file ("View",
// "GameZoom", a percentage) and given to the next game window. UI thread only.
#pragma once

#include "platform/types.h"

enum class GameViewCommand { None, Refresh, ZoomIn, ZoomOut, ZoomReset };

// The command of a keyboard message, or None when it is the page's. Only key-downs take a
// command; a held F5 reloads once, a held zoom key goes on zooming.
GameViewCommand GameViewKeyCommand(const platform::Message& message, bool ctrlDown);

// The zoom steps, and the step above or below percent (which need not be one), within
// 80 to 200.
inline constexpr int kGameZoomSteps[] = {80, 90, 100, 110, 125, 150, 175, 200};
inline constexpr int kGameZoomNormal = 100;
int GameZoomIn(int percent);
int GameZoomOut(int percent);

// The game page's zoom: read from the settings, changed by the commands and the wheel,
// written back whenever it changes.
class CGameZoom {
  public:
    // The stored percentage, within 80 to 200; 100 when it is missing or not a number.
    void Load();
    int Percent() const { return m_percent; }
    // Applies a zoom command; true when the percentage changed (and was stored).
    bool Apply(GameViewCommand command);
    // A wheel turn of delta (120 a notch, positive away from the player) with Ctrl held:
    // a step in or out per whole notch, smooth scrolling's small deltas adding up. True
    // when the percentage changed.
    bool OnWheel(int delta);

  private:
    bool Set(int percent);

    int m_percent = kGameZoomNormal;
    int m_wheelRest = 0;
};
