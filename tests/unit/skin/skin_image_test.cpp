// Skin pictures: decoding, the two premultiplication rules, the drawing calls and the
// nine-grid, pixel-exact.
#include <tuple>
#include <vector>

#include "skin/form_back.h"
#include "skin/nine_grid.h"
#include "skin/skin_blit.h"
#include "skin_test_support.h"

namespace {
using namespace platform;
using skin_test::Canvas;
using skin_test::SolidImage;

// A 1 x 1 picture with an alpha channel. The pixel is stored exactly as given, so a caller that
// wants a premultiplied source has to pass one.
CSkinImage OnePixel(std::uint32_t argb) {
    return SolidImage(1, 1, argb);
}

// ---- premultiplication -------------------------------------------------------------

struct PremultiplyCase {
    // Alpha and channel are the straight input. One channel value serves for red, green and blue
    // alike, since each rule treats the three colours the same way.
    std::uint8_t alpha;
    std::uint8_t channel;
    std::uint8_t loadRule;     // PremultiplyAlpha: rounds down
    std::uint8_t artworkRule;  // the backdrop's rule: rounds to nearest
};

TEST(Premultiply, BothRulesChannelByChannel) {
    // The two rules part only where the fraction of channel * alpha / 255 is a half or more. 1 at
    // alpha 128 and 2 at alpha 64 both give 128 / 255 = 0.502, so loading yields 0 and the artwork
    // rule 1. 3 at alpha 200 is 600 / 255 = 2.35, which is 2 under both.
    const PremultiplyCase cases[] = {
        {0, 200, 0, 0},       {0, 255, 0, 0},     {255, 200, 200, 200}, {255, 1, 1, 1},
        {128, 255, 128, 128}, {128, 1, 0, 1},     {128, 128, 64, 64},   {1, 255, 1, 1},
        {254, 255, 254, 254}, {127, 129, 64, 64}, {200, 3, 2, 2},       {64, 2, 0, 1},
    };
    for (const PremultiplyCase& c : cases) {
        // The casts to int matter: a std::uint8_t would be streamed as a character, not as a
        // number.
        SCOPED_TRACE(::testing::Message()
                     << "alpha " << int(c.alpha) << " channel " << int(c.channel));
        const std::uint32_t straight = PackArgb(c.alpha, c.channel, c.channel, c.channel);
        // Both functions change the picture in place, so each rule starts from its own fresh copy
        // of the straight pixel.
        CSkinImage load = OnePixel(straight);
        // An empty rectangle clears nothing, which leaves the multiplication alone to be measured.
        ASSERT_TRUE(PremultiplyAlpha(load, Rect{}));
        EXPECT_EQ(load.Pixels().At(0, 0), PackArgb(c.alpha, c.loadRule, c.loadRule, c.loadRule));
        CSkinImage art = OnePixel(straight);
        ASSERT_TRUE(PremultiplyArtwork(art));
        EXPECT_EQ(art.Pixels().At(0, 0),
                  PackArgb(c.alpha, c.artworkRule, c.artworkRule, c.artworkRule));
    }
}

TEST(Premultiply, TheClearRectangleBecomesTransparentFirst) {
    // Opaque pixels pass through premultiplication unchanged (10 * 255 / 255 = 10), so each
    // difference in the result comes from the clearing. The rectangle's right and bottom edges are
    // exclusive: 1, 1, 3, 2 covers columns 1 and 2 of row 1.
    CSkinImage image = SolidImage(4, 3, PackArgb(255, 10, 20, 30));
    EXPECT_TRUE(PremultiplyAlpha(image, Rect{1, 1, 3, 2}));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool cleared = (x == 1 || x == 2) && y == 1;
            EXPECT_EQ(image.Pixels().At(x, y), cleared ? 0u : PackArgb(255, 10, 20, 30))
                << x << "," << y;
        }
    }
}

