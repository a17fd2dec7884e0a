// The image control's drawing modes and the login screen's backdrop window.
#include <vector>

#include "common/picture_ids.h"
#include "skin/form_back.h"
#include "skin/zr_image.h"
#include "skin_test_support.h"

namespace {
using namespace platform;
using skin_test::SkinTest;
using skin_test::SolidImage;

// The opaque key colour, 0xFFFF80FF. A keyed draw leaves such pixels out, so the window shows
// through, while the stretched login background paints the colour itself; the image tests pin both
// outcomes.
constexpr std::uint32_t kKey = PackArgb(255, 255, 128, 255);
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class ImageTest : public SkinTest {
  protected:
    void SetUp() override { CreateForm(form, Rect{0, 0, 100, 80}); }
    Surface& Pixels() { return Window(form).surface; }
    // Starts from white so that a pixel the controls did not paint is recognisable, and so that a
    // second Repaint after changing a field cannot succeed on pixels left from the first.
    // RedrawNow paints before it returns, so the surface can be read straight away.
    void Repaint() {
        Pixels().Fill(kWhite);
        hp.windows.RedrawNow(form.GetHwnd(), nullptr);
    }
    CZRForm form;
};

// With m_skinned off, the control's rectangle does not place the picture: the 4 x 3 pixels land at
// (0, 0) to (3, 2) of the window, and (60, 50), inside the rectangle, stays white.
TEST_F(ImageTest, OpaqueModeCopiesThePictureToTheWindowOrigin) {
    CZRImage image;
    EXPECT_EQ(image.m_typeName, L"CZRImage");
    image.m_image = SolidImage(4, 3, 0xFF102030, false);
    image.m_skinned = false;
    image.SetRect(Rect{50, 40, 90, 70});
    form.AddControl(&image);
    for (const bool fill : {false, true}) {  // margins 0 are unusable, so fill changes nothing
        image.m_fillRect = fill;
        Repaint();
        EXPECT_EQ(Pixels().At(0, 0), 0xFF102030u);
        EXPECT_EQ(Pixels().At(3, 2), 0xFF102030u);
        EXPECT_EQ(Pixels().At(4, 0), kWhite);
        EXPECT_EQ(Pixels().At(60, 50), kWhite);
    }
}

// The picture consists of nothing but the key colour, and the expected result is that colour on
// each of the 100 x 80 pixels. A pixel skipped as transparent, or a gap between stretched parts,
// would show the white of Repaint.
TEST_F(ImageTest, TheLoginBackgroundStretchesTheKeyColourOverTheWholeForm) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 29 * 30; ++i)
        rgb.insert(rgb.end(), {255, 128, 255});
    // The picture has to be registered before LoadSkinImage below looks its number up.
    hp.resources.pngs[picture::LoginBackground] = skin_test::EncodePng(29, 30, 3, rgb);

    CZRImage background;
    background.m_alphaImage = LoadSkinImage(background.m_image, picture::LoginBackground);
    background.m_skinned = false;
    background.m_margins = SkinMargins{5, 5, 5, 5};
    background.SetRect(Rect{0, 0, 100, 80});
    form.AddControl(&background);
    Repaint();
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(Pixels().At(x, y), kKey) << x << "," << y;
    }
}

// Goes through three drawings of one control, changing its fields between repaints: an alpha
// picture stretched, the same picture at its own size, and a keyed picture at its own size.
TEST_F(ImageTest, SkinnedModeStretchesAtConstantAlpha255OrPlacesThePictureAtItsCorner) {
    CZRImage image;
    image.m_image = SolidImage(2, 40, PackArgb(128, 0, 0, 128));  // premultiplied half blue
    image.m_alphaImage = true;
    image.SetRect(Rect{10, 10, 30, 30});
    form.AddControl(&image);
    // Source plus what the remaining 127/255 lets through of white: red and green are 0 + 127,
    // blue is 128 + 127 = 255.
    const std::uint32_t blended = PackArgb(255, 127, 127, 255);  // over white
    Repaint();
    EXPECT_EQ(Pixels().At(10, 10), blended);
    EXPECT_EQ(Pixels().At(29, 29), blended);
    // Right and bottom edges are exclusive: (29, 29) is the last stretched pixel and (30, 30) is
    // already outside.
    EXPECT_EQ(Pixels().At(30, 30), kWhite);

    image.m_fillRect = false;  // taller than the rectangle: at its top-left, own size
    Repaint();
    EXPECT_EQ(Pixels().At(10, 10), blended);
    // The last row of the 40-pixel picture is 10 + 39 = 49, well below the rectangle's bottom at
    // 30: at its own size the picture is not cut to the control.
    EXPECT_EQ(Pixels().At(11, 49), blended);
    EXPECT_EQ(Pixels().At(12, 10), kWhite);

    image.m_image = SolidImage(2, 4, kKey, false);  // keyed when not an alpha picture
    image.m_image.Pixels().At(0, 0) = 0xFF00FF00;
    image.m_alphaImage = false;
    Repaint();
    // The centring is vertical only: the row is 10 + 8 = 18, while the picture stays at the left
    // edge, x = 10, although it is just 2 wide in a 20-wide rectangle.
    EXPECT_EQ(Pixels().At(10, 18), 0xFF00FF00u);  // centred: (20 - 4) / 2 = 8
    // This picture pixel has the key colour, so the white beneath remains.
    EXPECT_EQ(Pixels().At(11, 18), kWhite);
}

