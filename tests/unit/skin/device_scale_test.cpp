// Drawing on a screen of device scale 2: logical rectangles land on device pixels, pictures
// of the 2x set map one to one, a 1x picture is stretched by the nearest-neighbour rule,
// and the loader and the backdrop pick the set of the screen's scale. Pixel-exact.
#include <vector>

#include "common/picture_ids.h"
#include "skin/form_back.h"
#include "skin/skin_blit.h"
#include "skin_test_support.h"

namespace {
using namespace platform;
using skin_test::SkinTest;

// A picture of a logical size at a scale whose device pixel (x, y) is Pattern(x, y).
std::uint32_t Pattern(int x, int y) {
    return PackArgb(255, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7);
}
Surface PatternSurface(int width, int height, int scale) {
    Surface s = Surface::Logical(width, height, scale);
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x)
            s.At(x, y) = Pattern(x, y);
    }
    return s;
}

struct ScaledCanvas {
    ScaledCanvas(int width, int height, int scale)
        : surface(Surface::Logical(width, height, scale)) {
        target.surface = &surface;
        target.clip = Rect{0, 0, width, height};
    }
    Surface surface;
    DrawTarget target;
};

struct BlitCase {
    const char* name;
    int targetScale;
    int sourceScale;
    Rect dst;  // logical
    // The device pixel (x, y) of the source that device pixel (x, y) of the target shows,
    // inside the destination's device rectangle.
    int (*sourceX)(int);
    int (*sourceY)(int);
};

