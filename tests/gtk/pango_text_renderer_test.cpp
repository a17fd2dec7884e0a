/*
 * Checks the renderer by what it leaves on a surface and by the rectangles it measures, not
 * against stored images. Draw puts white text on the fixture's surface, and InkOf and InkAmount
 * then reduce the alpha channel to a bounding box and a total. Measure goes through the same
 * DrawTextIn call with CalcRect and no surface. Glyph shapes depend on the installed fonts, so
 * most checks on ink allow a few pixels or compare two drawings.
 */
#include "platform/gtk/pango_text_renderer.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/gtk/gtk_text.h"

using gtkbackend::PangoTextRenderer;
using platform::DrawTarget;
using platform::FontSpec;
using platform::Rect;
using platform::Surface;
namespace dt = platform::dt;

namespace {

// Positive heights are cell heights in pixels: a line in these fonts measures 16 and 12, numbers
// the tests below count on.
const FontSpec kYaHei{L"微软雅黑", 16, 400, false};
const FontSpec kSong{L"宋体", 12, 400, false};

// The smallest rectangle holding every pixel that text touched (alpha above zero).
Rect InkOf(const Surface& s) {
    // Starts inside out, so the first inked pixel sets all four sides. A blank 400 by 120 surface
    // gives {400, 120, 0, 0}, which is why right == 0 can stand for "nothing drawn".
    Rect ink{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (platform::AlphaOf(s.At(x, y)) != 0) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                // Right and bottom are exclusive: a single pixel at x 7 gives left 7, right 8.
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
        }
    }
    return ink;
}

// The sum of all alpha values, so heavier strokes count for more even when the bounding box stays
// the same.
long InkAmount(const Surface& s) {
    long sum = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            sum += platform::AlphaOf(s.At(x, y));
    return sum;
}

// Each test gets a fresh fixture and so a blank surface. A test that draws again must clear it
// with Fill(0) first, or the old ink is counted too.
class PangoText : public ::testing::Test {
  protected:
    int Draw(const std::wstring& text, Rect rect, const FontSpec& font, std::uint32_t format,
             Rect clip = Rect{0, 0, 400, 120}) {
        DrawTarget target{&surface, clip};
        return renderer.DrawTextIn(target, text, rect, font, platform::Rgb(255, 255, 255), format);
    }
    // DrawTextIn writes the measured size into rect, which is this function's own copy. The
    // incoming width still matters for formats such as EndEllipsis.
    Rect Measure(const std::wstring& text, const FontSpec& font, std::uint32_t format = 0,
                 Rect rect = Rect{10, 20, 400, 120}) {
        DrawTarget none{};
        renderer.DrawTextIn(none, text, rect, font, 0, format | dt::CalcRect);
        return rect;
    }

    PangoTextRenderer renderer;
    Surface surface{400, 120};  // transparent black
};

}  // namespace

TEST_F(PangoText, ChineseFacesResolveToAnInstalledCjkFont) {
    for (const wchar_t* face : {L"宋体", L"微软雅黑"}) {
        const std::string family = PangoTextRenderer::FamilyFor(face);
        // The default font map belongs to Pango and is not released here; the context made from it
        // is.
        PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* d = pango_font_description_from_string(family.c_str());
        // Parsing can take a trailing word of a family name as a style or a size, so the whole
        // name is set again as the family.
        pango_font_description_set_family(d, family.c_str());
        pango_font_description_set_absolute_size(d, 20 * PANGO_SCALE);
        pango_layout_set_font_description(layout, d);
        pango_layout_set_text(layout, "检测到您的网络异常", -1);
        // Zero means that every character found a glyph, be it in the family itself or in a
        // fallback font.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0) << family;
        pango_font_description_free(d);
        g_object_unref(layout);
        g_object_unref(context);
    }
}

TEST_F(PangoText, PositiveHeightIsTheCellHeight) {
    for (int height : {9, 12, 16, 26}) {
        FontSpec font = kYaHei;
        font.height = height;
        const Rect r = Measure(L"官网首页Ag", font);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.Height(), height) << "DT_CALCRECT gives one line of the cell height";
        surface.Fill(0);
        // NoClip matters here: with clipping to the rectangle, glyphs too tall for the cell would
        // be cut off and the ink checks would pass. The accent reaches up and the g and y reach
        // down.
        const int h = Draw(L"官网首页Ágy", Rect{5, 30, 400, 30 + height}, font, dt::NoClip);
        EXPECT_EQ(h, height);
        // Ascent and descent together make the cell: the glyphs stay inside it.
        const Rect ink = InkOf(surface);
        EXPECT_GE(ink.top, 30 - 1) << height;
        EXPECT_LE(ink.bottom, 30 + height + 1) << height;
        EXPECT_GT(ink.Height(), height / 2) << height;
    }
}

