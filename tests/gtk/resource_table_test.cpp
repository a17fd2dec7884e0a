// The Linux resource table: every skin picture the forms load exists with its size and
// alpha kind, the login buttons match the backdrop beneath them, and the strings, menus
// and icon are there.
#include <string>
#include <vector>

#include "common/picture_ids.h"
#include "platform/gtk/linux_resources.h"
#include "skin/form_back.h"
#include "unit/skin/skin_test_support.h"

namespace {
using namespace platform;

// Width and height are those of the 1x picture. The 2x set is checked against the same numbers,
// doubled for its pixels.
struct Expected {
    int id, width, height;
    bool alpha;
};

// The pictures and sizes the forms rely on; "alpha" marks those with an alpha channel.
const Expected kPictures[] = {
    {picture::BackdropArtwork, 1200, 800, true},
    {picture::LoginBackground, 29, 30, false},
    {picture::LoginClose, 45, 41, false},
    {picture::LoginCloseHover, 45, 41, false},
    {picture::LoginForum, 123, 55, false},
    {picture::LoginForumHover, 123, 55, false},
    {picture::LoginMinimise, 33, 34, false},
    {picture::LoginMinimiseHover, 33, 34, false},
    {picture::LoginHomePage, 139, 55, false},
    {picture::LoginHomePageHover, 139, 55, false},
    {picture::LoginTopUp, 110, 55, false},
    {picture::LoginTopUpHover, 110, 55, false},
    {picture::LoginCustomerService, 136, 55, false},
    {picture::LoginCustomerServiceHover, 136, 55, false},
    {picture::GameTitleBar, 1500, 27, false},
    {picture::GameIcon, 25, 25, false},
    {picture::GameClose, 27, 27, false},
    {picture::GameCloseHover, 27, 27, false},
    {picture::GameRestore, 27, 27, false},
    {picture::GameRestoreHover, 27, 27, false},
    {picture::GameMaximise, 27, 27, false},
    {picture::GameMaximiseHover, 27, 27, false},
    {picture::GameMinimise, 28, 27, false},
    {picture::GameMinimiseHover, 28, 27, false},
    {picture::GameToTray, 27, 27, false},
    {picture::GameToTrayHover, 27, 27, false},
    {picture::GameSettings, 38, 18, false},
    {picture::GameSettingsHover, 38, 18, false},
    {picture::GameForum, 38, 18, false},
    {picture::GameForumHover, 38, 18, false},
    {picture::GameOfficialSite, 38, 18, false},
    {picture::GameOfficialSiteHover, 38, 18, false},
    {picture::GameScanToPay, 59, 18, false},
    {picture::GameScanToPayHover, 59, 18, false},
    {picture::GameCustomerService, 38, 18, false},
    {picture::GameCustomerServiceHover, 38, 18, false},
    {picture::QqLoginTitleBar, 1500, 27, false},
    {picture::QqLoginSideBorder, 3, 359, false},
    {picture::QqLoginBottomBorder, 469, 4, false},
    {picture::QqLoginClose, 27, 27, false},
    {picture::QqLoginCloseHover, 27, 27, false},
    {picture::ScanBackground, 440, 4, true},
    {picture::ScanClose, 30, 30, false},
    {picture::ScanCloseHover, 30, 30, false},
    {picture::ScanClosePressed, 30, 30, false},
    {picture::UpgradeBackground, 400, 160, false},
    {picture::UpgradeCancel, 80, 28, true},
    {picture::UpgradeCancelHover, 80, 28, true},
    {picture::UpgradeCancelPressed, 80, 28, true},
    {picture::UpgradeTrack, 360, 14, true},
    {picture::UpgradeFill, 360, 14, true},
};

// Tests go from the real table to a decoded image: Load copies the table's bytes into the resource
// maps and then asks the skin loader for the picture by its id.
class ResourceTableTest : public skin_test::SkinTest {
  protected:
    // Loads a picture of the table through the skin loader, of the 2x set at scale 2 (which
    // must then hold it: no fall back to the 1x picture here).
    bool Load(int id, CSkinImage& image, int scale = 1) {
        const ResourceBytes bytes = table.FindPng(id);
        const ResourceBytes bytes2x = table.FindPngAtScale(id, 2);
        // At scale 1 a missing 2x picture is tolerated; at scale 2 it ends the load here, before
        // the loader could answer with the 1x one.
        if (!bytes.Found() || (scale == 2 && !bytes2x.Found()))
            return false;
        hp.resources.pngs[id].assign(bytes.data, bytes.data + bytes.size);
        if (bytes2x.Found())
            hp.resources.pngs2x[id].assign(bytes2x.data, bytes2x.data + bytes2x.size);
        // A load that succeeds at another scale than the one asked for counts as a failure too.
        return LoadSkinImageAtScale(image, id, scale) && image.Pixels().Scale() == scale;
    }
    gtkbackend::LinuxResources table;
};

TEST_F(ResourceTableTest, EverySkinPictureHasItsSizeAndAlphaKindInBothSets) {
    for (const int scale : {1, 2}) {
        for (const Expected& e : kPictures) {
            SCOPED_TRACE(::testing::Message() << e.id << " at scale " << scale);
            CSkinImage image;
            // The size checks below need a decoded image, so a failed load ends the test, while a
            // wrong size is reported and the remaining pictures are still checked.
            ASSERT_TRUE(Load(e.id, image, scale));
            EXPECT_EQ(image.Width(), e.width);
            EXPECT_EQ(image.Height(), e.height);
            // Width() and Height() stay in 1x units whatever the scale, and only the pixel surface
            // grows. The backdrop at scale 2 reports a width of 1200 over 2400 pixels.
            EXPECT_EQ(image.Pixels().Width(), e.width * scale);
            EXPECT_EQ(image.HasAlpha(), e.alpha);
            EXPECT_EQ(image.BitsPerPixel(), e.alpha ? 32 : 24);
        }
    }
    // Pointers are compared here, not contents: scale 1 must give the very bytes FindPng gives,
    // not a second copy.
    EXPECT_EQ(table.FindPngAtScale(picture::BackdropArtwork, 1).data,
              table.FindPng(picture::BackdropArtwork).data);
    // Lookups that must miss: a scale for which there is no set, an id that is not in the table,
    // and a PNG's id asked for as a bitmap.
    EXPECT_FALSE(table.FindPngAtScale(picture::BackdropArtwork, 3).Found());
    EXPECT_FALSE(table.FindPng(171).Found());
    EXPECT_FALSE(table.FindBitmap(picture::LoginBackground).Found());
}

// Dropping the pages of pictures read hands them back to the binary they are mapped from:
// the pictures read afterwards are the same bytes, and they decode again.
TEST_F(ResourceTableTest, PicturesReadAfterTheirPagesAreDroppedAreTheSame) {
    // These are real copies, taken while the pages are still in place. The blobs hold only
    // pointers and sizes, so they can be read again at the same addresses afterwards.
    std::vector<std::vector<std::uint8_t>> before;
    // The sample takes in both scales of one picture, a picture without alpha and the application
    // icon, which has a lookup of its own.
    const std::vector<ResourceBytes> blobs{
        table.FindPng(picture::BackdropArtwork), table.FindPngAtScale(picture::BackdropArtwork, 2),
        table.FindPng(picture::GameTitleBar), table.FindIconPng(picture::AppIcon)};
    for (const ResourceBytes& b : blobs) {
        ASSERT_TRUE(b.Found());
        before.emplace_back(b.data, b.data + b.size);
    }
    gtkbackend::LinuxResources::DropReadPictures();
    // This reads through the pointers obtained before the drop, which must still be valid without
    // a new lookup.
    for (std::size_t i = 0; i < blobs.size(); ++i)
        EXPECT_EQ(std::vector<std::uint8_t>(blobs[i].data, blobs[i].data + blobs[i].size),
                  before[i]);
    CSkinImage image;
    ASSERT_TRUE(Load(picture::BackdropArtwork, image, 2));
    EXPECT_EQ(image.Width(), 1200);
}

TEST_F(ResourceTableTest, TheLoginBackgroundIsTheKeyColourThroughout) {
    for (const int scale : {1, 2}) {
        // Every pixel must have the one exact value, in both sets: 29 * 30 = 870 pixels at scale 1
        // and 58 * 60 = 3480 at scale 2.
        CSkinImage key;
        ASSERT_TRUE(Load(picture::LoginBackground, key, scale));
        for (int y = 0; y < key.Pixels().Height(); ++y) {
            for (int x = 0; x < key.Pixels().Width(); ++x)
                ASSERT_EQ(key.Pixels().At(x, y), 0xFFFF80FFu) << scale;
        }
    }
}

TEST_F(ResourceTableTest, TheBackdropHasSoftEdgesAndAnOpaquePanel) {
    CSkinImage art;
    ASSERT_TRUE(Load(picture::BackdropArtwork, art));
    EXPECT_EQ(AlphaOf(art.Pixels().At(0, 0)), 0);
    // The last pixel of the 1200 by 800 picture, in the corner opposite the first.
    EXPECT_EQ(AlphaOf(art.Pixels().At(1199, 799)), 0);
    EXPECT_EQ(AlphaOf(art.Pixels().At(600, 3)), 0);
    // Partly transparent somewhere along the edge, opaque over the whole panel.
    bool partial = false;
    // One pixel with an alpha strictly between 0 and 255 in row 30 is enough, and the scan stops
    // there. An edge that jumps straight from 0 to 255 would fail.
    for (int x = 0; x < 1200 && !partial; ++x) {
        const int a = AlphaOf(art.Pixels().At(x, 30));
        partial = a > 0 && a < 255;
    }
    EXPECT_TRUE(partial);
    // Every seventh pixel both ways gives 81 rows of 98 samples, 7938 in all, instead of the
    // panel's 387025 pixels.
    for (int y = 125; y < 690; y += 7) {
        for (int x = 385; x < 1070; x += 7)
            ASSERT_EQ(AlphaOf(art.Pixels().At(x, y)), 255) << x << "," << y;
    }
}

// The buttons have no alpha channel, so each normal face has to repeat the piece of backdrop it
// covers, or its rectangle would show. Moving a button or redrawing the backdrop means cutting the
// faces again, in both sets.
TEST_F(ResourceTableTest, TheLoginButtonsMatchTheBackdropBeneathThemInBothSets) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        CSkinImage art;
        ASSERT_TRUE(Load(picture::BackdropArtwork, art, scale));
        const struct {
            int id, hoverId;
            // The button's top left corner on the backdrop, in 1x units.
            Point at;
        } buttons[] = {
            {picture::LoginClose, picture::LoginCloseHover, {1024, 135}},
            {picture::LoginMinimise, picture::LoginMinimiseHover, {993, 136}},
            {picture::LoginHomePage, picture::LoginHomePageHover, {391, 182}},
            {picture::LoginTopUp, picture::LoginTopUpHover, {530, 182}},
            {picture::LoginCustomerService, picture::LoginCustomerServiceHover, {928, 182}},
            {picture::LoginForum, picture::LoginForumHover, {805, 182}},
        };
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.id);
            CSkinImage normal, hover;
            ASSERT_TRUE(Load(b.id, normal, scale));
            ASSERT_TRUE(Load(b.hoverId, hover, scale));
            const Surface& face = normal.Pixels();
            int different = 0;
            for (int y = 0; y < face.Height(); ++y) {
                for (int x = 0; x < face.Width(); ++x) {
                    // The position is scaled but x and y are already pixels of the chosen set. For
                    // LoginClose at scale 2, pixel (0, 0) is compared with backdrop pixel (2048,
                    // 270).
                    ASSERT_EQ(face.At(x, y),
                              art.Pixels().At(b.at.x * scale + x, b.at.y * scale + y));
                    // The comparison adds 1 for each pixel that differs. It reads the hover face
                    // at the normal face's coordinates, so the two must be of one size.
                    different += hover.Pixels().At(x, y) != face.At(x, y);
                }
            }
            // For LoginClose at scale 1 that is 45 * 41 = 1845 pixels, so at least 185 must
            // differ.
            EXPECT_GT(different, face.Width() * face.Height() / 10);  // a distinct hover face
        }
    }
}

