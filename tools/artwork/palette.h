// The colours of the skin and small shading helpers shared by the painters.
#pragma once

#include <initializer_list>
#include <utility>

#include "canvas.h"

namespace art {

// A colour along stops (position, colour) at t.
Color Ramp(std::initializer_list<std::pair<float, Color>> stops, float t);
// Polished gold from light (t = 0) to dark (t = 1).
Color Gold(float t);

// Paints a mask with the text's outline, shadow and glow: the usual caption treatment.
struct TextStyle {
    Color fillTop, fillBottom;
    Color outline;
    int outlineRadius = 0;
    Color glow;
    int glowRadius = 0;
    float glowStrength = 0;
    int shadowDy = 0;
    Color shadow;
};
void PaintText(Canvas& c, const Mask& text, int x, int y, const TextStyle& style);

namespace palette {
inline const Color kNight = Hex(0x0B0F2E);
inline const Color kPanel = Hex(0x0E1433);
inline const Color kPanelDeep = Hex(0x080B1F);
inline const Color kParchment = Hex(0xE9D9B0);
inline const Color kGoldLine = Hex(0xB8914A);
inline const Color kGoldBright = Hex(0xF2CD6E);
}  // namespace palette

}  // namespace art