// A cell of 20 has to hold ascent and descent together, so its em is smaller than 20; with -20 the
// em itself is 20 and the cell grows beyond it.
TEST_F(PangoText, NegativeHeightIsTheEmSizeSoTheCellIsTaller) {
    const Rect cell = Measure(L"国", FontSpec{L"微软雅黑", 20, 400, false});
    const Rect em = Measure(L"国", FontSpec{L"微软雅黑", -20, 400, false});
    EXPECT_GT(em.Height(), cell.Height());
    EXPECT_GT(em.Width(), cell.Width());
}

TEST_F(PangoText, CalcRectMeasuresTheSingleLine) {
    const Rect one = Measure(L"游戏", kSong);
    const Rect two = Measure(L"游戏游戏", kSong);
    EXPECT_EQ(one.left, 10);
    EXPECT_GT(one.Width(), 0);
    EXPECT_NEAR(two.Width(), 2 * one.Width(), 1);
    // Measuring draws nothing; an empty text is one empty line.
    EXPECT_EQ(InkOf(surface).right, 0);
    const Rect empty = Measure(L"", kSong, dt::SingleLine);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 12);
    // Lines of a multi-line text stack; a single-line format keeps one.
    EXPECT_EQ(Measure(L"a\nb", kSong).Height(), 24);
    EXPECT_EQ(Measure(L"a\nb", kSong, dt::SingleLine).Height(), 12);
}

TEST_F(PangoText, AlignmentWithinTheRectangle) {
    const Rect box{50, 10, 350, 60};
    const Rect size = Measure(L"客服中心", kYaHei);
    surface.Fill(0);
    Draw(L"客服中心", box, kYaHei, dt::Center | dt::VCenter | dt::SingleLine);
    Rect ink = InkOf(surface);
    // The box centre is (50 + 350) / 2 = 200 across and (10 + 60) / 2 = 35 down. The slack of 3 is
    // for the blank margins around the glyphs.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 200.0, 3.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 35.0, 3.0);
    surface.Fill(0);
    Draw(L"客服中心", box, kYaHei, dt::Right);
    ink = InkOf(surface);
    EXPECT_LE(ink.right, box.right);
    EXPECT_GE(ink.right, box.right - 3);
    EXPECT_GE(ink.top, box.top - 1);
    // The limit is 10 + 16 + 2 = 28. A centred line would occupy 27 to 43 and fail.
    EXPECT_LT(ink.bottom, box.top + size.Height() + 2) << "no vertical centring without it";
    surface.Fill(0);
    Draw(L"客服中心", box, kYaHei, dt::Left | dt::Bottom | dt::SingleLine);
    ink = InkOf(surface);
    EXPECT_LE(ink.left, box.left + 2);
    // The limit is 60 - 16 - 2 = 42, as a line set at the bottom occupies 44 to 60.
    EXPECT_GT(ink.top, box.bottom - size.Height() - 2);
}

TEST_F(PangoText, ClippedToTheTargetClipAndTheRectangle) {
    const std::wstring text = L"游戏论坛游戏论坛游戏论坛";
    Draw(text, Rect{0, 0, 400, 40}, kYaHei, 0, Rect{30, 0, 60, 120});
    Rect ink = InkOf(surface);
    EXPECT_GE(ink.left, 30);
    EXPECT_LE(ink.right, 60);
    surface.Fill(0);
    Draw(text, Rect{0, 0, 45, 40}, kYaHei, 0);
    EXPECT_LE(InkOf(surface).right, 45) << "DrawTextW clips to its rectangle";
    surface.Fill(0);
    Draw(text, Rect{0, 0, 45, 40}, kYaHei, dt::NoPrefix | dt::NoClip);
    EXPECT_GT(InkOf(surface).right, 45);
    surface.Fill(0);
    Draw(text, Rect{0, 0, 400, 40}, kYaHei, 0, Rect{});
    EXPECT_EQ(InkAmount(surface), 0) << "an empty clip draws nothing";
}

TEST_F(PangoText, EndEllipsisShortensToFit) {
    const std::wstring text = L"检测到您的网络异常，点击这里重试！";
    const Rect full = Measure(text, kYaHei);
    const Rect cut = Measure(text, kYaHei, dt::EndEllipsis | dt::SingleLine, Rect{0, 0, 120, 30});
    EXPECT_GT(full.Width(), 120);
    EXPECT_LE(cut.Width(), 120);
    // The lower bound rules out a result cut down to little more than the ellipsis.
    EXPECT_GT(cut.Width(), 80);
    const Rect fits = Measure(L"官网", kYaHei, dt::EndEllipsis, Rect{0, 0, 120, 30});
    EXPECT_EQ(fits.Width(), Measure(L"官网", kYaHei).Width()) << "a text that fits stays whole";
}

