// Pixel rules of window presentation on Linux, kept free of GTK so they can be tested
// alone: which pixels of a window take the pointer (its input shape) or, of a colour-keyed
// window, are shown, and the rows of a round-rectangle window region.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/surface.h"
#include "platform/types.h"

namespace gtkbackend {

// The surface pixel (0xAARRGGBB) whose colour a 0x00BBGGRR key names; alpha is not part of
// the key, as a colour-keyed window on Windows ignores its surface's alpha.
constexpr std::uint32_t KeyRgbOf(platform::ColorRef key) {
    return ((key & 0xFFu) << 16) | (key & 0xFF00u) | ((key >> 16) & 0xFFu);
}

// Which pixels of a window are solid: per row, the spans of solid pixels.
// Rows are recomputed one by one, so a paint of a small rectangle costs only its rows.
// A logical mask is what takes the pointer (input shapes are logical); on a surface of
// device scale 2 a logical pixel is solid where any of its four device pixels is. A device
// mask is what a colour-keyed window shows: its solid device pixels opaque (their alpha
// ignored), the key-coloured ones fully transparent.
class SolidMask {
  public:
    enum class Rule {
        NotKeyColor,  // colour-keyed windows: every pixel whose colour is not the key
        NonZeroAlpha  // per-pixel alpha windows: every pixel that is not fully transparent
    };
    enum class Grid { Logical, Device };

    // An empty mask (no solid pixel) of the given size, in pixels of the grid.
    void Reset(std::int32_t width, std::int32_t height, Grid grid = Grid::Logical);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return static_cast<std::int32_t>(rows_.size()); }

    // Recomputes rows [top, bottom) of the grid from the surface (of the mask's size).
    void UpdateRows(const platform::Surface& surface, std::int32_t top, std::int32_t bottom,
                    Rule rule, std::uint32_t keyRgb);

    // The solid area as rectangles, sorted by rows, with consecutive rows of equal spans
    // merged into one rectangle (a region built from them stays small).
    std::vector<platform::Rect> Rectangles() const;

    bool IsSolid(std::int32_t x, std::int32_t y) const;

  private:
    using Span = std::pair<std::int32_t, std::int32_t>;  // [first, last)
    std::int32_t width_ = 0;
    Grid grid_ = Grid::Logical;
    std::vector<std::vector<Span>> rows_;
};

// CreateRoundRectRgn(rect, ellipseWidth, ellipseHeight) as rectangles, one run per row
// (equal rows merged). A pixel belongs to the region when its centre lies inside the
// rectangle with corners rounded by quarter ellipses of the given width and height, which
// are clamped to the rectangle's size. Non-positive ellipse sizes give the plain rectangle.
std::vector<platform::Rect> RoundRectRegion(const platform::Rect& rect, int ellipseWidth,
                                            int ellipseHeight);

}  // namespace gtkbackend