TEST(Premultiply, OnlyThirtyTwoBitPicturesChange) {
    CSkinImage rgb = SolidImage(2, 2, PackArgb(255, 9, 9, 9), false);
    // Had the alpha byte been honoured, 200 at alpha 128 would have become 100; had the rectangle
    // been cleared, 0. The call must refuse before either step, because the rectangle given covers
    // the whole picture.
    rgb.Pixels().At(0, 0) = PackArgb(128, 200, 200, 200);  // alpha byte of a 24-bit picture
    EXPECT_FALSE(PremultiplyAlpha(rgb, Rect{0, 0, 2, 2}));
    EXPECT_EQ(rgb.Pixels().At(0, 0), PackArgb(128, 200, 200, 200));
    EXPECT_EQ(rgb.Pixels().At(1, 1), PackArgb(255, 9, 9, 9));
    EXPECT_FALSE(PremultiplyArtwork(rgb));
    CSkinImage empty;
    EXPECT_FALSE(PremultiplyAlpha(empty, Rect{}));
}

// ---- loading -----------------------------------------------------------------------

class LoadTest : public skin_test::SkinTest {};

TEST_F(LoadTest, APngWithAlphaIsPremultipliedRoundingDown) {
    // The bytes are red, green, blue, alpha per pixel. At alpha 128 the first pixel gives 255 ->
    // 128, 1 -> 0 (0.502 rounded down) and 128 -> 64. The last one has alpha 0, so its colour 99
    // has to vanish as well.
    hp.resources.pngs[300] =
        skin_test::EncodePng(3, 1, 4, {255, 1, 128, 128, /**/ 10, 20, 30, 255, /**/ 99, 99, 99, 0});
    CSkinImage image;
    EXPECT_TRUE(LoadSkinImage(image, 300));
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 1);
    EXPECT_EQ(image.BitsPerPixel(), 32);
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.Pixels().At(0, 0), PackArgb(128, 128, 0, 64));
    EXPECT_EQ(image.Pixels().At(1, 0), PackArgb(255, 10, 20, 30));
    EXPECT_EQ(image.Pixels().At(2, 0), 0u);
}

TEST_F(LoadTest, APngWithoutAlphaKeepsItsDepthAndIsStillAnAlphaLoad) {
    // Three channels per pixel, so no alpha is stored. The true result therefore says only that
    // the picture came from a PNG resource; whether it has alpha must be asked of the image. The
    // first pixel has the key colour and is kept as it is: loading does not make it transparent.
    hp.resources.pngs[301] = skin_test::EncodePng(2, 1, 3, {255, 128, 255, /**/ 1, 2, 3});
    CSkinImage image;
    EXPECT_TRUE(LoadSkinImage(image, 301));
    EXPECT_EQ(image.BitsPerPixel(), 24);
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(image.Pixels().At(0, 0), PackArgb(255, 255, 128, 255));
    EXPECT_EQ(image.Pixels().At(1, 0), PackArgb(255, 1, 2, 3));
}