// A failed load leaves the image at size 0 x 0, and a control holding it can still be added and
// repainted over the whole form without touching a pixel.
TEST_F(ImageTest, AnImageWithoutPicturePaintsNothing) {
    CZRImage image;
    EXPECT_FALSE(LoadSkinImage(image.m_image, 12345));
    EXPECT_EQ(image.ImageWidth(), 0);
    EXPECT_EQ(image.ImageHeight(), 0);
    image.SetRect(Rect{0, 0, 100, 80});
    form.AddControl(&image);
    Repaint();
    EXPECT_EQ(Pixels().At(0, 0), kWhite);
}

// ---- backdrop ----------------------------------------------------------------------

class BackdropTest : public SkinTest {
  protected:
    void SetUp() override {
        hp.windows.SetWorkArea(Rect{0, 0, 1920, 1040});
        // 4 x 2 artwork: the two rounding cases, an opaque and a clear pixel.
        hp.resources.pngs[picture::BackdropArtwork] = skin_test::EncodePng(
            4, 2, 4,
            {255, 0, 0, 128, /**/ 1, 0, 0, 128, /**/ 10, 20, 30, 255, /**/ 50, 60, 70, 0,
             0,   0, 0, 255, /**/ 0, 0, 0, 255, /**/ 0,  0,  0,  255, /**/ 0,  0,  0,  255});
    }
    // The rectangle and context go in before CreateBackdrop, which uses them. The context takes
    // the login form's address while that form has no window yet; its window comes last because it
    // needs the backdrop's handle as owner. Setup that affects the artwork must precede this call,
    // as the picture is composed during creation.
    void Build(int topMost) {
        back.SetRect(Rect{0, 0, 1200, 800});
        back.SetContext(BackdropContext{skin_test::kClassName, L"Velmora", topMost, &login});
        ASSERT_TRUE(back.CreateBackdrop());
        skin_test::FormsByWindow()[back.GetHwnd()] = &back;
        login.SetRect(Rect{0, 0, 1200, 800});
        CreateForm(login, Rect{0, 0, 1200, 800}, back.GetHwnd());
    }
    CFormBack back;
    CZRForm login;
};

TEST_F(BackdropTest, CreationMakesALayeredWindowWithTheRoundedArtwork) {
    Build(0);
    const headless::HeadlessWindow& w = Window(back);
    EXPECT_EQ(w.style, ws::SysMenu | ws::MinimizeBox);
    EXPECT_EQ(w.exStyle, wsx::Layered);
    EXPECT_EQ(w.owner, nullptr);
    EXPECT_EQ(w.title, L"Velmora");
    EXPECT_EQ(w.bounds, (Rect{0, 0, 1200, 800}));  // moved to the screen origin
    ASSERT_EQ(w.layeredUpdates, 1);
    EXPECT_EQ(w.layeredAlpha, 255);
    const Surface& c = w.layeredContent;
    ASSERT_EQ(c.Width(), 1200);
    ASSERT_EQ(c.Height(), 800);
    EXPECT_EQ(c.At(0, 0), PackArgb(128, 128, 0, 0));  // rounded: 255 * 128 / 255
    // 1 * 128 / 255 is about 0.502: rounding to nearest gives 1, rounding down gives 0. The pixel
    // before it cannot tell the rules apart, since 255 * 128 / 255 is exactly 128 under both.
    EXPECT_EQ(c.At(1, 0), PackArgb(128, 1, 0, 0));    // rounded, where loading gives 0
    EXPECT_EQ(c.At(2, 0), PackArgb(255, 10, 20, 30));
    EXPECT_EQ(c.At(3, 0), 0u);
    EXPECT_EQ(c.At(0, 1), 0xFF000000u);
    EXPECT_EQ(c.At(4, 0), 0u);  // beyond the picture: the fresh bitmap
    EXPECT_EQ(c.At(1199, 799), 0u);
    EXPECT_EQ(Window(login).owner, back.GetHwnd());

    CSkinImage loaded;  // the same picture through the loader rounds down
    LoadSkinImage(loaded, picture::BackdropArtwork);
    EXPECT_EQ(loaded.Pixels().At(1, 0), PackArgb(128, 0, 0, 0));
}