TEST_F(PangoText, PrefixCharactersUnlessNoPrefix) {
    // Without NoPrefix the & only marks the next letter and takes no width; a doubled && gives one
    // visible &.
    EXPECT_LT(Measure(L"&Open", kSong).Width(), Measure(L"&Open", kSong, dt::NoPrefix).Width());
    EXPECT_EQ(Measure(L"A&&B", kSong).Width(), Measure(L"A&B", kSong, dt::NoPrefix).Width());
}

TEST_F(PangoText, PremultipliedColourInBlueGreenRedAlphaOrder) {
    DrawTarget target{&surface, Rect{0, 0, 400, 120}};
    Rect box{0, 0, 200, 40};
    // Large and bold, so that some strokes cover whole pixels and reach alpha 255.
    renderer.DrawTextIn(target, L"国国国", box, FontSpec{L"微软雅黑", 30, 700, false},
                        platform::Rgb(255, 0, 0), 0);
    bool sawFull = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t p = surface.At(x, y);
            const int a = platform::AlphaOf(p);
            EXPECT_LE(platform::RedOf(p), a);  // premultiplied: no channel above alpha
            EXPECT_EQ(platform::BlueOf(p), 0);
            EXPECT_EQ(platform::GreenOf(p), 0);
            // A blank surface would pass all the channel checks above; one full red pixel shows
            // that text was drawn.
            sawFull = sawFull || (a == 255 && platform::RedOf(p) == 255);
        }
    }
    EXPECT_TRUE(sawFull) << "a red ColorRef lands in the red byte";
}

TEST_F(PangoText, BoldAndUnderline) {
    const FontSpec normal{L"微软雅黑", 20, 400, false};
    FontSpec bold = normal;
    bold.weight = 700;
    FontSpec underlined = normal;
    underlined.underline = true;
    Draw(L"充值中心", Rect{0, 0, 400, 40}, normal, 0);
    const long normalInk = InkAmount(surface);
    const Rect normalBox = InkOf(surface);
    surface.Fill(0);
    Draw(L"充值中心", Rect{0, 0, 400, 40}, bold, 0);
    // At least a tenth more ink: 1000 for the normal weight asks for more than 1100.
    EXPECT_GT(InkAmount(surface), normalInk * 11 / 10) << "weight 700 draws heavier strokes";
    surface.Fill(0);
    Draw(L"充值中心", Rect{0, 0, 400, 40}, underlined, 0);
    const Rect underlinedBox = InkOf(surface);
    EXPECT_GT(InkAmount(surface), normalInk);
    EXPECT_GE(underlinedBox.bottom, normalBox.bottom);
    // The cell ends at 20 and the rectangle only at 40, so it is the font's cell, not clipping,
    // that keeps the underline up here.
    EXPECT_LE(underlinedBox.bottom, 21);
}

// On a surface of device scale 2 the text is drawn at twice the size in device pixels (so
// its glyphs keep their detail instead of being enlarged), in the same logical place.
TEST_F(PangoText, AtDeviceScale2TheTextIsDrawnAtTwiceItsSize) {
    Draw(L"检测到您的网络异常", Rect{10, 20, 390, 60}, kYaHei, dt::SingleLine);
    const Rect ink1 = InkOf(surface);
    Surface scaled = Surface::Logical(400, 120, 2);
    DrawTarget target{&scaled, Rect{0, 0, 400, 120}};
    Rect box{10, 20, 390, 60};
    renderer.DrawTextIn(target, L"检测到您的网络异常", box, kYaHei, platform::Rgb(255, 255, 255),
                        dt::SingleLine);
    const Rect ink2 = InkOf(scaled);
    // Two blank surfaces would pass the position checks below, with left 800 against 2 * 400, so
    // ink is required first.
    ASSERT_FALSE(ink1.IsEmpty());
    EXPECT_NEAR(ink2.left, 2 * ink1.left, 2);
    EXPECT_NEAR(ink2.top, 2 * ink1.top, 2);
    EXPECT_NEAR(ink2.Width(), 2 * ink1.Width(), 4);
    EXPECT_NEAR(ink2.Height(), 2 * ink1.Height(), 4);
    // Four device pixels per logical one carry about four times the ink.
    EXPECT_NEAR(static_cast<double>(InkAmount(scaled)) / InkAmount(surface), 4.0, 0.6);
    // The logical clip holds at the scale too: nothing right of logical x 100.
    Surface clipped = Surface::Logical(400, 120, 2);
    DrawTarget narrow{&clipped, Rect{0, 0, 100, 120}};
    // DrawTextIn takes the rectangle by reference, so it is set afresh for the next call.
    box = Rect{10, 20, 390, 60};
    renderer.DrawTextIn(narrow, L"检测到您的网络异常", box, kYaHei, platform::Rgb(255, 255, 255),
                        dt::SingleLine);
    EXPECT_LE(InkOf(clipped).right, 200);
    // Logical 100 is device pixel 200. Ink beyond 150 shows that the clip cut the text, not that
    // the text ended early.
    EXPECT_GT(InkOf(clipped).right, 150);
}
