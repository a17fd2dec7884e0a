// Labels and buttons with the deterministic text renderer (a character below U+0100 is
// height / 2 wide, any other is height wide): font rules, automatic width, shortening,
// hover effects, the button's states and its picture fallbacks.
#include <string>

#include "skin/zr_button.h"
#include "skin/zr_label.h"
#include "skin_test_support.h"

namespace {

// A label whose text is put in place without the setter's marks (a new font, the automatic
// width), as a label painted before any setter ran.
class BareTextLabel : public CZRLabel {
  public:
    void PutText(const std::wstring& text) { m_text = text; }
};

using namespace platform;
using skin_test::SkinTest;
using skin_test::SolidImage;

// Fixture with one 400 x 200 form, large enough that a pointer position such as (300, 150) lies
// outside the controls placed on it. Controls are handed to the form by address; those declared in
// a test body are destroyed before the form, which lives as long as the fixture.
class ControlsTest : public SkinTest {
  protected:
    void SetUp() override { CreateForm(form, Rect{0, 0, 400, 200}); }
    int Paints() { return Window(form).paints; }
    // Needs at least one recorded text draw. The reference points into the log, so call this again
    // after each paint rather than keep the result; if nothing was drawn since, it still answers
    // with the older entry.
    const headless::TextDrawCall& LastDraw() { return hp.text.draws.back(); }
    // A null rectangle asks for the whole window; passing a control's rectangle instead limits the
    // repaint to it.
    void PaintAll() { hp.windows.RedrawNow(form.GetHwnd(), nullptr); }
    CZRForm form;
};

// ---- label -------------------------------------------------------------------------

TEST_F(ControlsTest, FontHeightFollowsFaceSizeAndExplicitHeight) {
    struct Case {
        const wchar_t* face;
        int size, explicitHeight, height;
    };
    const Case cases[] = {
        {L"微软雅黑", 14, 0, 9}, {L"微软雅黑", 14, 16, 16}, {L"宋体", 14, 16, 16},
        {L"宋体", 26, 0, 26},    {L"Tahoma", 12, -3, 12},
    };
    for (const Case& c : cases) {
        CZRLabel label;
        label.SetFontFace(c.face, false);
        label.SetFontSize(c.size, c.explicitHeight, false);
        EXPECT_EQ(label.FontHeight(), c.height) << c.size << " " << c.explicitHeight;
    }
    CZRLabel late;  // the face set after the size does not change the height
    late.SetFontSize(14, 0, false);
    late.SetFontFace(L"微软雅黑", false);
    EXPECT_EQ(late.FontHeight(), 14);
}

TEST_F(ControlsTest, TheLabelDrawsWithTheFontItsFieldsDescribe) {
    BareTextLabel label;
    label.SetRect(Rect{10, 10, 300, 40});
    form.AddControl(&label);
    label.PutText(L"ab");  // never marked dirty: the device context's font
    PaintAll();
    EXPECT_EQ(LastDraw().font, kDeviceDefaultFont);

    label.SetFontFace(L"微软雅黑", false);
    label.SetFontSize(25, 0, false);
    label.SetBold(true, false);
    label.SetUnderline(1, false);
    label.SetTextColor(Rgb(0, 255, 255), true);
    EXPECT_EQ(LastDraw().font, (FontSpec{L"微软雅黑", 20, 700, true}));
    EXPECT_EQ(LastDraw().color, Rgb(0, 255, 255));
    label.SetBold(false, true);
    EXPECT_EQ(LastDraw().font.weight, 400);  // weight 0 is the default, normal
    label.SetEnabled(false, true);
    EXPECT_EQ(LastDraw().color, Rgb(170, 170, 170));
}

TEST_F(ControlsTest, AutomaticWidthFitsTheTextAfterThePaint) {
    CZRLabel label;
    label.SetRect(Rect{10, 10, 20, 40});
    form.AddControl(&label);
    label.SetFontSize(20, 0, false);  // cells 10 x 20
    label.SetText(L"0123456789", false);
    // SetText with automatic width only reserves room. The paint measures the text and writes the
    // real width back into m_rect: ten cells of 10 are 100, so right becomes 10 + 100 = 110. Code
    // that reads m_rect before a paint sees the reserved value.
    EXPECT_EQ(label.m_rect.right, 810);  // provisional
    PaintAll();
    EXPECT_EQ(label.m_rect, (Rect{10, 10, 110, 40}));
    EXPECT_EQ(LastDraw().text, L"0123456789");
    EXPECT_EQ(LastDraw().rect, (Rect{10, 15, 110, 35}));  // centred: (30 - 20) / 2 each

    // The second argument caps the automatic width. The text needs 100, more than 60, so right
    // stops at 10 + 60 = 70 and the text is shortened to suit.
    label.SetAutoWidth(true, 60);
    label.SetText(L"0123456789", true);
    EXPECT_EQ(label.m_rect, (Rect{10, 10, 70, 40}));
    // "01..." measures 50: 50 + 16 passes 60, so it is drawn (the last fitting is "0...").
    EXPECT_EQ(LastDraw().text, L"01...");
    // The answer is the cap, neither the 100 of the full text nor the 50 of the shortened one that
    // was drawn.
    EXPECT_EQ(label.GetTextWidth(), 60);
}

TEST_F(ControlsTest, ALabelShortensOnlyWhatDoesNotFit) {
    CZRLabel label;
    label.SetFormat(dt::Left | dt::SingleLine);  // any flags turn automatic width off
    EXPECT_FALSE(label.AutoWidth());
    label.SetFontSize(20, 0, false);
    label.SetRect(Rect{0, 0, 100, 20});
    form.AddControl(&label);
    label.SetText(L"0123456789", true);
    EXPECT_EQ(LastDraw().text, L"0123456789");
    label.SetRect(Rect{0, 0, 99, 20});
    label.SetText(L"0123456789", true);
    // "012345..." is the first candidate whose width + 16 passes 99; it still fits.
    EXPECT_EQ(LastDraw().text, L"012345...");

    struct Case {
        std::wstring text;
        int width;
        std::wstring drawn;
    };
    const Case cases[] = {
        {L"ab", 5, L"..."},       // "..." alone already passes
        {L"中文字", 30, L"..."},  // wide characters: 20 each
        {L"中文字", 50, L"中..."},
    };
    for (const Case& c : cases) {
        label.SetRect(Rect{0, 0, c.width, 20});
        label.SetText(c.text, true);
        EXPECT_EQ(LastDraw().text, c.drawn) << c.width;
    }
}

// Measuring works on a label that was never added to a form. The cache belongs to the text: four
// cells of 10 stay 40 although size 40 makes the cells 20 wide. SetText drops the cached value
// even for an equal text, after which 4 * 20 = 80 is measured.
TEST_F(ControlsTest, GetTextWidthIsCachedUntilTheTextChanges) {
    CZRLabel label;
    label.SetFontSize(20, 0, false);
    label.SetText(L"abcd", false);
    EXPECT_EQ(label.GetTextWidth(), 40);
    label.SetFontSize(40, 0, false);  // font changes keep the cached width
    EXPECT_EQ(label.GetTextWidth(), 40);
    label.SetText(L"abcd", false);
    EXPECT_EQ(label.GetTextWidth(), 80);
    // The cap applies to the measured width as well, so 80 is reported as 50.
    label.SetAutoWidth(true, 50);
    label.SetText(L"abcd", false);
    EXPECT_EQ(label.GetTextWidth(), 50);
}

TEST_F(ControlsTest, HoverColoursAndUnderlineFollowThePointer) {
    CZRLabel link;
    link.SetRect(Rect{10, 10, 200, 40});
    link.SetFormat(dt::Left);
    link.m_cursor = CursorShape::Hand;
    link.SetText(L"link", false);
    link.SetUnderlineHover(0, 1, false);
    link.SetHoverColors(Rgb(255, 255, 255), Rgb(255, 255, 0), false);
    form.AddControl(&link);

    MouseAt(form, wm::MouseMove, 20, 20);
    EXPECT_TRUE(link.Hovered());
    EXPECT_EQ(hp.windows.LastCursor(), CursorShape::Hand);
    EXPECT_EQ(LastDraw().color, Rgb(255, 255, 0));
    EXPECT_TRUE(LastDraw().font.underline);
    const int paints = Paints();
    MouseAt(form, wm::MouseMove, 21, 20);  // still inside: nothing to repaint
    EXPECT_EQ(Paints(), paints);
    MouseAt(form, wm::MouseMove, 300, 150);
    EXPECT_FALSE(link.Hovered());
    EXPECT_EQ(LastDraw().color, Rgb(255, 255, 255));
    EXPECT_FALSE(LastDraw().font.underline);
}

TEST_F(ControlsTest, SettersThatChangeNothingDoNotRepaint) {
    BareTextLabel label;
    label.SetRect(Rect{0, 0, 50, 20});
    label.PutText(L"text");
    form.AddControl(&label);
    label.SetTextColor(Rgb(1, 2, 3), true);
    const int paints = Paints();
    label.SetTextColor(Rgb(1, 2, 3), true);
    label.SetBold(false, true);
    EXPECT_EQ(Paints(), paints);

    label.SetBackColor(Rgb(9, 9, 9), false);
    EXPECT_EQ(Paints(), paints + 1);
    label.SetBackColor(Rgb(9, 9, 9), true);  // same colour: the opaque flag stays
    EXPECT_FALSE(label.OpaqueBack());
    EXPECT_EQ(Paints(), paints + 1);
}

TEST_F(ControlsTest, AnOpaqueLabelFillsItsTextCells) {
    BareTextLabel label;
    label.SetFontSize(10, 0, false);  // cells 5 x 10
    label.SetFormat(dt::Center);
    label.SetRect(Rect{0, 0, 40, 20});
    label.PutText(L"ab");
    form.AddControl(&label);
    label.SetBackColor(Rgb(0, 0, 255), true);  // repaints
    const Surface& s = Window(form).surface;
    // The text is 10 wide, centred at 15..25, on the line 5..15.
    EXPECT_EQ(s.At(15, 5), 0xFF0000FFu);
    EXPECT_EQ(s.At(24, 14), 0xFF0000FFu);
    EXPECT_NE(s.At(14, 5), 0xFF0000FFu);
    EXPECT_NE(s.At(15, 15), 0xFF0000FFu);
}

// ---- button ------------------------------------------------------------------------

constexpr std::uint32_t kNormal = 0xFF0000FF;
constexpr std::uint32_t kHover = 0xFF00FF00;
constexpr std::uint32_t kPressed = 0xFFFF0000;
constexpr std::uint32_t kDisabled = 0xFF808080;
constexpr std::uint32_t kCheckedNormal = 0xFF00FFFF;
constexpr std::uint32_t kCheckedHover = 0xFFFFFF00;
// The test's own pictures, of those colours.
constexpr int kNormalPicture = 188;
constexpr int kHoverPicture = 189;
constexpr int kPressedPicture = 190;

class ButtonTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        hp.resources.pngs[kNormalPicture] = skin_test::EncodePng(4, 4, 4, Fill(4, 4, kNormal));
        hp.resources.pngs[kHoverPicture] = skin_test::EncodePng(4, 4, 4, Fill(4, 4, kHover));
        hp.resources.pngs[kPressedPicture] = skin_test::EncodePng(4, 4, 4, Fill(4, 4, kPressed));
        button.SetRect(Rect{20, 20, 60, 50});
        // Usable margins: every state picture is drawn as a nine-grid at constant alpha
        // 255, so the pixels show the picture exactly.
        button.m_margins = SkinMargins{1, 1, 1, 1};
        button.m_cursor = CursorShape::Hand;
    }
    static std::vector<std::uint8_t> Fill(int w, int h, std::uint32_t argb) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < w * h; ++i) {
            px.insert(px.end(), {RedOf(argb), GreenOf(argb), BlueOf(argb), AlphaOf(argb)});
        }
        return px;
    }
    std::uint32_t Shown() { return Window(form).surface.At(30, 30); }
    CZRButton button;
};