TEST_F(ResourceTableTest, StringsMenusAndIcon) {
    EXPECT_EQ(table.LoadText(103, 100), L"Velmora");
    EXPECT_EQ(table.LoadText(109, 100), L"QuenTessal");
    // The limit counts the terminator as well: 5 leaves room for four characters, and 0 gives an
    // empty text.
    EXPECT_EQ(table.LoadText(109, 5), L"Quen");
    EXPECT_EQ(table.LoadText(109, 0), L"");
    // An id without a string gives an empty text, not an error.
    EXPECT_EQ(table.LoadText(104, 100), L"");

    const std::vector<MenuPopup> settings = table.LoadMenuPopups(149);
    // The counts are asserted before the items are indexed, since a shorter menu would be read
    // past its end.
    ASSERT_EQ(settings.size(), 1u);
    ASSERT_EQ(settings[0].items.size(), 3u);
    EXPECT_EQ(settings[0].items[0].command, 32774);
    EXPECT_EQ(settings[0].items[0].text, L"刷新");
    EXPECT_EQ(settings[0].items[1].command, 32778);
    EXPECT_EQ(settings[0].items[1].text, L"清理缓存");
    EXPECT_EQ(settings[0].items[2].command, 32776);
    EXPECT_EQ(settings[0].items[2].text, L"开机启动");
    const std::vector<MenuPopup> tray = table.LoadMenuPopups(156);
    ASSERT_EQ(tray.size(), 1u);
    ASSERT_EQ(tray[0].items.size(), 2u);
    EXPECT_EQ(tray[0].items[0].command, 32781);
    EXPECT_EQ(tray[0].items[0].text, L"打开");
    EXPECT_EQ(tray[0].items[1].command, 32782);
    EXPECT_EQ(tray[0].items[1].text, L"退出");
    // An unknown menu id gives an empty list.
    EXPECT_TRUE(table.LoadMenuPopups(150).empty());

    const ResourceBytes icon = table.FindIconPng(picture::AppIcon);
    ASSERT_TRUE(icon.Found());
    CSkinImage image;
    // The icon is decoded directly because Load finds its pictures through FindPng, while the icon
    // comes from FindIconPng.
    ASSERT_TRUE(DecodeSkinPicture(icon.data, icon.size, image));
    EXPECT_EQ(image.Width(), 128);
    EXPECT_TRUE(image.HasAlpha());
    // An id that names no icon is not found.
    EXPECT_FALSE(table.FindIconPng(152).Found());
}

}  // namespace
