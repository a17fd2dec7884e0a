/*
 * Splits a control and a picture at the same margins and draws each part with one blit, so that
 * the corners keep their size while the parts between them scale. IsStretchable decides for each
 * direction whether the margins leave room for a middle part, and DrawNineGrid picks nine, three
 * or no pieces from its answer. DrawPiece then maps each piece to the drawing call the caller
 * chose.
 */
#include "skin/nine_grid.h"

using platform::DrawTarget;
using platform::Rect;

namespace {

// One piece: destination and source as (x, y, width, height).
void DrawPiece(const CSkinImage& image, DrawTarget& target, NineGridBlit blit, int dx, int dy,
               int dw, int dh, int sx, int sy, int sw, int sh) {
    // A margin of 0 gives pieces without width or height; the drawing calls reject those without
    // drawing, so their answers can be ignored.
    switch (blit) {
        case NineGridBlit::Stretched:
            image.DrawStretched(target, Rect{dx, dy, dx + dw, dy + dh},
                                Rect{sx, sy, sx + sw, sy + sh});
            break;
        case NineGridBlit::Alpha255:
            image.DrawAlpha(target, dx, dy, dw, dh, sx, sy, sw, sh, 255);
            break;
        case NineGridBlit::Keyed:
            image.DrawKeyed(target, Rect{dx, dy, dx + dw, dy + dh}, Rect{sx, sy, sx + sw, sy + sh});
            break;
    }
}

}  // namespace

Stretchability IsStretchable(const SkinMargins& m, std::int32_t imageWidth,
                             std::int32_t imageHeight, std::int32_t controlWidth,
                             std::int32_t controlHeight) {
    // Summed in 64 bits so that two large margins cannot overflow. The strict comparisons below
    // leave the middle at least one pixel: margins 4 and 4 on a control 8 wide do not stretch.
    const std::int64_t hs = static_cast<std::int64_t>(m.left) + m.right;
    const std::int64_t vs = static_cast<std::int64_t>(m.top) + m.bottom;
    return Stretchability{hs > 0 && hs < imageWidth && hs<controlWidth, vs> 0 && vs < imageHeight &&
                          vs < controlHeight};
}

void DrawNineGrid(const CSkinImage& image, DrawTarget& target, const Rect& control,
                  const SkinMargins& margins, NineGridBlit blit) {
    const int x0 = control.left;
    const int y0 = control.top;
    const int x1 = control.right;
    const int y1 = control.bottom;
    const int W = x1 - x0;
    const int H = y1 - y0;
    const int w = image.Width();
    const int h = image.Height();
    const int l = margins.left;
    const int t = margins.top;
    const int r = margins.right;
    const int b = margins.bottom;
    const int hs = l + r;
    const int vs = t + b;
    const Stretchability s = IsStretchable(margins, w, h, W, H);
    auto piece = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        DrawPiece(image, target, blit, dx, dy, dw, dh, sx, sy, sw, sh);
    };
    // With left 6, right 4, a picture 20 wide and a control 100 wide, source columns 0-5 keep
    // their place, 6-15 spread over 90 pixels and 16-19 land at 96-99.
    if (s.horizontal && s.vertical) {
        piece(x0, y0, l, t, 0, 0, l, t);
        piece(x0 + l, y0, W - hs, t, l, 0, w - hs, t);
        piece(x1 - r, y0, r, t, w - r, 0, r, t);
        piece(x0, y0 + t, l, H - vs, 0, t, l, h - vs);
        piece(x0 + l, y0 + t, W - hs, H - vs, l, t, w - hs, h - vs);
        piece(x1 - r, y0 + t, r, H - vs, w - r, t, r, h - vs);
        piece(x0, y1 - b, l, b, 0, h - b, l, b);
        piece(x0 + l, y1 - b, W - hs, b, l, h - b, w - hs, b);
        piece(x1 - r, y1 - b, r, b, w - r, h - b, r, b);
    } else if (s.horizontal) {
        // Only the width is split here; all three pieces scale from height h to H.
        piece(x0, y0, l, H, 0, 0, l, h);
        piece(x0 + l, y0, W - hs, H, l, 0, w - hs, h);
        piece(x1 - r, y0, r, H, w - r, 0, r, h);
    } else if (s.vertical) {
        piece(x0, y0, W, t, 0, 0, w, t);
        piece(x0, y0 + t, W, H - vs, 0, t, w, h - vs);
        piece(x0, y1 - b, W, b, 0, h - b, w, b);
    }
}