TEST_F(ButtonTest, ConstructionAndSetImages) {
    EXPECT_EQ(button.m_typeName, L"CZRButton");
    EXPECT_EQ(button.Format(), dt::Center);
    EXPECT_FALSE(button.AutoWidth());
    EXPECT_EQ(button.ImageWidth(), 0);
    button.SetImages(kNormalPicture, kHoverPicture, kHoverPicture);
    EXPECT_TRUE(button.m_alphaImages);
    EXPECT_EQ(button.m_currentImage, &button.m_normalImage);
    EXPECT_EQ(button.ImageWidth(), 4);
    EXPECT_EQ(button.ImageHeight(), 4);
    hp.resources.bitmaps[400] = skin_test::EncodeBmp(1, 1, {1, 2, 3});
    CZRButton keyed;
    keyed.SetImages(400, 400, 400);
    EXPECT_FALSE(keyed.m_alphaImages);
}

TEST_F(ButtonTest, TheMouseDrivesNormalHoverPressedReleasedAndBack) {
    button.SetImages(kNormalPicture, kHoverPicture, kPressedPicture);
    form.AddControl(&button);
    PaintAll();
    EXPECT_EQ(Shown(), kNormal);

    MouseAt(form, wm::MouseMove, 30, 30);
    EXPECT_EQ(button.m_state, 1);
    EXPECT_EQ(Shown(), kHover);
    EXPECT_EQ(hp.windows.LastCursor(), CursorShape::Hand);
    button.OnLButtonDown(0, Point{30, 30});
    EXPECT_EQ(button.m_state, 2);
    EXPECT_EQ(Shown(), kPressed);
    MouseAt(form, wm::MouseMove, 31, 30);  // a move inside while pressed: hover
    EXPECT_EQ(button.m_state, 1);
    button.OnLButtonDown(0, Point{30, 30});
    button.OnLButtonUp(0, Point{30, 30});
    EXPECT_EQ(button.m_state, 3);
    EXPECT_EQ(Shown(), kHover);
    Send(form, wm::MouseLeave);  // (0, 0) is outside the button
    EXPECT_EQ(button.m_state, 0);
    EXPECT_EQ(Shown(), kNormal);
}