TEST_F(LoadTest, ABitmapResourceLoadsButAnswersFalse) {
    // The twelve bytes are red, green, blue per pixel, top row first: 1, 2, 3 ends at (0, 0) and
    // 10, 11, 12 at (1, 1).
    hp.resources.bitmaps[302] = skin_test::EncodeBmp(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    CSkinImage image;
    // False does not mean failure here. A caller that needs to know whether a picture was loaded
    // has to ask HasBitmap().
    EXPECT_FALSE(LoadSkinImage(image, 302));
    ASSERT_TRUE(image.HasBitmap());
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(image.BitsPerPixel(), 24);
    EXPECT_EQ(image.Pixels().At(0, 0), PackArgb(255, 1, 2, 3));
    EXPECT_EQ(image.Pixels().At(1, 1), PackArgb(255, 10, 11, 12));

    // The "PNG" resource wins when both exist.
    hp.resources.pngs[302] = skin_test::EncodePng(1, 1, 4, {9, 9, 9, 255});
    // The image still holds the 2 x 2 bitmap from the first load, so a width of 1 also shows that
    // loading replaces the earlier picture.
    EXPECT_TRUE(LoadSkinImage(image, 302));
    EXPECT_EQ(image.Width(), 1);
}

TEST_F(LoadTest, MissingAndBrokenResourcesLeaveTheImageEmpty) {
    // Starts with a picture on purpose: a failed load must drop the old content, not leave it to
    // be drawn under the new id.
    CSkinImage image = SolidImage(2, 2, 0xFFFFFFFF);
    EXPECT_FALSE(LoadSkinImage(image, 999));
    EXPECT_FALSE(image.HasBitmap());

    // A valid 4 x 4 picture (64 bytes of pixels) cut to half its encoded length, so that it begins
    // as a PNG but cannot be decoded in full.
    std::vector<std::uint8_t> broken =
        skin_test::EncodePng(4, 4, 4, std::vector<std::uint8_t>(64, 7));
    broken.resize(broken.size() / 2);
    hp.resources.pngs[303] = broken;
    hp.resources.pngs[304] = {};
    hp.resources.pngs[305] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    for (int id : {303, 304, 305}) {
        // Refilled for each id; otherwise the emptiness left by the previous id would hide a load
        // that keeps the old picture.
        image = SolidImage(2, 2, 0xFFFFFFFF);
        EXPECT_TRUE(LoadSkinImage(image, id)) << id;  // found as "PNG": the loader says true
        EXPECT_FALSE(image.HasBitmap()) << id;
        EXPECT_EQ(image.Width(), 0);
    }
    // The image is empty after the last id. Drawing it must answer false and leave the target's
    // pixels alone.
    Canvas canvas(4, 4, 0x12345678);
    EXPECT_FALSE(image.DrawAlpha(canvas.target, 0, 0, 4, 4, 0, 0, 1, 1, 255));
    EXPECT_FALSE(image.DrawAtOrigin(canvas.target, 4, 4));
    EXPECT_EQ(canvas.surface.At(0, 0), 0x12345678u);
}

// ---- the drawing calls -------------------------------------------------------------

TEST(DrawAlpha, PerPixelSourceOverWithConstantAlpha) {
    // Premultiplied half-transparent red over opaque white and over transparent black.
    const std::uint32_t halfRed = PackArgb(128, 128, 0, 0);
    struct Case {
        std::uint32_t src, dst;
        std::uint8_t constant;
        std::uint32_t expected;
    };
    // The sources are already premultiplied. In the 254 case with 200, 100, 50, the source scales
    // to 199, 100, 50 with alpha 254, and the destination adds d255(255 * 1) = 1, d255(128 * 1) =
    // 1 and 1, which gives 200, 101, 51.
    const Case cases[] = {
        // d255(255 * 127) = 127: 128 + 127 = 255 red, 0 + 127 green and blue, alpha 255.
        {halfRed, 0xFFFFFFFF, 255, PackArgb(255, 255, 127, 127)},
        {halfRed, 0x00000000, 255, halfRed},
        // An opaque source replaces at 255; at 254 a trace of the destination remains.
        {0xFF000000, 0xFFFFFFFF, 255, 0xFF000000},
        {0xFF000000, 0xFFFFFFFF, 254, PackArgb(255, 1, 1, 1)},
        {PackArgb(255, 200, 100, 50), PackArgb(255, 255, 128, 255), 254,
         PackArgb(255, 200, 101, 51)},
        // Constant 128 halves the source first: red 64, alpha 64, then 255 * 191 / 255.
        {halfRed, 0xFFFFFFFF, 128, PackArgb(255, 255, 191, 191)},
        {0x00000000, 0xFF336699, 255, 0xFF336699},
        {0xFF336699, 0xFF000000, 0, 0xFF000000},
    };
    for (const Case& c : cases) {
        CSkinImage image = OnePixel(c.src);
        Canvas canvas(1, 1, c.dst);
        EXPECT_TRUE(image.DrawAlpha(canvas.target, 0, 0, 1, 1, 0, 0, 1, 1, c.constant));
        EXPECT_EQ(canvas.surface.At(0, 0), c.expected)
            << std::hex << c.src << " over " << c.dst << " at " << std::dec << int(c.constant);
    }
}

// The blend rules channel by channel, as written down for the blits.
std::uint32_t ReferenceOver(std::uint32_t d, std::uint32_t s, std::uint32_t constant) {
    using skin::Div255Round;
    // Two passes are needed: the second weighs each destination channel by the scaled alpha,
    // scaled[3], which is known only once the first has finished.
    std::uint32_t scaled[4], out = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t c = (s >> (8 * i)) & 0xFF;
        scaled[i] = constant == 255 ? c : Div255Round(c * constant);
    }
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t v =
            scaled[i] + Div255Round(((d >> (8 * i)) & 0xFF) * (255 - scaled[3]));
        // A source channel larger than its alpha can push the sum past 255: alpha 0 with channel
        // 255 over 255 gives 510. Without the limit the excess bits would run into the next
        // channel.
        out |= std::min<std::uint32_t>(v, 255) << (8 * i);
    }
    return out;
}

