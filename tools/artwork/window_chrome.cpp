// The windows' chrome: the game window's title bar with its window and link buttons and
// icon, the QQ login window's title bar, frame and close button, the scan-to-pay pop-up's
// background and close button, and the login form's key-colour background. Buttons are
// opaque pictures, so each carries the strip of title bar it sits on (the window buttons
// at top 1, the link buttons at top 5).
#include <cmath>
#include <functional>
#include <string>

#include "artwork.h"
#include "common/picture_ids.h"
#include "palette.h"
#include "shapes.h"

namespace art {
namespace {

// One row of a title bar, 27 rows high: a light top edge, a deep gradient, a gold rule.
using RowColour = std::function<Color(int)>;

}  // namespace

// Maps a title bar row to its colour: row 0 is the light edge, 1 to 24 the gradient, 25 a dark
// line and 26 the gold rule. Rows outside 0 to 26 clamp to the nearest edge, and the window
// buttons need that: 27 rows from top 1 end on row 27, which comes out gold. It has external
// linkage because the upgrade window paints its own title with it.
Color GameTitleRow(int y) {
    if (y <= 0)
        return Hex(0x47549A);
    if (y >= 26)
        return Hex(0xA8843F);
    if (y == 25)
        return Hex(0x3A2C1A);
    // The stops are row numbers, so y goes in unscaled; row 12 gets exactly the middle colour.
    return Ramp({{1.0f, Hex(0x2A336E)}, {12.0f, Hex(0x181E4A)}, {24.0f, Hex(0x0D1130)}},
                static_cast<float>(y));
}

namespace {

// Keeps the same row layout as GameTitleRow, in other colours. WindowButton places its plate and
// symbol by the dark line at 25 and the rule at 26, so the two functions must agree on those rows.
Color QqTitleRow(int y) {
    if (y <= 0)
        return Hex(0x4A78B8);
    if (y >= 26)
        return Hex(0x9C7A3E);
    if (y == 25)
        return Hex(0x10233F);
    return Ramp({{1.0f, Hex(0x23467F)}, {12.0f, Hex(0x17325E)}, {24.0f, Hex(0x0E2142)}},
                static_cast<float>(y));
}

// Shared by the pop-up's background and its close button. The button picture is opaque, so a
// different grey would show as a square round it.
constexpr std::uint32_t kScanGrey = 0xF0F1F4;

// Paints h rows of a title bar starting at bar row top, which lets a button picture continue the
// bar behind it. Truncating y gives all device pixels within one logical row the same colour: with
// top 5, y = 0.5 reads row 5.
Canvas Strip(int w, int h, int top, const RowColour& row) {
    Canvas c(w, h);
    c.Shade(0, 0, w, h, [&](float, float y) { return row(top + static_cast<int>(y)); });
    return c;
}

Canvas TitleBar(const RowColour& row) {
    return Strip(1500, 27, 0, row);
}

enum class Symbol { Close, Maximise, Restore, Minimise, ToTray };

// Distance to a symbol's outline, with (0, 0) at the symbol's centre and y pointing down. std::min
// joins shapes, std::max with a negated distance cuts one out of another, and fabs(d) - 0.6 turns
// a box into an outline 1.2 pixels wide.
float SymbolDistance(Symbol s, float x, float y) {
    switch (s) {
        case Symbol::Close:
            return std::min(SdSegment(x, y, {-4.5f, -4.5f}, {4.5f, 4.5f}, 0.85f),
                            SdSegment(x, y, {-4.5f, 4.5f}, {4.5f, -4.5f}, 0.85f));
        case Symbol::Maximise:
            return std::min(std::fabs(SdRoundBox(x, y, -5, -5, 5, 5, 0.5f)) - 0.6f,
                            SdRoundBox(x, y, -5, -5, 5, -3, 0.3f));
        case Symbol::Restore: {
            // The rear window loses the front window's box grown by 1 pixel. The front outline
            // reaches 0.6 pixels outwards, so a gap of 0.4 keeps the two frames apart.
            const float back =
                std::max(std::fabs(SdRoundBox(x, y, -2.5f, -5.5f, 5.5f, 2.5f, 0.5f)) - 0.6f,
                         -SdRoundBox(x, y, -5.5f - 1, -2.5f - 1, 2.5f + 1, 5.5f + 1, 0.5f));
            const float front = std::fabs(SdRoundBox(x, y, -5.5f, -2.5f, 2.5f, 5.5f, 0.5f)) - 0.6f;
            return std::min(std::min(back, front),
                            SdRoundBox(x, y, -5.5f, -2.5f, 2.5f, -1.0f, 0.3f));
        }
        case Symbol::Minimise:
            return SdSegment(x, y, {-5, 3.5f}, {5, 3.5f}, 0.9f);
        case Symbol::ToTray:
            return std::min({SdSegment(x, y, {0, -5.5f}, {0, 1.5f}, 0.8f),
                             SdSegment(x, y, {-3.5f, -2.0f}, {0, 1.8f}, 0.8f),
                             SdSegment(x, y, {3.5f, -2.0f}, {0, 1.8f}, 0.8f),
                             SdSegment(x, y, {-5.5f, 5.0f}, {5.5f, 5.0f}, 0.8f),
                             SdSegment(x, y, {-5.5f, 2.5f}, {-5.5f, 5.0f}, 0.8f),
                             SdSegment(x, y, {5.5f, 2.5f}, {5.5f, 5.0f}, 0.8f)});
    }
    // Far outside any shape, so Cover gives 0 and nothing is drawn for a value without a case.
    return 1e9f;
}

// A window button on its strip of title bar: the symbol, and when hovered a plate.
Canvas WindowButton(int w, int h, int top, const RowColour& row, Symbol s, bool hover) {
    Canvas c = Strip(w, h, top, row);
    // cy is halfway between the picture's top and the gold rule: 12.5 for top 1, 13 for top 0.
    const float cx = w / 2.0f, cy = (26 - top) / 2.0f;  // centred on the bar, not the picture
    if (hover) {
        const bool danger = s == Symbol::Close;
        c.Shade(0, 0, w, h, [&](float x, float y) {
            // The plate's bottom is fixed in bar rows: 24.5 - top stops it just above the dark
            // line at row 25, whichever row the picture starts on.
            const float d = SdRoundBox(x, y, 2, 1.5f, w - 2.0f, 24.5f - top, 3.0f);
            const float k = Clamp01(y / 24.0f);
            const Color face = danger ? Ramp({{0.0f, Hex(0xE0564C)}, {1.0f, Hex(0x9E1F22)}}, k)
                                      : Ramp({{0.0f, Hex(0x4A5AAE)}, {1.0f, Hex(0x283470)}}, k);
            Color out = Scale(face, Cover(d));
            // The rim covers d from -1 to 0, a one-pixel band just inside the plate's edge, so it
            // doesn't widen the plate.
            return Over(Scale(danger ? Hex(0xFFB0A0) : Hex(0xC7B06A),
                              0.7f * Cover(std::fabs(d + 0.5f) - 0.5f)),
                        out);
        });
    }
    // Must follow the plate, which would otherwise cover the symbol. The black layer is the same
    // shape grown by 1.2 pixels, a soft dark edge that separates the ink from strip and plate.
    c.Shade(0, 0, w, h, [&](float x, float y) {
        const float d = SymbolDistance(s, x - cx, y - cy);
        const Color ink = hover ? Hex(0xFFFFFF) : Hex(0xE3D2A4);
        return Over(Scale(ink, Cover(d)), Scale(Hex(0x000000), 0.45f * Cover(d - 1.2f)));
    });
    return c;
}

// A link button of the game title bar: a short caption, a plate when hovered.
Canvas LinkButton(int w, int h, int top, const std::string& caption, bool hover, bool gold,
                  bool menuArrow, const Font& cjk) {
    Canvas c = Strip(w, h, top, GameTitleRow);
    if (hover) {
        c.Shade(0, 0, w, h, [&](float x, float y) {
            const float d = SdRoundBox(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 3.0f);
            const Color face = Ramp({{0.0f, Hex(0x3C4A98)}, {1.0f, Hex(0x222B62)}}, y / h);
            return Over(Scale(Hex(0xB8914A), Cover(std::fabs(d + 0.5f) - 0.5f)),
                        Scale(face, Cover(d)));
        });
    }
    int baseline = 0;
    const Mask text = cjk.Render(caption, 12, 0.5f, 2, &baseline);
    const int arrow = menuArrow ? 7 : 0;
    // The mask has 2 pixels of padding on each side, so the ink is text.width - 4 wide and the
    // mask starts 2 pixels left of it. With w = 38, a mask 28 wide and no arrow, x is 5 and the
    // ink runs from 7 to 31, leaving 7 on both sides.
    const int x = (w - (text.width - 4) - arrow) / 2 - 2;
    // Gold wins over hover, so a gold caption keeps its colours and shows hovering only by its
    // plate and glow.
    const Color fillTop = gold ? Hex(0xFFE08A) : (hover ? Hex(0xFFFFFF) : Hex(0xE6D6AE));
    const Color fillBottom = gold ? Hex(0xF0A93C) : (hover ? Hex(0xFFE7A6) : Hex(0xCDB88A));
    // Initialised by position: the values must stay in the order of TextStyle's fields.
    TextStyle style{fillTop,       fillBottom, Hex(0x000000, 0.55f), 1,
                    Hex(0xFFD27A), 4,          hover ? 0.4f : 0.0f,  0,
                    Hex(0)};
    // Subtracting the baseline puts the caption's baseline on picture row 13 whatever the mask's
    // height.
    PaintText(c, text, x, 13 - baseline, style);
    if (menuArrow) {
        // The ink ends at x + text.width - 2; adding half the arrow's width of 6 makes its left
        // corner start there.
        const float ax = x + text.width - 2.0f + 3.0f, ay = 9.0f;
        c.Shade(0, 0, w, h, [&](float px, float py) {
            const float d =
                SdPolygon(px, py, {{ax - 3, ay - 1.5f}, {ax + 3, ay - 1.5f}, {ax, ay + 2}});
            return Scale(hover ? Hex(0xFFE7A6) : Hex(0xCDB88A), Cover(d));
        });
    }
    return c;
}

Canvas ScanCloseButton(int state) {  // 0 normal, 1 hover, 2 pressed
    Canvas c(30, 30);
    c.Fill(Hex(kScanGrey));
    const float cx = 15, cy = 15;
    // In the normal state out stays transparent and the cross lies directly on the grey. Its arms
    // end about 8 pixels from the centre, inside the disc's radius of 11.
    c.Shade(0, 0, 30, 30, [&](float x, float y) {
        Color out;
        if (state > 0) {
            const float d = SdCircle(x, y, cx, cy, 11);
            out = Scale(state == 1 ? Hex(0xE5484D) : Hex(0xB8343A), Cover(d));
        }
        const float s = std::min(SdSegment(x - cx, y - cy, {-5, -5}, {5, 5}, 1.0f),
                                 SdSegment(x - cx, y - cy, {-5, 5}, {5, -5}, 1.0f));
        return Over(Scale(state > 0 ? Hex(0xFFFFFF) : Hex(0x7D828C), Cover(s)), out);
    });
    return c;
}

}  // namespace

// Stores each finished picture in out under its id. The flag in Picture says whether the picture
// carries alpha; here only the scan background does.
void PaintWindowChrome(const Fonts& fonts, PictureSet& out) {
    // The login form's background: the key colour only, so the whole form is see-through.
    Canvas key(29, 30);
    key.Fill(Hex(0xFF80FF));
    out[picture::LoginBackground] = Picture{key, false};

    // The game window.
    out[picture::GameTitleBar] = Picture{TitleBar(GameTitleRow), false};
    const struct {
        int normal, hover, width;
        Symbol symbol;
    } buttons[] = {{picture::GameClose, picture::GameCloseHover, 27, Symbol::Close},
                   {picture::GameRestore, picture::GameRestoreHover, 27, Symbol::Restore},
                   {picture::GameMaximise, picture::GameMaximiseHover, 27, Symbol::Maximise},
                   {picture::GameMinimise, picture::GameMinimiseHover, 28, Symbol::Minimise},
                   {picture::GameToTray, picture::GameToTrayHover, 27, Symbol::ToTray}};
    for (const auto& b : buttons) {
        out[b.normal] = Picture{WindowButton(b.width, 27, 1, GameTitleRow, b.symbol, false), false};
        out[b.hover] = Picture{WindowButton(b.width, 27, 1, GameTitleRow, b.symbol, true), false};
    }
    const struct {
        int normal, hover, width;
        const char* caption;
        bool gold, arrow;
    } links[] = {
        {picture::GameSettings, picture::GameSettingsHover, 38, "设置", false, true},
        {picture::GameForum, picture::GameForumHover, 38, "论坛", false, false},
        {picture::GameOfficialSite, picture::GameOfficialSiteHover, 38, "官网", false, false},
        {picture::GameScanToPay, picture::GameScanToPayHover, 59, "扫码充值", true, false},
        {picture::GameCustomerService, picture::GameCustomerServiceHover, 38, "客服", false,
         false}};
    for (const auto& l : links) {
        // Eighteen rows from top 5 cover bar rows 5 to 22, so link buttons never include the dark
        // line or gold rule.
        out[l.normal] = Picture{
            LinkButton(l.width, 18, 5, l.caption, false, l.gold, l.arrow, fonts.cjk), false};
        out[l.hover] =
            Picture{LinkButton(l.width, 18, 5, l.caption, true, l.gold, l.arrow, fonts.cjk), false};
    }
    // Rows 2 to 26: the icon's strip ends exactly on the gold rule.
    Canvas icon = Strip(25, 25, 2, GameTitleRow);
    DrawEmblem(icon, 12.5f, 12.0f, 23.0f);
    out[picture::GameIcon] = Picture{icon, false};

    // The QQ login window: title bar, 3-pixel frame edges, close button.
    out[picture::QqLoginTitleBar] = Picture{TitleBar(QqTitleRow), false};
    Canvas edge(3, 359);
    edge.Shade(0, 0, 3, 359, [](float, float y) {
        return Ramp({{0.0f, Hex(0x17325E)}, {359.0f, Hex(0x0B1A36)}}, y);
    });
    out[picture::QqLoginSideBorder] = Picture{edge, false};
    Canvas bottom(469, 4);
    bottom.Shade(0, 0, 469, 4, [](float, float y) {
        // The stops sit at the centres of the first and last of the four rows, so at scale 1 those
        // rows get the exact end colours.
        return Ramp({{0.5f, Hex(0x0E2142)}, {3.5f, Hex(0x06101F)}}, y);
    });
    out[picture::QqLoginBottomBorder] = Picture{bottom, false};
    // Top is 0 here, so this button also carries the bar's light top edge, unlike the game
    // window's buttons.
    out[picture::QqLoginClose] =
        Picture{WindowButton(27, 27, 0, QqTitleRow, Symbol::Close, false), false};
    out[picture::QqLoginCloseHover] =
        Picture{WindowButton(27, 27, 0, QqTitleRow, Symbol::Close, true), false};

    // The scan-to-pay pop-up: a light grey background with an alpha channel, close button.
    Canvas grey(440, 4);
    grey.Fill(Hex(kScanGrey));
    out[picture::ScanBackground] = Picture{grey, true};
    out[picture::ScanClose] = Picture{ScanCloseButton(0), false};
    out[picture::ScanCloseHover] = Picture{ScanCloseButton(1), false};
    out[picture::ScanClosePressed] = Picture{ScanCloseButton(2), false};
}

}  // namespace art