TEST_F(ButtonTest, SetStateRepaintsOnlyWhenThePictureChanges) {
    button.SetImages(kNormalPicture, kHoverPicture, kHoverPicture);
    form.AddControl(&button);
    const int paints = Paints();
    button.SetState(1, true);
    button.SetState(1, true);
    EXPECT_EQ(Paints(), paints + 1);
    button.SetState(3, false);
    EXPECT_EQ(Paints(), paints + 1);
    button.SetState(4, true);  // re-selects, and always repaints
    EXPECT_EQ(Paints(), paints + 2);
}

TEST_F(ButtonTest, WithoutAHoverPictureTheNormalOneStays) {
    button.SetImages(kNormalPicture, 777, 777);  // no such pictures
    button.m_checkedNormalImage = SolidImage(4, 4, kCheckedNormal);
    form.AddControl(&button);
    MouseAt(form, wm::MouseMove, 30, 30);
    EXPECT_EQ(button.m_state, 1);
    EXPECT_EQ(button.m_currentImage, &button.m_normalImage);

    // Checked, hovered, without a checked hover picture: s = 4 falls back to the checked
    // normal picture, and unchecking again to the normal one.
    button.m_checked = true;
    button.SetState(4, true);
    EXPECT_EQ(button.m_currentImage, &button.m_checkedNormalImage);
    EXPECT_EQ(Shown(), kCheckedNormal);
    button.m_checked = false;
    button.SetState(4, true);
    EXPECT_EQ(button.m_currentImage, &button.m_normalImage);
    EXPECT_EQ(Shown(), kNormal);
}