// A plain mix by the constant alone: the source's alpha is mixed like any other channel and is not
// used as a weight. The sum is rounded once and is at most 255 * 255, so the result fits a byte
// without a limit.
std::uint32_t ReferenceConstant(std::uint32_t d, std::uint32_t s, std::uint32_t constant) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t v =
            ((s >> (8 * i)) & 0xFF) * constant + ((d >> (8 * i)) & 0xFF) * (255 - constant);
        out |= skin::Div255Round(v) << (8 * i);
    }
    return out;
}

TEST(DrawAlpha, ThePackedBlendEqualsTheChannelRuleEverywhere) {
    int checked = 0;
    // 255 and 0 are the ends of the range, and 254 is the value at which a trace of the
    // destination first remains under an opaque source.
    for (const std::uint32_t constant : {255u, 254u, 200u, 128u, 1u, 0u}) {
        for (std::uint32_t a = 0; a < 256; ++a) {
            for (std::uint32_t c = 0; c <= 255; ++c) {
                // Valid premultiplied sources (channels up to alpha) and, beyond, sources
                // whose sums saturate.
                const std::uint32_t r = c, g = (c * 5 + 3) % 256, b = 255 - c;
                const std::uint32_t src = (a << 24) | (r << 16) | (g << 8) | b;
                // The start moves with c, so that different destination values are met; from each
                // start 0..6, steps of 37 give seven values below 256.
                for (std::uint32_t v = c % 7; v < 256; v += 37) {
                    // The four channels get different functions of v, so a packed blend that mixes
                    // up two channels, or lets one carry into its neighbour, does not match by
                    // chance.
                    const std::uint32_t dst =
                        ((255 - v) << 24) | (v << 16) | (((v * 3) % 256) << 8) | (v ^ 0x5A);
                    // ASSERT rather than EXPECT: a wrong blend would otherwise report up to
                    // millions of mismatches.
                    ASSERT_EQ(skin::BlendOver(dst, src, static_cast<std::uint8_t>(constant)),
                              ReferenceOver(dst, src, constant))
                        << std::hex << src << " over " << dst << " at " << constant;
                    ASSERT_EQ(skin::BlendConstant(dst, src, static_cast<std::uint8_t>(constant)),
                              ReferenceConstant(dst, src, constant))
                        << std::hex << src << " with " << dst << " at " << constant;
                    ++checked;
                }
            }
        }
    }
    // Guards against loops that end early and pass without checking. The full count is 6 * 256 *
    // 256 * 7 = 2,752,512.
    EXPECT_GT(checked, 1000000);
}

TEST(DrawAlpha, WithoutAnAlphaChannelOnlyTheConstantAlphaApplies) {
    CSkinImage rgb = SolidImage(1, 1, PackArgb(255, 200, 0, 255), false);
    Canvas canvas(1, 1, PackArgb(255, 100, 255, 0));
    rgb.DrawAlpha(canvas.target, 0, 0, 1, 1, 0, 0, 1, 1, 128);
    // d255(200 * 128 + 100 * 127) = 150, d255(255 * 127) = 127, d255(255 * 128) = 128.
    EXPECT_EQ(canvas.surface.At(0, 0), PackArgb(255, 150, 127, 128));
    // Drawn over the first result without a reset, which is harmless: at 255 the destination's
    // weight is 0.
    rgb.DrawAlpha(canvas.target, 0, 0, 1, 1, 0, 0, 1, 1, 255);
    EXPECT_EQ(canvas.surface.At(0, 0), PackArgb(255, 200, 0, 255));
}

