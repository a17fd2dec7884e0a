// The blits' row loops take four pixels at a time where the build has SSE2: every pixel,
// at every offset in a row and in the tail, must be what the one-pixel rule gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/surface.h"
#include "skin/blit_rows.h"
#include "skin/skin_blit.h"

namespace {
using platform::DrawTarget;
using platform::Rect;
using platform::Surface;

// A reproducible spread of pixels: all alphas, channels above alpha (saturating sums), the
// key colour with several alphas.
std::vector<std::uint32_t> Pixels(std::size_t count, std::uint32_t seed) {
    std::vector<std::uint32_t> out(count);
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 1664525u + 1013904223u;
        out[i] = (i % 11 == 3) ? ((x & 0xFF000000u) | 0x00FF80FFu) : x;
    }
    return out;
}

TEST(BlitRows, EveryPixelOfARowFollowsTheOnePixelRule) {
    const std::uint32_t key = 0x00FF80FFu;
    for (const std::uint8_t constant : {255, 254, 200, 128, 1, 0}) {
        for (std::int32_t count = 0; count <= 19; ++count) {
            for (std::int32_t offset = 0; offset < 4; ++offset) {
                const std::vector<std::uint32_t> in = Pixels(64, 7u + count + constant);
                const std::vector<std::uint32_t> before = Pixels(64, 91u + offset);
                std::vector<std::uint32_t> over = before, constantOut = before, keyed = before;
                skin::rows::BlendOver(over.data() + offset, in.data() + offset, count, constant);
                skin::rows::BlendConstant(constantOut.data() + offset, in.data() + offset, count,
                                          constant);
                skin::rows::Keyed(keyed.data() + offset, in.data() + offset, count, key);
                for (std::int32_t i = 0; i < 64; ++i) {
                    const bool inRow = i >= offset && i < offset + count;
                    const std::uint32_t d = before[i], s = in[i];
                    ASSERT_EQ(over[i], inRow ? skin::BlendOver(d, s, constant) : d)
                        << "over, pixel " << i << " of " << count << " at " << offset;
                    ASSERT_EQ(constantOut[i], inRow ? skin::BlendConstant(d, s, constant) : d)
                        << "constant, pixel " << i << " of " << count << " at " << offset;
                    ASSERT_EQ(keyed[i], inRow && (s & 0x00FFFFFFu) != key ? s : d)
                        << "keyed, pixel " << i << " of " << count << " at " << offset;
                }
            }
        }
    }
}

// The nearest-neighbour rule, column by column and row by row, for growing, shrinking and
// equal extents, and for areas that the clip starts inside the destination.
TEST(BlitRows, StretchedBlitsTakeTheSourcePixelUnderEveryCentre) {
    struct Case {
        int sw, sh, dw, dh;
        Rect clip;
    };
    const Case cases[] = {
        {3, 2, 7, 5, Rect{0, 0, 7, 5}},          {19, 30, 1190, 790, Rect{0, 0, 1190, 790}},
        {7, 5, 3, 2, Rect{0, 0, 3, 2}},          {200, 3, 7, 9, Rect{2, 3, 6, 9}},
        {5, 5, 5, 5, Rect{1, 1, 4, 4}},          {13, 17, 1000, 3, Rect{333, 1, 999, 3}},
        {1000, 999, 13, 17, Rect{0, 5, 13, 16}},
    };
    for (const Case& c : cases) {
        Surface source(c.sw + 2, c.sh + 1);
        for (int y = 0; y < source.Height(); ++y) {
            for (int x = 0; x < source.Width(); ++x)
                source.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(y << 12 | x);
        }
        Surface canvas(c.dw, c.dh);
        canvas.Fill(0x12345678u);
        DrawTarget target{&canvas, c.clip};
        // The source rectangle starts at (2, 1) so its offset counts too.
        ASSERT_TRUE(skin::Blit(target, Rect{0, 0, c.dw, c.dh}, source,
                               Rect{2, 1, 2 + c.sw, 1 + c.sh}, skin::BlitParams{}));
        for (int y = 0; y < c.dh; ++y) {
            for (int x = 0; x < c.dw; ++x) {
                const std::int64_t sx = 2 + ((2 * std::int64_t{x} + 1) * c.sw) / (2 * c.dw);
                const std::int64_t sy = 1 + ((2 * std::int64_t{y} + 1) * c.sh) / (2 * c.dh);
                const std::uint32_t expected =
                    c.clip.Contains(x, y) ? source.At(static_cast<int>(sx), static_cast<int>(sy))
                                          : 0x12345678u;
                ASSERT_EQ(canvas.At(x, y), expected) << c.sw << "x" << c.sh << " -> " << c.dw << "x"
                                                     << c.dh << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