TEST_F(ButtonTest, TheCheckedSetHasItsOwnPicturesAndColours) {
    button.SetImages(kNormalPicture, kHoverPicture, kHoverPicture);
    button.m_checkedNormalImage = SolidImage(4, 4, kCheckedNormal);
    button.m_checkedHoverImage = SolidImage(4, 4, kCheckedHover);
    button.SetText(L"x", false);
    button.SetStateColors(Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3), false);
    form.AddControl(&button);
    button.m_checked = true;
    button.SetState(4, true);
    EXPECT_EQ(Shown(), kCheckedNormal);
    EXPECT_EQ(button.TextColor(), Rgb(3, 3, 3));
    MouseAt(form, wm::MouseMove, 30, 30);
    EXPECT_EQ(Shown(), kCheckedHover);
    button.OnLButtonDown(0, Point{30, 30});  // no checked pressed picture: unchanged there,
    EXPECT_EQ(button.m_currentImage, &button.m_pressedImage);  // so the normal set's applies
    EXPECT_EQ(button.TextColor(), Rgb(2, 2, 2));
}

TEST_F(ButtonTest, DisablingShowsTheDisabledPictureOrTheNormalOne) {
    button.SetImages(kNormalPicture, kHoverPicture, kHoverPicture);
    form.AddControl(&button);
    button.SetState(1, false);
    button.SetEnabled(false, true);
    EXPECT_EQ(button.m_currentImage, &button.m_normalImage);
    EXPECT_EQ(Shown(), kNormal);
    EXPECT_FALSE(button.HitTest(Point{30, 30}));

    button.m_disabledImage = SolidImage(4, 4, kDisabled);
    button.SetEnabled(false, true);  // the picture changes although the flag does not
    EXPECT_EQ(button.m_currentImage, &button.m_disabledImage);

    button.m_checked = true;
    button.m_checkedNormalImage = SolidImage(4, 4, kCheckedNormal);
    button.SetEnabled(false, false);
    EXPECT_EQ(button.m_currentImage, &button.m_checkedNormalImage);
    button.SetEnabled(true, true);
    EXPECT_EQ(button.m_currentImage, &button.m_checkedNormalImage);
    EXPECT_EQ(Shown(), kCheckedNormal);
}