TEST_F(BackdropTest, WithoutArtworkTheWindowShowsTheFreshTransparentBitmap) {
    // Cleared before Build, because creation composes the artwork. Build also asserts that
    // creation succeeds without it.
    hp.resources.pngs.clear();
    Build(0);
    const Surface& c = Window(back).layeredContent;
    ASSERT_EQ(c.Width(), 1200);
    EXPECT_EQ(c.At(600, 400), 0u);
}

TEST_F(BackdropTest, TopMostSettingMakesItTopmostWhenCreatedAndRevealed) {
    Build(1);
    EXPECT_EQ(Window(back).exStyle, wsx::Layered | wsx::TopMost);
    back.RevealCentered(false);
    EXPECT_NE(Window(back).exStyle & wsx::TopMost, 0u);
    EXPECT_EQ(hp.windows.ZOrder().front(), back.GetHwnd());  // placed with HWND_TOPMOST
}

TEST_F(BackdropTest, DraggingAnyPointMovesTheWindowByTheCaption) {
    Build(0);
    // A point near the bottom-left corner, far from where a caption would be. The press must end
    // in a system command, which the window counts as one system move.
    MouseAt(back, wm::LButtonDown, 3, 797);
    EXPECT_EQ(Window(back).systemMoves, 1);
    EXPECT_EQ(Window(back).received.back(), wm::SysCommand);
}

// The login window takes the backdrop's position and keeps its own 1200 x 800 size: -2000 + 1200 =
// -800 and -2000 + 800 = -1200.
TEST_F(BackdropTest, EveryMoveCarriesTheLoginWindowAlong) {
    Build(0);
    hp.windows.ShowWin(back.GetHwnd(), sw::Show);
    const Hwnd foreground = hp.windows.GetForeground();
    hp.windows.PlaceWindow(back.GetHwnd(), nullptr, -2000, -2000, 0, 0,
                           swp::NoSize | swp::NoActivate);
    EXPECT_EQ(Window(login).bounds, (Rect{-2000, -2000, -800, -1200}));
    hp.windows.PlaceWindow(back.GetHwnd(), nullptr, 33, 44, 0, 0, swp::NoSize | swp::NoActivate);
    EXPECT_EQ(Window(login).bounds, (Rect{33, 44, 1233, 844}));
    EXPECT_EQ(hp.windows.GetForeground(), foreground);  // not activated
}

TEST_F(BackdropTest, RevealingCentresOnTheWorkAreaAndGivesTheTaskbarButton) {
    Build(0);
    hp.windows.SetExStyle(back.GetHwnd(), Window(back).exStyle | wsx::ToolWindow);  // parked
    hp.windows.PlaceWindow(back.GetHwnd(), nullptr, -2000, -2000, 0, 0, swp::NoSize);
    back.RevealCentered(false);
    const headless::HeadlessWindow& w = Window(back);
    // Centred in the 1920 x 1040 work area: (1920 - 1200) / 2 = 360 and (1040 - 800) / 2 = 120.
    EXPECT_EQ(w.bounds, (Rect{360, 120, 1560, 920}));
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.exStyle & (wsx::ToolWindow | wsx::AppWindow), wsx::AppWindow);
    EXPECT_EQ(Window(login).bounds, (Rect{360, 120, 1560, 920}));

    hp.windows.PlaceWindow(back.GetHwnd(), nullptr, 10, 20, 0, 0, swp::NoSize);  // the player
    // With true the window is revealed where it stands, so a position chosen since the first
    // reveal survives, and the login window is still aligned with it.
    back.RevealCentered(true);
    EXPECT_EQ(Window(back).bounds.left, 10);
    EXPECT_EQ(Window(login).bounds.left, 10);
    EXPECT_EQ(Window(login).bounds.top, 20);
}

