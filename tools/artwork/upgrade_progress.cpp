// The upgrade progress window: the game window's title bar over a deep panel framed in
// gold, a bar with a sunken track and a polished gold fill, and a cancel plate. The bar and
// the button carry alpha, so they sit on the panel wherever the form puts them.
#include <cmath>

#include "artwork.h"
#include "common/picture_ids.h"
#include "palette.h"
#include "shapes.h"

namespace art {
namespace {

constexpr int kW = 400;
constexpr int kH = 160;
constexpr int kTitle = 27;
constexpr int kBarW = 360;
constexpr int kBarH = 14;
constexpr int kButtonW = 80;
constexpr int kButtonH = 28;

Canvas Background() {
    Canvas c(kW, kH);
    c.Shade(0, 0, kW, kH, [](float x, float y) {
        if (y < kTitle)
            return GameTitleRow(static_cast<int>(y));
        // The panel: deep blue, a little lighter under the title, with a faint grain.
        const float k = Clamp01((y - kTitle) / (kH - kTitle));
        const Color base =
            Ramp({{0.0f, Hex(0x161C48)}, {0.45f, palette::kPanel}, {1.0f, palette::kPanelDeep}}, k);
        const float grain = (Fbm(x / 23.0f, y / 23.0f, 11, 3) - 0.5f) * 0.08f;
        return Mix(base, Hex(grain > 0 ? 0x3A4690 : 0x000000), std::fabs(grain));
    });
    // A gold frame round the panel and a thin inner line.
    c.Shade(0, 0, kW, kH, [](float x, float y) {
        const float outer = std::fabs(SdRoundBox(x, y, 0.5f, 0.5f, kW - 0.5f, kH - 0.5f, 0)) - 0.5f;
        const float inner =
            std::fabs(SdRoundBox(x, y, 4.5f, kTitle + 3.5f, kW - 4.5f, kH - 4.5f, 3.0f)) - 0.5f;
        const Color line = Over(Scale(palette::kGoldLine, Cover(outer)),
                                Scale(palette::kGoldLine, 0.35f * Cover(inner)));
        return y < kTitle ? Color{} : line;  // the title bar's own gold rule closes the top
    });
    return c;
}

float BarDistance(float x, float y) {
    return SdRoundBox(x, y, 0.5f, 0.5f, kBarW - 0.5f, kBarH - 0.5f, kBarH / 2.0f - 0.5f);
}

// The sunken groove the fill runs in.
Canvas Track() {
    Canvas c(kBarW, kBarH);
    c.Shade(0, 0, kBarW, kBarH, [](float x, float y) {
        const float d = BarDistance(x, y);
        const Color groove = Ramp({{0.0f, Hex(0x03040E)}, {kBarH, Hex(0x141A3C)}}, y);
        const Color rim = Scale(palette::kGoldLine, 0.8f * Cover(std::fabs(d + 0.5f) - 0.5f));
        // The upper inside edge lies in shadow.
        const Color shade = Scale(Hex(0x000000), 0.5f * Cover(std::fabs(y - 2.0f) - 1.0f));
        return Over(rim, Over(Scale(shade, Cover(d)), Scale(groove, Cover(d))));
    });
    return c;
}

// The gold that fills the groove, with a highlight along its top.
Canvas Fill() {
    Canvas c(kBarW, kBarH);
    c.Shade(0, 0, kBarW, kBarH, [](float x, float y) {
        const float d =
            SdRoundBox(x, y, 1.5f, 1.5f, kBarW - 1.5f, kBarH - 1.5f, kBarH / 2.0f - 1.5f);
        const Color gold = Gold(0.15f + 0.75f * (y - 1.5f) / (kBarH - 3.0f));
        const Color shine = Scale(Hex(0xFFFFFF), 0.35f * Cover(std::fabs(y - 3.5f) - 1.0f));
        return Scale(Over(shine, gold), Cover(d));
    });
    return c;
}

// The cancel plate: 0 normal, 1 hover, 2 pressed.
Canvas CancelButton(int state, const Font& cjk) {
    Canvas c(kButtonW, kButtonH);
    c.Shade(0, 0, kButtonW, kButtonH, [state](float x, float y) {
        const float d = SdRoundBox(x, y, 0.5f, 0.5f, kButtonW - 0.5f, kButtonH - 0.5f, 4.0f);
        const float k = y / kButtonH;
        const Color face = state == 0   ? Ramp({{0.0f, Hex(0x2E3A80)}, {1.0f, Hex(0x151B45)}}, k)
                           : state == 1 ? Ramp({{0.0f, Hex(0x4A5AAE)}, {1.0f, Hex(0x283470)}}, k)
                                        : Ramp({{0.0f, Hex(0x151B45)}, {1.0f, Hex(0x222B62)}}, k);
        const Color rim = Scale(state == 1 ? palette::kGoldBright : palette::kGoldLine,
                                Cover(std::fabs(d + 0.5f) - 0.5f));
        return Over(rim, Scale(face, Cover(d)));
    });
    int baseline = 0;
    const Mask text = cjk.Render("取消", 14, 2.0f, 2, &baseline);
    const int dy = state == 2 ? 1 : 0;
    TextStyle style{state == 1 ? Hex(0xFFFFFF) : Hex(0xF2E4BE),
                    state == 1 ? Hex(0xFFE7A6) : palette::kParchment,
                    Hex(0x000000, 0.55f),
                    1,
                    Hex(0xFFD27A),
                    4,
                    state == 1 ? 0.4f : 0.0f,
                    0,
                    Hex(0)};
    PaintText(c, text, (kButtonW - text.width) / 2, 19 - baseline + dy, style);
    return c;
}

}  // namespace

void PaintUpgradeProgress(const Fonts& fonts, PictureSet& out) {
    out[picture::UpgradeBackground] = Picture{Background(), false};
    const int cancel[] = {picture::UpgradeCancel, picture::UpgradeCancelHover,
                          picture::UpgradeCancelPressed};
    for (int state = 0; state < 3; ++state)
        out[cancel[state]] = Picture{CancelButton(state, fonts.cjk), true};
    out[picture::UpgradeTrack] = Picture{Track(), true};
    out[picture::UpgradeFill] = Picture{Fill(), true};
}

}  // namespace art