TEST_F(ButtonTest, AWholePictureIsBlendedAtConstantAlpha254) {
    // 4 x 4 picture over the key colour, margins unusable: stretched over the rectangle.
    button.SetImages(kNormalPicture, kHoverPicture, kHoverPicture);
    button.m_margins = SkinMargins{};
    CZRButton onKey;
    onKey.m_normalImage = SolidImage(1, 1, PackArgb(255, 255, 128, 255), false);
    onKey.m_currentImage = &onKey.m_normalImage;
    onKey.m_skinned = false;  // copied to the origin
    onKey.SetRect(Rect{100, 100, 110, 110});
    form.AddControl(&onKey);  // paints the key colour at (0, 0) only
    Window(form).surface.Fill(PackArgb(255, 255, 128, 255));
    form.AddControl(&button);
    hp.windows.RedrawNow(form.GetHwnd(), &button.m_rect);
    // Red 0 + d255(255 * 1) = 1, green 0 + d255(128 * 1) = 1, blue d255(255 * 254) + 1.
    EXPECT_EQ(Shown(), PackArgb(255, 1, 1, 255));
    EXPECT_EQ(Window(form).surface.At(20, 20), Shown());
    EXPECT_EQ(Window(form).surface.At(59, 49), Shown());
    EXPECT_EQ(Window(form).surface.At(60, 30), PackArgb(255, 255, 128, 255));
}