// The start's form: the window at once, the artwork from another thread, the same result.
TEST_F(BackdropTest, ComposingAsideGivesTheSameWindowAndArtworkOnceCompleted) {
    back.SetRect(Rect{0, 0, 1200, 800});
    back.SetContext(BackdropContext{skin_test::kClassName, L"Velmora", 0, &login});
    ASSERT_TRUE(back.CreateBackdropComposingAside());
    const headless::HeadlessWindow& w = Window(back);
    EXPECT_EQ(w.exStyle, wsx::Layered);
    EXPECT_EQ(w.bounds, (Rect{0, 0, 1200, 800}));  // at the screen origin already
    hp.windows.PlaceWindow(back.GetHwnd(), nullptr, -2000, -2000, 0, 0, swp::NoSize);  // parked
    back.CompleteArtwork();
    ASSERT_EQ(w.layeredUpdates, 1);
    EXPECT_EQ(w.bounds.left, -2000);  // completing does not move it
    const Surface& c = w.layeredContent;
    ASSERT_EQ(c.Width(), 1200);
    EXPECT_EQ(c.At(0, 0), PackArgb(128, 128, 0, 0));
    EXPECT_EQ(c.At(1, 0), PackArgb(128, 1, 0, 0));
    EXPECT_EQ(c.At(3, 0), 0u);
    EXPECT_EQ(c.At(1199, 799), 0u);
    back.CompleteArtwork();  // once only
    EXPECT_EQ(w.layeredUpdates, 1);
}

// Nobody calls CompleteArtwork here: RevealCentered has to bring in the pending picture itself, as
// exactly one layered update.
TEST_F(BackdropTest, RevealingSetsAPendingArtworkBeforeTheWindowShows) {
    back.SetRect(Rect{0, 0, 1200, 800});
    back.SetContext(BackdropContext{skin_test::kClassName, L"Velmora", 0, &login});
    ASSERT_TRUE(back.CreateBackdropComposingAside());
    back.RevealCentered(false);
    const headless::HeadlessWindow& w = Window(back);
    EXPECT_TRUE(w.visible);
    ASSERT_EQ(w.layeredUpdates, 1);
    EXPECT_EQ(w.layeredContent.At(2, 0), PackArgb(255, 10, 20, 30));
}

// A picture of the form's own size is the content itself, with the same rounding.
TEST_F(BackdropTest, AnArtworkOfTheFormsSizeIsTheContent) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(6 * 3 * 4), 0);
    rgba[0] = 255;  // the first pixel: red 255, alpha 128
    rgba[3] = 128;
    hp.resources.pngs[picture::BackdropArtwork] = skin_test::EncodePng(6, 3, 4, rgba);
    // Called on the class, with no window created; the picture must be registered first.
    const Surface c = CFormBack::ComposeArtwork(6, 3, 1);
    ASSERT_EQ(c.Width(), 6);
    ASSERT_EQ(c.Height(), 3);
    EXPECT_EQ(c.At(0, 0), PackArgb(128, 128, 0, 0));
    EXPECT_EQ(c.At(5, 2), 0u);
}

TEST_F(BackdropTest, ItLeavesOtherMessagesToTheDefaultProcedure) {
    Build(0);
    EXPECT_EQ(back.PreTranslate(Message{}), 1);
    EXPECT_EQ(back.WindowProc(back.GetHwnd(), wm::KeyDown, 0, 0), 0);
    // A close request for the artwork is the login window's: the window it carries
    // decides (the login form asks the player), and closes here as a plain form does.
    const Hwnd loginWindow = login.GetHwnd();
    // The backdrop passes the request on: the login window is gone afterwards and the backdrop
    // still has its handle. The login handle was saved beforehand so that it can be checked after
    // the close.
    Send(back, wm::Close);
    EXPECT_FALSE(hp.windows.IsLiveWindow(loginWindow));
    EXPECT_NE(back.GetHwnd(), nullptr);
    // With no window to carry, the form closes itself; owned windows go with it.
    CZRForm other;
    // Owned by the backdrop but not the form named in its context, so it does not receive the next
    // close request; it goes only because its owner is destroyed.
    CreateForm(other, Rect{0, 0, 10, 10}, back.GetHwnd());
    Send(back, wm::Close);
    EXPECT_EQ(back.GetHwnd(), nullptr);
    EXPECT_FALSE(hp.windows.IsLiveWindow(other.GetHwnd()));
}

}  // namespace
