/*
 * Draws a dotted ring of alternating opaque black and white, one logical pixel inside the given
 * rectangle. The edges are walked in logical coordinates, and each dot is clipped there before it
 * is expanded to device pixels.
 */
#include "skin/focus_ring.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000;  // premultiplied, opaque
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// One logical pixel, as the surface's device pixels, inside the clip.
void Dot(platform::DrawTarget& target, int x, int y, std::uint32_t colour) {
    if (!target.clip.Contains(x, y))
        return;
    platform::Surface& surface = *target.surface;
    const int scale = surface.Scale();
    for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
            const int px = x * scale + dx;
            const int py = y * scale + dy;
            // The clip may reach past the surface, so each device pixel is checked as well.
            if (px >= 0 && py >= 0 && px < surface.Width() && py < surface.Height())
                surface.At(px, py) = colour;
        }
    }
}

}  // namespace

void DrawFocusRing(platform::DrawTarget& target, const platform::Rect& rect) {
    const platform::Rect ring{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (target.surface == nullptr || ring.IsEmpty())
        return;
    // Right and bottom are exclusive: a rect of (0, 0, 10, 6) gives the ring (1, 1, 9, 5), with
    // its last dots at x 8 and y 4.
    const int right = ring.right - 1;
    const int bottom = ring.bottom - 1;
    for (int x = ring.left; x <= right; ++x) {
        const std::uint32_t colour = ((x - ring.left) & 1) != 0 ? kWhite : kBlack;
        Dot(target, x, ring.top, colour);
        Dot(target, x, bottom, colour);
    }
    // The sides repaint the corners, so their colour wins there.
    for (int y = ring.top; y <= bottom; ++y) {
        const std::uint32_t colour = ((y - ring.top) & 1) != 0 ? kWhite : kBlack;
        Dot(target, ring.left, y, colour);
        Dot(target, right, y, colour);
    }
}
