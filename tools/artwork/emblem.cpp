// The client's emblem, a gold-rimmed shield with a "V" and a star, and the icon made of it.
#include <cmath>
#include <vector>

#include "artwork.h"
#include "palette.h"
#include "shapes.h"

namespace art {
namespace {

// Walks 41 points down the right side, then mirrors them in reverse so that the outline runs once
// round without crossing itself. With h 100 the shield spans from 46 above cy to 50 below it and
// is 84 wide.
std::vector<Vec> ShieldOutline(float cx, float cy, float h) {
    std::vector<Vec> right;
    const float halfWidth = 0.42f * h;
    for (int i = 0; i <= 40; ++i) {
        const float y = -0.46f + 0.96f * i / 40.0f;  // down to the point at 0.5
        // t stays 0 down to y -0.05, which keeps the sides straight, then reaches 1 at the point,
        // where the cosine of about 88 degrees leaves a tip of nearly no width.
        const float t = Clamp01((y + 0.05f) / 0.55f);
        const float x = halfWidth * std::cos(t * 1.5707963f * 0.98f) * (y < -0.05f ? 1.0f : 1.0f);
        right.push_back(Vec{cx + x, cy + y * h});
    }
    std::vector<Vec> shape = right;
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        shape.push_back(Vec{2 * cx - it->x, it->y});
    }
    // The top edge dips a little in the middle.
    shape.push_back(Vec{cx, cy - 0.40f * h});
    return shape;
}

}  // namespace

// Paints back to front, so the order of the Shade calls matters. The minimum widths keep rim and
// strokes visible at small sizes: at h 10 the rim would be 0.7 pixels and is held at 1.
void DrawEmblem(Canvas& c, float cx, float cy, float h) {
    const std::vector<Vec> shield = ShieldOutline(cx, cy, h);
    const float rim = std::max(1.0f, 0.07f * h);
    const float soft = h < 40 ? 0.8f : 1.0f;
    const int x0 = static_cast<int>(cx - 0.5f * h) - 2, x1 = static_cast<int>(cx + 0.5f * h) + 3;
    const int y0 = static_cast<int>(cy - 0.5f * h) - 2, y1 = static_cast<int>(cy + 0.55f * h) + 3;
    const float top = cy - 0.46f * h;
    // Shadow, gold rim, then the enamel field.
    c.Shade(x0, y0, x1, y1 + 2, [&](float x, float y) {
        const float d = SdPolygon(x, y - 0.03f * h, shield);
        return Scale(Hex(0x000000), 0.45f * Clamp01(0.5f - d / (0.05f * h + 1)));
    });
    c.Shade(x0, y0, x1, y1, [&](float x, float y) {
        const float d = SdPolygon(x, y, shield);
        return Scale(Gold((y - top) / h), Cover(d, soft));
    });
    c.Shade(x0, y0, x1, y1, [&](float x, float y) {
        // Adding the rim width pulls the outline inward, so the gold painted before stays visible
        // as a ring: with a rim of 7, a pixel 3 inside the edge gets d 4 and no enamel.
        const float d = SdPolygon(x, y, shield) + rim;
        const float t = Clamp01((y - top) / h);
        Color field =
            Ramp({{0.0f, Hex(0x5A3FA8)}, {0.55f, Hex(0x2B1F6B)}, {1.0f, Hex(0x140F3A)}}, t);
        // A soft light from the upper left.
        const float light =
            Clamp01(1.0f - std::hypot(x - (cx - 0.15f * h), y - (cy - 0.25f * h)) / (0.6f * h));
        field = Mix(field, Hex(0x8C73E0), 0.35f * light * light);
        return Scale(field, Cover(d, soft));
    });
    // The "V": two strokes meeting low in the field, gold with a dark edge.
    const Vec left{cx - 0.22f * h, cy - 0.24f * h}, right{cx + 0.22f * h, cy - 0.24f * h};
    const Vec bottom{cx, cy + 0.24f * h};
    const float stroke = std::max(0.9f, 0.065f * h);
    auto vDistance = [&](float x, float y) {
        return std::min(SdSegment(x, y, left, bottom, stroke),
                        SdSegment(x, y, right, bottom, stroke * 0.75f));
    };
    c.Shade(x0, y0, x1, y1, [&](float x, float y) {
        // Subtracting from the distance widens the strokes by at least 0.8 pixels, so a dark edge
        // shows round the gold painted next.
        return Scale(Hex(0x120A2A),
                     0.8f * Cover(vDistance(x, y) - std::max(0.8f, 0.025f * h), soft));
    });
    c.Shade(x0, y0, x1, y1, [&](float x, float y) {
        return Scale(Gold(0.15f + 0.7f * Clamp01((y - (cy - 0.3f * h)) / (0.55f * h))),
                     Cover(vDistance(x, y), soft));
    });
    // A four-pointed star above the "V".
    const float sx = cx, sy = cy - 0.30f * h, sr = 0.11f * h;
    if (h >= 20) {
        c.Shade(x0, y0, x1, y1, [&](float x, float y) {
            const float dx = std::fabs(x - sx), dy = std::fabs(y - sy);
            // The square roots bend the sides inward: the star reaches sr along the axes, but on a
            // diagonal only sr / 4 in x and in y.
            const float star = std::sqrt(dx) + std::sqrt(dy) - std::sqrt(sr);
            const float glow = Clamp01(1.0f - std::hypot(dx, dy) / (sr * 2.2f));
            Color col = Scale(Hex(0xFFF6D8), Cover(star * 6.0f, soft));
            return Over(col, Scale(Hex(0xFFE9A8), 0.35f * glow * glow));
        });
    }
}

Canvas PaintAppIcon(int size) {
    Canvas icon(size, size);
    // At size 128 the shield runs from about y 7 to 120, which leaves room for its shadow below.
    DrawEmblem(icon, size / 2.0f, size / 2.0f - size * 0.02f, size * 0.92f);
    return icon;
}

}  // namespace art