TEST(DrawAlpha, StretchesClipsAndRefusesBadRectangles) {
    CSkinImage image = SolidImage(2, 1, 0xFF0000FF);
    image.Pixels().At(1, 0) = 0xFF00FF00;
    Canvas canvas(6, 3, 0xFFFFFFFF);
    // Shuts out column 0 and row 2, though both lie on the surface.
    canvas.target.clip = Rect{1, 0, 6, 2};
    // The scale must come from the whole 8-column destination, not from its visible part. Surface
    // column 1 is offset 3 and takes source (7 * 2) / 16 = 0, column 2 is offset 4 and takes (9 *
    // 2) / 16 = 1.
    EXPECT_TRUE(image.DrawAlpha(canvas.target, -2, 1, 8, 4, 0, 0, 2, 1, 255));
    // Destination columns -2..5 take source columns 0,0,0,0,1,1,1,1; rows 1 only (clip).
    const std::uint32_t W = 0xFFFFFFFF, B = 0xFF0000FF, G = 0xFF00FF00;
    const std::vector<std::uint32_t> row0{W, W, W, W, W, W};
    const std::vector<std::uint32_t> row1{W, B, G, G, G, G};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(canvas.surface.At(x, 0), row0[x]) << x;
        EXPECT_EQ(canvas.surface.At(x, 1), row1[x]) << x;
        EXPECT_EQ(canvas.surface.At(x, 2), W) << x;
    }
    EXPECT_FALSE(image.DrawAlpha(canvas.target, 0, 0, 1, 1, 1, 0, 2, 1, 255));  // leaves picture
    // An empty destination and a negative source width are refused, as is a target without a
    // surface. A valid rectangle that is merely invisible counts as success.
    EXPECT_FALSE(image.DrawAlpha(canvas.target, 0, 0, 0, 1, 0, 0, 1, 1, 255));
    EXPECT_FALSE(image.DrawAlpha(canvas.target, 0, 0, 1, 1, 0, 0, -1, 1, 255));
    DrawTarget nowhere;
    EXPECT_FALSE(image.DrawAlpha(nowhere, 0, 0, 1, 1, 0, 0, 1, 1, 255));
    EXPECT_TRUE(image.DrawAlpha(canvas.target, 100, 100, 1, 1, 0, 0, 1, 1, 255));  // off-surface
}

TEST(DrawKeyed, KeyColouredPixelsLeaveTheTarget) {
    const std::uint32_t key = PackArgb(255, 255, 128, 255);
    CSkinImage image = SolidImage(3, 1, key, false);
    image.Pixels().At(1, 0) = 0xFF102030;
    image.Pixels().At(2, 0) = PackArgb(0, 255, 128, 255);  // alpha is not compared
    Canvas canvas(6, 2, 0xFFAAAAAA);
    // Each source column covers two target columns, so the only pixel not of the key colour,
    // column 1, lands on columns 2 and 3.
    EXPECT_TRUE(image.DrawKeyed(canvas.target, Rect{0, 0, 6, 2}, Rect{0, 0, 3, 1}));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(canvas.surface.At(x, y), (x == 2 || x == 3) ? 0xFF102030u : 0xFFAAAAAAu);
        }
    }
    // The constant has a zero top byte while the pixels carry an alpha there, so a comparison has
    // to leave that byte out.
    EXPECT_EQ(kSkinKeyColor, 0x00FF80FFu);
}

