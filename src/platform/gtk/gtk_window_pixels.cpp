/*
 * Turns surface pixels into rows of solid spans, and rows or rounded corners into short lists of
 * rectangles. Reset fixes the mask's size and grid first, since UpdateRows leaves the rows alone
 * when the surface does not match them; Rectangles and IsSolid then read what UpdateRows stored.
 * Spans and rectangles are half-open, with last, right and bottom excluded. Both rectangle
 * builders merge consecutive equal rows.
 */
#include "platform/gtk/gtk_window_pixels.h"

#include <algorithm>
#include <cmath>

namespace gtkbackend {
using platform::Rect;
using platform::Surface;

namespace {

// Appends one rectangle per span of a run of equal rows [top, bottom).
template <typename Spans>
void EmitRun(const Spans& spans, std::int32_t top, std::int32_t bottom, std::vector<Rect>& out) {
    for (const auto& [first, last] : spans)
        out.push_back(Rect{first, top, last, bottom});
}

}  // namespace

void SolidMask::Reset(std::int32_t width, std::int32_t height, Grid grid) {
    width_ = std::max(width, 0);
    grid_ = grid;
    rows_.assign(static_cast<std::size_t>(std::max(height, 0)), {});
}

void SolidMask::UpdateRows(const Surface& surface, std::int32_t top, std::int32_t bottom, Rule rule,
                           std::uint32_t keyRgb) {
    const std::int32_t scale = grid_ == Grid::Device ? 1 : surface.Scale();
    // A mismatched surface leaves the old rows in place. A logical mask 100 wide needs a surface
    // 200 wide at scale 2, while a device mask already counts device pixels and compares with
    // scale 1.
    if (surface.Width() != width_ * scale || surface.Height() != Height() * scale)
        return;
    auto solid = [&](std::uint32_t p) {
        // keyRgb must have a zero top byte, as KeyRgbOf gives it; with any alpha bits set no pixel
        // could equal the key.
        return rule == Rule::NotKeyColor ? (p & 0x00FFFFFFu) != keyRgb : (p >> 24) != 0;
    };
    // At a device scale above 1, a logical pixel is solid where any of its device pixels is.
    std::vector<bool> cells(static_cast<std::size_t>(scale > 1 ? width_ : 0));
    auto cellSolid = [&](const std::uint32_t* row, std::int32_t x) {
        return scale == 1 ? solid(row[x]) : static_cast<bool>(cells[static_cast<std::size_t>(x)]);
    };
    top = std::max(top, 0);
    bottom = std::min(bottom, Height());
    for (std::int32_t y = top; y < bottom; ++y) {
        std::vector<Span>& spans = rows_[static_cast<std::size_t>(y)];
        spans.clear();
        const std::uint32_t* row = surface.Row(y * scale);
        if (scale > 1) {
            for (std::int32_t x = 0; x < width_; ++x) {
                bool any = false;
                for (std::int32_t dy = 0; dy < scale && !any; ++dy) {
                    const std::uint32_t* device = surface.Row(y * scale + dy) + x * scale;
                    for (std::int32_t dx = 0; dx < scale && !any; ++dx)
                        any = solid(device[dx]);
                }
                cells[static_cast<std::size_t>(x)] = any;
            }
        }
        std::int32_t x = 0;
        while (x < width_) {
            while (x < width_ && !cellSolid(row, x))
                ++x;
            if (x == width_)
                break;
            const std::int32_t first = x;
            while (x < width_ && cellSolid(row, x))
                ++x;
            // A row whose solid pixels are 2, 3, 4 and 7 yields the spans [2, 5) and [7, 8).
            spans.emplace_back(first, x);
        }
    }
}

std::vector<Rect> SolidMask::Rectangles() const {
    std::vector<Rect> out;
    std::int32_t runTop = 0;
    // The loop runs one past the last row so that the final run is emitted too. With height 0 it
    // never starts, so no row is read.
    for (std::int32_t y = 1; y <= Height(); ++y) {
        if (y < Height() &&
            rows_[static_cast<std::size_t>(y)] == rows_[static_cast<std::size_t>(runTop)])
            continue;
        EmitRun(rows_[static_cast<std::size_t>(runTop)], runTop, y, out);
        runTop = y;
    }
    return out;
}

bool SolidMask::IsSolid(std::int32_t x, std::int32_t y) const {
    if (y < 0 || y >= Height())
        return false;
    for (const auto& [first, last] : rows_[static_cast<std::size_t>(y)]) {
        if (x >= first && x < last)
            return true;
    }
    return false;
}

std::vector<Rect> RoundRectRegion(const Rect& rect, int ellipseWidth, int ellipseHeight) {
    std::vector<Rect> out;
    if (rect.IsEmpty())
        return out;
    const double rx = std::min(ellipseWidth, rect.Width()) / 2.0;
    const double ry = std::min(ellipseHeight, rect.Height()) / 2.0;
    if (rx <= 0.0 || ry <= 0.0) {
        out.push_back(rect);
        return out;
    }
    // Per row, the inset of the row's run from each side, from the corner ellipse.
    auto insetOf = [&](std::int32_t row) {
        const double cy = row + 0.5;  // pixel centre, relative to the rectangle's top
        double dy = 0.0;
        if (cy < ry)
            dy = ry - cy;
        else if (cy > rect.Height() - ry)
            dy = cy - (rect.Height() - ry);
        else
            return 0;
        // From the ellipse equation, (half / rx)² = 1 - (dy / ry)². With rx = ry = 4, row 0 has dy
        // 3.5, t 0.234 and half 1.94, so the inset is ceil(1.56) = 2; row 1 gives 1 and row 2
        // gives 0.
        const double t = 1.0 - (dy * dy) / (ry * ry);
        if (t <= 0.0)
            return rect.Width();                // the row lies outside the corner ellipses entirely
        const double half = rx * std::sqrt(t);  // half-width of the ellipse at this row
        // Pixels whose centre x + 0.5 lies at least rx - half from the edge are inside.
        return std::max(0, static_cast<int>(std::ceil(rx - half - 0.5)));
    };
    std::int32_t runTop = 0;
    int runInset = insetOf(0);
    for (std::int32_t row = 1; row <= rect.Height(); ++row) {
        // The -1 past the last row equals no real inset, so it closes the last run.
        const int inset = row < rect.Height() ? insetOf(row) : -1;
        if (inset == runInset)
            continue;
        // A run whose two insets meet or cross has no pixels left. At width 5 an inset of 2 still
        // leaves one column.
        if (2 * runInset < rect.Width()) {
            out.push_back(Rect{rect.left + runInset, rect.top + runTop, rect.right - runInset,
                               rect.top + row});
        }
        runTop = row;
        runInset = inset;
    }
    return out;
}

}  // namespace gtkbackend
