// GDI text into the core's surfaces: the colour lands where the glyphs are, with the alpha
// they cover, inside the clip only; DT_CALCRECT measures without drawing.
#include <gtest/gtest.h>

#include "platform/win32/gdi_text_renderer.h"
#include "platform/win_constants.h"

namespace {
using platform::Rect;
using platform::Surface;

struct Count {
    int coloured = 0;  // pixels that took the text's colour
    int outside = 0;   // changed pixels outside the allowed rectangle
};

Count CountText(const Surface& s, std::uint32_t background, const Rect& allowed) {
    Count c;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint32_t p = s.At(x, y);
            if (p == background)
                continue;
            if (!allowed.Contains(x, y))
                ++c.outside;
            // Yellow text: red and green follow the coverage, blue stays at the background's.
            if (platform::RedOf(p) > 0x80 && platform::GreenOf(p) > 0x80 &&
                platform::BlueOf(p) < 0x40)
                ++c.coloured;
        }
    }
    return c;
}

const platform::ColorRef kYellow = platform::Rgb(255, 255, 0);

}  // namespace

TEST(GdiText, DrawsTheColourOnOpaqueAndTransparentPixelsWithinTheClip) {
    struct Case {
        const wchar_t* face;
        const wchar_t* text;
        std::uint32_t background;
    };
    const Case cases[] = {
        {L"宋体", L"检测到您的网络异常，点击这里重试！", 0xFF000000u},  // opaque black
        {L"微软雅黑", L"Velmora 3000", 0x00000000u},                    // transparent
        {L"Tahoma", L"Abc", 0xFF102030u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "background " << std::hex << c.background);
        win32backend::GdiTextRenderer renderer;
        Surface s(320, 60);
        s.Fill(c.background);
        // The clip cuts off the rectangle's right part.
        platform::DrawTarget target{&s, Rect{0, 0, 200, 60}};
        Rect rect{10, 10, 310, 40};
        const int height =
            renderer.DrawTextIn(target, c.text, rect, platform::FontSpec{c.face, 26, 400, true},
                                kYellow, platform::dt::SingleLine | platform::dt::Left);
        EXPECT_GT(height, 0);
        const Count n = CountText(s, c.background, Rect{10, 10, 200, 40});
        EXPECT_GT(n.coloured, 20) << "the text's colour shows";
        EXPECT_EQ(n.outside, 0) << "nothing drawn outside the clip and the rectangle";
        if (platform::AlphaOf(c.background) == 0) {
            bool covered = false;
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    covered = covered || platform::AlphaOf(s.At(x, y)) == 0xFF;
            EXPECT_TRUE(covered) << "fully covered pixels become opaque";
        }
    }
}

// On a surface of device scale 2 the text is drawn with a font of twice the height into
// the device pixels of its logical rectangle and clip.
TEST(GdiText, AtDeviceScale2TheTextIsTwiceAsLargeWithinTheScaledClip) {
    win32backend::GdiTextRenderer renderer;
    const platform::FontSpec font{L"Tahoma", 20, 400, false};
    Surface one(200, 40);
    platform::DrawTarget oneTarget{&one, Rect{0, 0, 200, 40}};
    Rect rect{10, 5, 190, 35};
    const int height1 =
        renderer.DrawTextIn(oneTarget, L"Velmora", rect, font, kYellow, platform::dt::SingleLine);
    Surface two = Surface::Logical(200, 40, 2);
    platform::DrawTarget twoTarget{&two, Rect{0, 0, 60, 40}};  // cuts the text
    rect = Rect{10, 5, 190, 35};
    const int height2 =
        renderer.DrawTextIn(twoTarget, L"Velmora", rect, font, kYellow, platform::dt::SingleLine);
    EXPECT_NEAR(height2, height1, 1) << "the answer is logical";
    const Count n1 = CountText(one, 0, Rect{10, 5, 190, 35});
    const Count n2 = CountText(two, 0, Rect{20, 10, 120, 70});
    EXPECT_EQ(n2.outside, 0) << "within the device pixels of the clip and the rectangle";
    EXPECT_GT(n2.coloured, n1.coloured) << "a quarter of the text at four times the pixels";
}

TEST(GdiText, CalcRectMeasuresAndDrawsNothing) {
    win32backend::GdiTextRenderer renderer;
    Surface s(100, 40);
    s.Fill(0xFF000000u);
    platform::DrawTarget target{&s, Rect{0, 0, 100, 40}};
    Rect narrow{0, 0, 0, 0};
    Rect wide{0, 0, 0, 0};
    const platform::FontSpec font{L"宋体", 12, 400, false};
    renderer.DrawTextIn(target, L"Vel", narrow, font, kYellow,
                        platform::dt::CalcRect | platform::dt::SingleLine);
    const int height = renderer.DrawTextIn(target, L"Velmora Velmora", wide, font, kYellow,
                                           platform::dt::CalcRect | platform::dt::SingleLine);
    EXPECT_GT(narrow.right, 0);
    EXPECT_GT(wide.right, narrow.right);
    EXPECT_EQ(wide.bottom, height);
    EXPECT_EQ(CountText(s, 0xFF000000u, Rect{}).outside, 0) << "nothing drawn";
}