TEST(DrawStretched, NearestNeighbourTakesTheSourcePixelUnderEachCentre) {
    CSkinImage image = SolidImage(3, 1, 0);
    // Three different alphas show that this call copies and does not blend: the last pixel, with
    // alpha 0, still replaces the white target.
    image.Pixels().At(0, 0) = 0xFF000001;
    image.Pixels().At(1, 0) = 0x80000002;
    image.Pixels().At(2, 0) = 0x00000003;
    Canvas wide(7, 1, 0xFFFFFFFF);
    image.DrawStretched(wide.target, Rect{0, 0, 7, 1}, Rect{0, 0, 3, 1});
    // Column i takes ((2 i + 1) * 3) / 14: 0 0 1 1 1 2 2. Copies keep alpha.
    const std::uint32_t expected[] = {0xFF000001, 0xFF000001, 0x80000002, 0x80000002,
                                      0x80000002, 0x00000003, 0x00000003};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(wide.surface.At(x, 0), expected[x]) << x;

    // Shrinking skips source pixels and does not average them: column 1 of the picture appears
    // nowhere.
    Canvas narrow(2, 1, 0xFFFFFFFF);
    image.DrawStretched(narrow.target, Rect{0, 0, 2, 1}, Rect{0, 0, 3, 1});
    EXPECT_EQ(narrow.surface.At(0, 0), 0xFF000001u);  // (1 * 3) / 4 = 0
    EXPECT_EQ(narrow.surface.At(1, 0), 0x00000003u);  // (3 * 3) / 4 = 2
}

TEST(DrawAtOrigin, CopiesThePictureToTheTargetOrigin) {
    CSkinImage image = SolidImage(3, 2, 0x11223344, false);
    Canvas canvas(5, 4, 0xFFFFFFFF);
    EXPECT_TRUE(image.DrawAtOrigin(canvas.target, 3, 2));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(canvas.surface.At(x, y), (x < 3 && y < 2) ? 0x11223344u : 0xFFFFFFFFu);
        }
    }
    Canvas clipped(5, 4, 0xFFFFFFFF);
    // The clip cuts the picture but does not move it: (2, 1) still shows the picture's own pixel
    // (2, 1), and (3, 1) lies past its width of 3.
    clipped.target.clip = Rect{1, 1, 5, 4};
    image.DrawAtOrigin(clipped.target, 10, 10);  // more than the picture: its own area
    EXPECT_EQ(clipped.surface.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(clipped.surface.At(2, 1), 0x11223344u);
    EXPECT_EQ(clipped.surface.At(3, 1), 0xFFFFFFFFu);
}

// ---- nine-grid ---------------------------------------------------------------------

TEST(NineGrid, StretchabilityNeedsMarginsSmallerThanPictureAndControl) {
    using M = SkinMargins;
    struct Case {
        M m;
        int w, h, W, H;
        bool horizontal, vertical;
    };
    // A direction stretches when the sum of its two margins is above 0 and below both the
    // picture's and the control's extent; equality already fails, as no middle is left. One margin
    // alone is enough: 5 + 0 qualifies.
    const Case cases[] = {
        {M{5, 5, 5, 5}, 29, 30, 1200, 800, true, true},
        {M{0, 0, 0, 0}, 29, 30, 1200, 800, false, false},
        {M{14, 5, 15, 5}, 29, 30, 1200, 800, false, true},  // sum = picture width
        {M{5, 15, 5, 15}, 29, 30, 1200, 800, true, false},  // sum = picture height
        {M{5, 5, 5, 5}, 29, 30, 10, 800, false, true},      // sum = control width
        {M{5, 5, 5, 5}, 29, 30, 1200, 10, true, false},     // sum = control height
        {M{5, 0, 0, 0}, 29, 30, 1200, 800, true, false},
        {M{0, 0, 0, 1}, 29, 30, 1200, 800, false, true},
    };
    for (const Case& c : cases) {
        const Stretchability s = IsStretchable(c.m, c.w, c.h, c.W, c.H);
        EXPECT_EQ(s.horizontal, c.horizontal) << c.m.left << "," << c.m.right << " " << c.W;
        EXPECT_EQ(s.vertical, c.vertical) << c.m.top << "," << c.m.bottom << " " << c.H;
    }
}

// A picture whose pixels name their own coordinates.
CSkinImage CoordinateImage(int w, int h) {
    // x goes into the green byte and y into the blue one, so either side must stay within 256.
    // Pixel (23, 24) reads 0xFF001718.
    CSkinImage image = SolidImage(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.Pixels().At(x, y) = 0xFF000000u | (x << 8) | y;
    }
    return image;
}

