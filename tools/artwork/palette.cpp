/*
 * Blends colours piecewise linearly between stops and builds captions by stacking tinted masks on
 * a canvas. The order of painting is the layering: glow, shadow, outline, then the fill over them
 * all.
 */
#include "palette.h"

#include <vector>

namespace art {

Color Ramp(std::initializer_list<std::pair<float, Color>> stops, float t) {
    const std::vector<std::pair<float, Color>> s(stops);
    if (t <= s.front().first)
        return s.front().second;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Stops must be given in ascending order, at least one. Two at the same position make a
        // hard step and never divide by zero, as a t past the first is past the second too.
        // Gold(0.7) gives k = 0.1 / 0.2 = 0.5.
        if (t <= s[i].first) {
            const float k = (t - s[i - 1].first) / (s[i].first - s[i - 1].first);
            return Mix(s[i - 1].second, s[i].second, k);
        }
    }
    return s.back().second;
}

Color Gold(float t) {
    return Ramp({{0.0f, Hex(0xFFF4C8)},
                 {0.35f, Hex(0xF1C766)},
                 {0.6f, Hex(0xC88A2E)},
                 {0.8f, Hex(0xE8B95A)},
                 {1.0f, Hex(0x7A4E18)}},
                Clamp01(t));
}

void PaintText(Canvas& c, const Mask& text, int x, int y, const TextStyle& s) {
    if (s.glowRadius > 0 && s.glowStrength > 0) {
        Mask glow = Dilate(text, 1);
        BlurMask(glow, s.glowRadius);
        c.Paint(glow, x, y, s.glow, s.glowStrength);
    }
    if (s.shadowDy != 0) {
        // The shadow is cast by the outlined shape, so it widens with the outline.
        Mask shadow = s.outlineRadius > 0 ? Dilate(text, s.outlineRadius) : text;
        BlurMask(shadow, 2);
        c.Paint(shadow, x, y + s.shadowDy, s.shadow);
    }
    if (s.outlineRadius > 0)
        c.Paint(Dilate(text, s.outlineRadius), x, y, s.outline);
    const float top = static_cast<float>(y), height = static_cast<float>(text.height);
    c.Paint(text, x, y, [&](float, float py) {
        return Mix(s.fillTop, s.fillBottom, Clamp01((py - top) / height));
    });
}

}  // namespace art