TEST(ScaledBlit, LogicalRectanglesMapToDevicePixelsAtEachSidesScale) {
    const BlitCase cases[] = {
        // Equal scales copy device pixels one to one (scale 1 is the unscaled rule).
        {"1x on 1x", 1, 1, Rect{1, 1, 4, 3}, [](int x) { return x - 1; },
         [](int y) { return y - 1; }},
        {"2x on 2x", 2, 2, Rect{1, 1, 4, 3}, [](int x) { return x - 2; },
         [](int y) { return y - 2; }},
        // A 1x picture on a 2x screen: each of its pixels covers a 2 x 2 block.
        {"1x on 2x", 2, 1, Rect{1, 1, 4, 3}, [](int x) { return (x - 2) / 2; },
         [](int y) { return (y - 2) / 2; }},
        // A 2x picture on a 1x screen: the device pixel under each centre, the odd one.
        {"2x on 1x", 1, 2, Rect{1, 1, 4, 3}, [](int x) { return 2 * (x - 1) + 1; },
         [](int y) { return 2 * (y - 1) + 1; }},
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface source = PatternSurface(3, 2, c.sourceScale);
        ScaledCanvas canvas(5, 4, c.targetScale);
        canvas.surface.Fill(0xFF000001u);
        ASSERT_TRUE(skin::Blit(canvas.target, c.dst, source, Rect{0, 0, 3, 2}, skin::BlitParams{}));
        const Rect device = ToDevice(c.dst, c.targetScale);
        for (int y = 0; y < canvas.surface.Height(); ++y) {
            for (int x = 0; x < canvas.surface.Width(); ++x) {
                const std::uint32_t expected =
                    device.Contains(x, y) ? Pattern(c.sourceX(x), c.sourceY(y)) : 0xFF000001u;
                ASSERT_EQ(canvas.surface.At(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(ScaledBlit, TheClipIsLogicalAndASourceOutsideThePictureIsRefused) {
    const Surface source = PatternSurface(2, 2, 2);
    ScaledCanvas canvas(4, 2, 2);
    canvas.target.clip = Rect{1, 0, 2, 1};
    ASSERT_TRUE(
        skin::Blit(canvas.target, Rect{0, 0, 2, 2}, source, Rect{0, 0, 2, 2}, skin::BlitParams{}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inClip = x >= 2 && x < 4 && y < 2;
            EXPECT_EQ(canvas.surface.At(x, y), inClip ? Pattern(x, y) : 0u) << x << "," << y;
        }
    }
    // The source rectangle is logical too: (0, 0, 3, 2) leaves a 2 x 2 picture.
    EXPECT_FALSE(
        skin::Blit(canvas.target, Rect{0, 0, 3, 2}, source, Rect{0, 0, 3, 2}, skin::BlitParams{}));
}

TEST(ScaledBlit, KeyedAndBlendedPixelsOfA1xPictureCoverWholeBlocks) {
    Surface source(2, 1);
    source.At(0, 0) = 0xFFFF80FFu;  // the key colour
    source.At(1, 0) = PackArgb(128, 64, 0, 0);
    CSkinImage image;
    image.Assign(source, 32, true);
    ScaledCanvas keyed(2, 1, 2);
    keyed.surface.Fill(0xFF0000FFu);
    ASSERT_TRUE(image.DrawKeyed(keyed.target, Rect{0, 0, 2, 1}, Rect{0, 0, 2, 1}));
    ScaledCanvas blended(2, 1, 2);
    blended.surface.Fill(0xFF0000FFu);
    ASSERT_TRUE(image.DrawAlpha(blended.target, 0, 0, 2, 1, 0, 0, 2, 1, 255));
    const std::uint32_t over = skin::BlendOver(0xFF0000FFu, source.At(1, 0), 255);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(keyed.surface.At(x, y), x < 2 ? 0xFF0000FFu : source.At(1, 0));
            EXPECT_EQ(blended.surface.At(x, y), x < 2 ? 0xFFFF80FFu : over);
        }
    }
}

TEST(ScaledBlit, AnOpaqueFillCoversTheDevicePixelsOfItsLogicalRectangle) {
    ScaledCanvas canvas(3, 2, 2);
    canvas.target.clip = Rect{0, 0, 2, 2};
    skin::FillOpaque(canvas.target, Rect{1, 1, 3, 2}, 0xFF112233u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool filled = x >= 2 && x < 4 && y >= 2;
            EXPECT_EQ(canvas.surface.At(x, y), filled ? 0xFF112233u : 0u) << x << "," << y;
        }
    }
}

// ---- the picture sets --------------------------------------------------------------

class ScaledLoadTest : public SkinTest {
  protected:
    void SetUp() override {
        hp.resources.pngs[300] = skin_test::EncodePng(1, 1, 4, {10, 20, 30, 255});
        hp.resources.pngs2x[300] = skin_test::EncodePng(
            2, 2, 4, {1, 0, 0, 255, /**/ 2, 0, 0, 255, /**/ 3, 0, 0, 255, /**/ 4, 0, 0, 128});
    }
};

TEST_F(ScaledLoadTest, AtScale2ThePictureOfThe2xSetHasItsLogicalSize) {
    CSkinImage image;
    EXPECT_TRUE(LoadSkinImageAtScale(image, 300, 2));
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Height(), 1);
    ASSERT_EQ(image.Pixels().Scale(), 2);
    EXPECT_EQ(image.Pixels().At(0, 0), PackArgb(255, 1, 0, 0));
    EXPECT_EQ(image.Pixels().At(1, 1), PackArgb(128, 2, 0, 0));  // premultiplied as 1x ones
}

TEST_F(ScaledLoadTest, Scale1And2xGapsAndOddSizesTakeThe1xPicture) {
    hp.resources.pngs[301] = skin_test::EncodePng(1, 1, 4, {9, 9, 9, 255});  // no 2x picture
    hp.resources.pngs[302] = skin_test::EncodePng(1, 1, 4, {8, 8, 8, 255});
    hp.resources.pngs2x[302] = skin_test::EncodePng(3, 2, 3, std::vector<std::uint8_t>(18, 1));
    const struct {
        int id, scale;
        std::uint32_t pixel;
    } cases[] = {
        {300, 1, PackArgb(255, 10, 20, 30)},
        {301, 2, PackArgb(255, 9, 9, 9)},
        {302, 2, PackArgb(255, 8, 8, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CSkinImage image;
        EXPECT_TRUE(LoadSkinImageAtScale(image, c.id, c.scale));
        EXPECT_EQ(image.Pixels().Scale(), 1);
        EXPECT_EQ(image.Pixels().Width(), 1);
        EXPECT_EQ(image.Pixels().At(0, 0), c.pixel);
    }
}

TEST_F(ScaledLoadTest, TheLoaderFollowsTheScreensScale) {
    CSkinImage at1;
    LoadSkinImage(at1, 300);
    EXPECT_EQ(at1.Pixels().Scale(), 1);
    hp.windows.SetDeviceScale(2);
    CSkinImage at2;
    LoadSkinImage(at2, 300);
    EXPECT_EQ(at2.Pixels().Scale(), 2);
}

// ---- the backdrop ------------------------------------------------------------------

class ScaledBackdropTest : public SkinTest {
  protected:
    const Surface& Compose() {
        hp.windows.SetDeviceScale(2);
        back.SetRect(Rect{0, 0, 4, 2});
        back.SetContext(BackdropContext{skin_test::kClassName, L"Velmora", 0, nullptr});
        EXPECT_TRUE(back.CreateBackdrop());
        return Window(back).layeredContent;
    }
    CFormBack back;
};

TEST_F(ScaledBackdropTest, TheArtworkOfThe2xSetIsTheContentAtTheDevicePixels) {
    std::vector<std::uint8_t> rgba(8 * 4 * 4, 0);
    rgba[0] = 200, rgba[3] = 255;                                      // device (0, 0)
    rgba[(1 * 8 + 1) * 4 + 1] = 255, rgba[(1 * 8 + 1) * 4 + 3] = 128;  // device (1, 1)
    hp.resources.pngs[picture::BackdropArtwork] = skin_test::EncodePng(1, 1, 4, {1, 1, 1, 255});
    hp.resources.pngs2x[picture::BackdropArtwork] = skin_test::EncodePng(8, 4, 4, rgba);
    const Surface& c = Compose();
    ASSERT_EQ(c.Scale(), 2);
    ASSERT_EQ(c.Width(), 8);
    ASSERT_EQ(c.Height(), 4);
    EXPECT_EQ(c.At(0, 0), PackArgb(255, 200, 0, 0));
    EXPECT_EQ(c.At(1, 0), 0u);
    EXPECT_EQ(c.At(1, 1), PackArgb(128, 0, 128, 0));  // the artwork's rounding
    EXPECT_EQ(Window(back).bounds, (Rect{0, 0, 4, 2}));
}

TEST_F(ScaledBackdropTest, A1xArtworkIsStretchedToTheDevicePixels) {
    hp.resources.pngs[picture::BackdropArtwork] =
        skin_test::EncodePng(2, 1, 4, {255, 0, 0, 255, /**/ 0, 0, 255, 255});
    const Surface& c = Compose();
    ASSERT_EQ(c.Scale(), 2);
    ASSERT_EQ(c.Width(), 8);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.At(x, y), x < 2 ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
    }
    EXPECT_EQ(c.At(4, 0), 0u);
    EXPECT_EQ(c.At(0, 2), 0u);
}

}  // namespace