// Where a destination offset d of extent D takes its source, for margins a and b on a
// picture extent s: the margins unscaled, the middle by nearest neighbour.
int Piece(int d, int D, int s, int a, int b) {
    if (d < a)
        return d;
    // Counted from the far edge: with D = 1200, s = 29 and b = 5, offset 1195 takes 29 - 5 = 24.
    // Testing both margins first also keeps the division below from a zero divisor when D = a + b.
    if (d >= D - b)
        return s - (D - d);
    // With margins of 5, offset 1194 is 1189 into the middle: (2379 * 19) / 2380 = 18, plus 5 is
    // 23. With both margins 0 this is nearest neighbour over the whole extent.
    return a + ((2 * (d - a) + 1) * (s - a - b)) / (2 * (D - a - b));
}

TEST(NineGrid, NinePiecesCoverTheControlWithUnscaledBorders) {
    const CSkinImage image = CoordinateImage(29, 30);
    Canvas canvas(1200, 800, 0x12345678);
    DrawNineGrid(image, canvas.target, Rect{0, 0, 1200, 800}, SkinMargins{5, 5, 5, 5},
                 NineGridBlit::Stretched);
    // Counts each mismatch but reports only the first four, as a misplaced piece can spoil many
    // thousands of the 960,000 pixels.
    int wrong = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 1200; ++x) {
            const std::uint32_t expected =
                0xFF000000u | (Piece(x, 1200, 29, 5, 5) << 8) | Piece(y, 800, 30, 5, 5);
            if (canvas.surface.At(x, y) != expected && ++wrong < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The centre stretches the 19 x 20 middle of the picture to 1190 x 790.
    EXPECT_EQ(canvas.surface.At(5, 5), 0xFF000505u);
    EXPECT_EQ(canvas.surface.At(1194, 794), 0xFF001718u);  // source (23, 24)
    EXPECT_EQ(canvas.surface.At(1195, 795), 0xFF001819u);  // bottom right corner (24, 25)
    EXPECT_EQ(canvas.surface.At(1199, 799), 0xFF001C1Du);  // (28, 29)
}

TEST(NineGrid, ThreePiecesWhenOnlyOneDirectionStretches) {
    const CSkinImage image = CoordinateImage(10, 4);
    // The 10 x 4 picture serves both directions. Across, its height is simply doubled to 8; down,
    // its width is shrunk from 10 to 5, so the direction without margins is checked both growing
    // and shrinking.
    Canvas across(40, 8, 0);
    DrawNineGrid(image, across.target, Rect{0, 0, 40, 8}, SkinMargins{2, 0, 3, 0},
                 NineGridBlit::Stretched);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(across.surface.At(x, y),
                      0xFF000000u | (Piece(x, 40, 10, 2, 3) << 8) | Piece(y, 8, 4, 0, 0))
                << x << "," << y;
        }
    }
    Canvas down(5, 20, 0);
    DrawNineGrid(image, down.target, Rect{0, 0, 5, 20}, SkinMargins{0, 1, 0, 1},
                 NineGridBlit::Stretched);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 5; ++x) {
            ASSERT_EQ(down.surface.At(x, y),
                      0xFF000000u | (Piece(x, 5, 10, 0, 0) << 8) | Piece(y, 20, 4, 1, 1))
                << x << "," << y;
        }
    }
    // With neither direction stretchable the call draws nothing at all, so a caller that wants the
    // whole picture shown has to draw it by another call.
    Canvas none(5, 5, 0x01020304);
    DrawNineGrid(image, none.target, Rect{0, 0, 5, 5}, SkinMargins{}, NineGridBlit::Stretched);
    EXPECT_EQ(none.surface.At(2, 2), 0x01020304u);
}

