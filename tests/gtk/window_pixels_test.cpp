#include <gtest/gtest.h>

#include "platform/gtk/gtk_window_pixels.h"

using gtkbackend::KeyRgbOf;
using gtkbackend::RoundRectRegion;
using gtkbackend::SolidMask;
using platform::Rect;
using platform::Surface;

namespace {

constexpr platform::ColorRef kKey = 0x00FF80FF;  // RGB(255, 128, 255)
constexpr std::uint32_t kKeyPixel = 0xFFFF80FF;  // the same as an opaque surface pixel

}  // namespace

TEST(ColorKey, KeyColourIsBgrOfTheColorRef) {
    EXPECT_EQ(KeyRgbOf(kKey), 0x00FF80FFu);
    EXPECT_EQ(KeyRgbOf(platform::Rgb(1, 2, 3)), 0x00010203u);
}

// What a colour-keyed window shows: its pixels not of the key colour, whatever their alpha.
TEST(ColorKey, KeyPixelsVanishAndOthersAreShown) {
    Surface source(4, 2);
    source.At(0, 0) = kKeyPixel;
    source.At(1, 0) = 0x00FF80FF;  // key colour with alpha 0: still the key
    source.At(2, 0) = 0x80402010;  // half alpha: a keyed window ignores alpha
    source.At(3, 0) = 0xFFFF80FE;  // one step off the key
    source.At(0, 1) = kKeyPixel;
    SolidMask shown;
    shown.Reset(4, 2, SolidMask::Grid::Device);
    shown.UpdateRows(source, 0, 1, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_EQ(shown.Rectangles(), (std::vector<Rect>{Rect{2, 0, 4, 1}}));
    source.At(0, 1) = 0xFF000000u;
    EXPECT_FALSE(shown.IsSolid(0, 1)) << "outside the recomputed rows";
    // Rows reaching past the surface are clipped, not a fault.
    shown.UpdateRows(source, -5, 50, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_TRUE(shown.IsSolid(0, 1));
}

TEST(SolidMask, ColourKeySpansIgnoreAlphaAndMergeEqualRows) {
    Surface s(10, 4);
    s.Fill(kKeyPixel);
    for (int y = 0; y < 3; ++y) {
        for (int x = 2; x < 5; ++x)
            s.At(x, y) = 0xFF000000;
        s.At(8, y) = 0x00000000;  // transparent black is not the key colour: solid
    }
    SolidMask mask;
    mask.Reset(10, 4);
    EXPECT_TRUE(mask.Rectangles().empty()) << "a fresh mask takes no input";
    mask.UpdateRows(s, 0, 4, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    const std::vector<Rect> expected{Rect{2, 0, 5, 3}, Rect{8, 0, 9, 3}};
    EXPECT_EQ(mask.Rectangles(), expected);
    EXPECT_TRUE(mask.IsSolid(2, 0));
    EXPECT_FALSE(mask.IsSolid(5, 0));
    EXPECT_FALSE(mask.IsSolid(2, 3));
}

TEST(SolidMask, AlphaRuleTakesEveryPixelThatIsNotFullyTransparent) {
    Surface s(5, 1);
    s.At(1, 0) = 0x01000000;  // the faintest soft edge still takes the pointer
    s.At(2, 0) = 0xFF000000;
    s.At(4, 0) = 0x00FFFFFF;  // alpha 0 lets it through whatever its colour
    SolidMask mask;
    mask.Reset(5, 1);
    mask.UpdateRows(s, 0, 1, SolidMask::Rule::NonZeroAlpha, 0);
    EXPECT_EQ(mask.Rectangles(), (std::vector<Rect>{Rect{1, 0, 3, 1}}));
}

TEST(SolidMask, OnlyTheRepaintedRowsAreRecomputed) {
    Surface s(6, 6);
    s.Fill(kKeyPixel);
    SolidMask mask;
    mask.Reset(6, 6);
    mask.UpdateRows(s, 0, 6, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    // Paint a solid block, but report only rows 1 and 2 as repainted.
    for (int y = 1; y < 5; ++y)
        s.At(3, y) = 0xFF00FF00;
    mask.UpdateRows(s, 1, 3, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_EQ(mask.Rectangles(), (std::vector<Rect>{Rect{3, 1, 4, 3}}));
    // Rows outside the surface are ignored.
    mask.UpdateRows(s, -3, 100, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_EQ(mask.Rectangles(), (std::vector<Rect>{Rect{3, 1, 4, 5}}));
}

// How fast the partial update is, is measured by tests/bench/key_mask_bench.cpp.
TEST(SolidMask, ARowRepaintOfTheLoginWindowGivesTheWholeWindowsMask) {
    // The login window: 1200 x 800 of key colour with buttons on it.
    Surface s(1200, 800);
    s.Fill(kKeyPixel);
    for (int b = 0; b < 6; ++b) {
        for (int y = 182; y < 237; ++y)
            for (int x = 391 + b * 110; x < 391 + b * 110 + 100; ++x)
                s.At(x, y) = (x + y) % 7 == 0 ? kKeyPixel : 0xFF203040;  // ragged edges
    }
    SolidMask whole;
    whole.Reset(1200, 800);
    whole.UpdateRows(s, 0, 800, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    ASSERT_FALSE(whole.Rectangles().empty());
    for (const Rect& r : whole.Rectangles()) {
        EXPECT_GE(r.top, 182);
        EXPECT_LE(r.bottom, 237);
    }
    // A button's row repainted after a blank window: the same mask, from those rows only.
    SolidMask partial;
    partial.Reset(1200, 800);
    partial.UpdateRows(s, 182, 237, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_EQ(partial.Rectangles(), whole.Rectangles());
    // Pixels painted outside the reported rows do not reach the mask.
    s.At(10, 10) = 0xFF000000;
    partial.UpdateRows(s, 182, 237, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_FALSE(partial.IsSolid(10, 10));
    partial.UpdateRows(s, 10, 11, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_TRUE(partial.IsSolid(10, 10));
}

TEST(RoundRegion, RadiusFourCutsOneCornerPixel) {
    // The scan-to-pay form: client 278 x 329, region (0, 0, 279, 330) with ellipse 4 x 4.
    const std::vector<Rect> r = RoundRectRegion(Rect{0, 0, 279, 330}, 4, 4);
    const std::vector<Rect> expected{Rect{1, 0, 278, 1}, Rect{0, 1, 279, 329},
                                     Rect{1, 329, 278, 330}};
    EXPECT_EQ(r, expected);
}

TEST(RoundRegion, LargerEllipsesCurveAndPlainSizesGiveTheRectangle) {
    EXPECT_EQ(RoundRectRegion(Rect{5, 5, 20, 30}, 0, 0), (std::vector<Rect>{Rect{5, 5, 20, 30}}));
    EXPECT_TRUE(RoundRectRegion(Rect{5, 5, 5, 30}, 4, 4).empty());
    const std::vector<Rect> r = RoundRectRegion(Rect{0, 0, 40, 40}, 20, 20);
    ASSERT_GE(r.size(), 5u);
    // The top run is inset, the runs widen towards the middle, and the shape is symmetric.
    EXPECT_GT(r.front().left, 3);
    EXPECT_EQ(r.front().left, 40 - r.front().right);
    for (std::size_t i = 1; i < r.size() / 2; ++i)
        EXPECT_LE(r[i].left, r[i - 1].left);
    EXPECT_EQ(r.front().left, r.back().left);
    EXPECT_EQ(r.back().bottom, 40);
    // Every row is covered exactly once.
    int rows = 0;
    for (const Rect& run : r)
        rows += run.Height();
    EXPECT_EQ(rows, 40);
}

// On a screen of device scale 2 the surfaces have four device pixels per logical pixel;
// the mask (and so the input shape GDK takes in logical units) stays logical.
TEST(DeviceScale, ALogicalPixelIsSolidWhereAnyOfItsDevicePixelsIs) {
    Surface s = Surface::Logical(3, 2, 2);
    s.Fill(kKeyPixel);
    s.At(3, 1) = 0xFF000000u;  // one device pixel of logical (1, 0)
    s.At(4, 2) = 0xFF000000u;  // and one of logical (2, 1)
    s.At(5, 3) = 0xFF000000u;
    SolidMask mask;
    mask.Reset(3, 2);
    mask.UpdateRows(s, 0, 2, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_EQ(mask.Rectangles(), (std::vector<Rect>{Rect{1, 0, 2, 1}, Rect{2, 1, 3, 2}}));
    // A surface of another logical size leaves the mask alone.
    mask.UpdateRows(Surface(3, 2), 0, 2, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_TRUE(mask.IsSolid(1, 0));
}

// A keyed window of device scale 2 shows each device pixel by its own colour, while the
// pointer takes the logical pixel.
TEST(DeviceScale, TheShownMaskIsOfDevicePixels) {
    Surface source = Surface::Logical(2, 1, 2);
    source.Fill(kKeyPixel);
    source.At(3, 1) = 0xFF102030u;  // one device pixel of logical (1, 0)
    SolidMask shown;
    shown.Reset(4, 2, SolidMask::Grid::Device);
    shown.UpdateRows(source, 0, 2, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_EQ(shown.Rectangles(), (std::vector<Rect>{Rect{3, 1, 4, 2}}));
    SolidMask input;
    input.Reset(2, 1);
    input.UpdateRows(source, 0, 1, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_EQ(input.Rectangles(), (std::vector<Rect>{Rect{1, 0, 2, 1}}));
    // A surface of another device size leaves the device mask alone.
    shown.UpdateRows(Surface(2, 1), 0, 2, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    EXPECT_TRUE(shown.IsSolid(3, 1));
}