TEST_F(ButtonTest, PicturePlacementRules) {
    CZRButton b;
    b.m_normalImage = skin_test::SolidImage(10, 6, 0xFF112233);
    // SetImages is not used here, so the current picture and the alpha flag it would set are
    // assigned by hand.
    b.m_currentImage = &b.m_normalImage;
    b.m_alphaImages = true;
    b.SetRect(Rect{20, 20, 60, 40});
    form.AddControl(&b);
    const Surface& s = Window(form).surface;

    // The picture is 10 x 6 in a rectangle 40 x 20: its top is 20 + (20 - 6) / 2 = 27, so it
    // covers rows 27..32 and columns 20..29.
    b.m_fillRect = false;  // own size, centred vertically in the taller rectangle
    Window(form).surface.Fill(0xFFFFFFFF);
    hp.windows.RedrawNow(form.GetHwnd(), nullptr);
    // 0x11 is 17: 17 * 254 / 255 rounds to 17, and white adds 255 * 1 / 255 = 1, giving 0x12.
    const std::uint32_t at254 = 0xFF122334;  // 0x112233 at 254 over white
    EXPECT_EQ(s.At(20, 27), at254);
    EXPECT_EQ(s.At(29, 32), at254);
    EXPECT_EQ(s.At(20, 26), 0xFFFFFFFFu);
    EXPECT_EQ(s.At(30, 27), 0xFFFFFFFFu);

    // Usable margins take precedence over m_fillRect, which is still false: the whole rectangle is
    // covered up to (59, 39).
    b.m_margins = SkinMargins{2, 2, 2, 2};  // nine-grid at constant alpha 255
    Window(form).surface.Fill(0xFFFFFFFF);
    hp.windows.RedrawNow(form.GetHwnd(), nullptr);
    EXPECT_EQ(s.At(20, 20), 0xFF112233u);
    EXPECT_EQ(s.At(59, 39), 0xFF112233u);

    // Takes precedence over the margins in turn, and ignores the button's position as well.
    b.m_skinned = false;  // unscaled at the origin
    Window(form).surface.Fill(0xFFFFFFFF);
    hp.windows.RedrawNow(form.GetHwnd(), nullptr);
    EXPECT_EQ(s.At(0, 0), 0xFF112233u);
    EXPECT_EQ(s.At(9, 5), 0xFF112233u);
    EXPECT_EQ(s.At(20, 20), 0xFFFFFFFFu);
}

TEST_F(ButtonTest, ButtonTextIsCentredAndShortenedKeepingItsTail) {
    button.SetImages(kNormalPicture, kHoverPicture, kHoverPicture);
    button.SetFontSize(10, 0, false);  // cells 5 x 10
    button.m_textInset = SkinMargins{2, 4, 2, 4};
    form.AddControl(&button);
    button.SetText(L"abcd", true);
    EXPECT_EQ(LastDraw().text, L"abcd");
    EXPECT_EQ(LastDraw().format, dt::Center);
    EXPECT_EQ(LastDraw().rect, (Rect{22, 30, 58, 40}));  // box 22..58 x 24..46, line 10

    // Box 36 wide: "abcdefgh12" is 50. Tail "12": "...12" is 25, + 16 passes 36.
    button.SetKeepTail(2);
    button.SetText(L"abcdefgh12", true);
    EXPECT_EQ(LastDraw().text, L"...12");
    button.SetKeepTail(10);  // tail of the whole text: drawn unshortened
    button.SetText(L"abcdefgh12", true);
    EXPECT_EQ(LastDraw().text, L"abcdefgh12");
    button.SetKeepTail(0);
    button.SetRect(Rect{20, 20, 70, 50});  // box 46: "abc..." 30 + 16 = 46, "abcd..." passes
    button.SetText(L"abcdefgh12", true);
    EXPECT_EQ(LastDraw().text, L"abcd...");

    const std::size_t draws = hp.text.draws.size();
    button.SetText(L"", true);
    EXPECT_EQ(hp.text.draws.size(), draws);  // no text: nothing drawn
}

}  // namespace