// Margins that differ on every side, on a control away from the surface's origin: a piece
// that takes another side's margin, or the surface's origin for the control's, shows in
// the pixels. A direction that cannot stretch covers the control whole, its margins unused.
TEST(NineGrid, EachPieceTakesItsOwnSidesMargin) {
    using M = SkinMargins;
    const struct {
        const char* name;
        int w, h;  // the picture
        Rect control;
        M m;
        bool horizontal, vertical;  // which directions keep their margins
    } rows[] = {
        {"nine", 13, 14, Rect{3, 2, 43, 32}, M{2, 3, 4, 5}, true, true},
        {"nine, wider top and right", 13, 14, Rect{1, 4, 31, 39}, M{4, 5, 2, 3}, true, true},
        {"three across", 12, 6, Rect{5, 1, 45, 11}, M{1, 0, 4, 0}, true, false},
        {"three across, top and bottom too large", 13, 8, Rect{2, 3, 40, 17}, M{2, 3, 4, 5}, true,
         false},
        {"three down", 6, 12, Rect{1, 4, 11, 44}, M{0, 2, 0, 5}, false, true},
        {"three down, left and right too large", 13, 14, Rect{4, 1, 24, 37}, M{6, 1, 7, 2}, false,
         true},
    };
    // The top byte differs from the 0xFF of each picture pixel, so a pixel left unpainted inside
    // the control, or painted outside it, cannot pass for a right one.
    constexpr std::uint32_t kOutside = 0x12345678;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CSkinImage image = CoordinateImage(row.w, row.h);
        // Larger than each control in the table, with room to the right and below, so that pieces
        // running over those edges are seen too.
        Canvas canvas(50, 48, kOutside);
        DrawNineGrid(image, canvas.target, row.control, row.m, NineGridBlit::Stretched);
        const int W = row.control.Width();
        const int H = row.control.Height();
        int wrong = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 50; ++x) {
                std::uint32_t expected = kOutside;
                if (row.control.Contains(x, y)) {
                    // Pieces are measured from the control's corner. In the first row, x = 42 is
                    // offset 39 of 40, inside the right margin of 4, and takes picture column 13 -
                    // 1 = 12.
                    const int dx = x - row.control.left;
                    const int dy = y - row.control.top;
                    const int sx = row.horizontal ? Piece(dx, W, row.w, row.m.left, row.m.right)
                                                  : Piece(dx, W, row.w, 0, 0);
                    const int sy = row.vertical ? Piece(dy, H, row.h, row.m.top, row.m.bottom)
                                                : Piece(dy, H, row.h, 0, 0);
                    expected = 0xFF000000u | (sx << 8) | sy;
                }
                if (canvas.surface.At(x, y) != expected && ++wrong < 4) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << canvas.surface.At(x, y) << ", expected " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(NineGrid, EveryPieceUsesTheChosenBlit) {
    CSkinImage image = SolidImage(9, 9, PackArgb(255, 255, 128, 255), false);  // key colour
    // The only visible pixel sits in the picture's 3 x 3 middle, which is stretched to 24 x 24.
    // Target (15, 15) is offset 12 and takes 3 + (25 * 3) / 48 = 4.
    image.Pixels().At(4, 4) = 0xFF00FF00;
    Canvas keyed(30, 30, 0xFF000000);
    DrawNineGrid(image, keyed.target, Rect{0, 0, 30, 30}, SkinMargins{3, 3, 3, 3},
                 NineGridBlit::Keyed);
    EXPECT_EQ(keyed.surface.At(0, 0), 0xFF000000u);
    EXPECT_EQ(keyed.surface.At(15, 15), 0xFF00FF00u);

    // Premultiplied half-transparent red over white leaves 127 in green and blue only at constant
    // alpha 255; at 254 it would be 128. The corner and the centre are both checked, since they
    // are drawn as separate pieces.
    CSkinImage half = SolidImage(9, 9, PackArgb(128, 128, 0, 0));
    Canvas blended(30, 30, 0xFFFFFFFF);
    DrawNineGrid(half, blended.target, Rect{0, 0, 30, 30}, SkinMargins{3, 3, 3, 3},
                 NineGridBlit::Alpha255);
    EXPECT_EQ(blended.surface.At(0, 0), PackArgb(255, 255, 127, 127));
    EXPECT_EQ(blended.surface.At(15, 15), PackArgb(255, 255, 127, 127));
}

}  // namespace
