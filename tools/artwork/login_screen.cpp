// The login screen: a twilight scene with a castle on a cliff, mountains, mist and stars,
// the game's logo, and the framed panel whose inner frame the login page covers. The
// login form's buttons are cut from the finished scene (normal) or from the scene without
// button faces (hover), so they sit seamlessly on the backdrop.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "artwork.h"
#include "common/picture_ids.h"
#include "palette.h"
#include "shapes.h"

namespace art {
namespace {

// The scene's size in logical pixels. Coordinates throughout the painters below are absolute
// positions on this 1200 by 800 scene, and the canvas turns them into device pixels, so the same
// numbers serve both picture sets.
constexpr int kW = 1200;
constexpr int kH = 800;

// The panel and its inner frame (the login page's place), and the buttons' rectangles.
constexpr float kPanelL = 378, kPanelT = 122, kPanelR = 1077, kPanelB = 690;
// The tabs end at row 237, where this frame begins, and several painters below repeat its centre
// as the literals 727 and 456. Moving the frame means changing those as well.
constexpr float kInnerL = 390, kInnerT = 237, kInnerR = 1064, kInnerB = 676;

// A button's two picture ids and its rectangle on the scene, right and bottom excluded. The face
// is shaded within this rectangle and both pictures are cropped from it, so editing it moves the
// two together. A null caption makes PaintFace draw a round button instead of a tab.
struct ButtonSpot {
    int normalId, hoverId;
    int l, t, r, b;
    const char* caption;  // tabs only
    int icon;             // tabs: 0 house, 1 coin, 2 scroll, 3 headset
};
// Two tabs stand on each side of a gap from x 640 to 805, which PaintCrest fills. Neighbours share
// an edge value such as 530, and as the right edge is excluded they touch without overlapping.
const ButtonSpot kTabs[] = {
    {picture::LoginHomePage, picture::LoginHomePageHover, 391, 182, 530, 237, "官网首页", 0},
    {picture::LoginTopUp, picture::LoginTopUpHover, 530, 182, 640, 237, "充值中心", 1},
    {picture::LoginForum, picture::LoginForumHover, 805, 182, 928, 237, "游戏论坛", 2},
    {picture::LoginCustomerService, picture::LoginCustomerServiceHover, 928, 182, 1064, 237,
     "客服中心", 3},
};
constexpr ButtonSpot kMinimise{
    picture::LoginMinimise, picture::LoginMinimiseHover, 993, 136, 1026, 170, nullptr, 0};
// Columns 1024 and 1025 also belong to the minimise rectangle. The close face is centred on x
// 1046.5 with radius 15.5 and so begins near x 1031, which leaves the shared columns bare in the
// normal pictures.
constexpr ButtonSpot kClose{
    picture::LoginClose, picture::LoginCloseHover, 1024, 135, 1069, 176, nullptr, 0};

// ---- the scene ---------------------------------------------------------------------

void PaintSky(Canvas& c) {
    // The stops are logical rows, so y goes in as it is, unlike the 0 to 1 stops of the panel and
    // button gradients. This layer comes first and covers the whole canvas, giving the translucent
    // layers after it something to blend with.
    c.Shade(0, 0, kW, kH, [](float, float y) {
        return Ramp({{0.0f, Hex(0x050720)},
                     {170.0f, Hex(0x121A4C)},
                     {290.0f, Hex(0x2A2A74)},
                     {370.0f, Hex(0x5A3582)},
                     {420.0f, Hex(0x9E4D7E)},
                     {460.0f, Hex(0xDC7E6C)},
                     {490.0f, Hex(0xF5B47A)},
                     {530.0f, Hex(0xFFD89C)}},
                    y);
    });
}

// Considers one star for each 10 by 10 cell and drops the cells whose first hash is above 0.42.
// The 42 rows of cells span 420 rows of the scene, which is where the fade reaches zero. The third
// Hash argument differs for each property, so that size, position and tint do not follow one
// another.
void PaintStars(Canvas& c) {
    for (int gy = 0; gy < 42; ++gy) {
        for (int gx = 0; gx < 120; ++gx) {
            const float h = Hash(gx, gy, 7);
            if (h > 0.42f)
                continue;
            const float x = (gx + Hash(gx, gy, 8)) * 10.0f;
            const float y = (gy + Hash(gx, gy, 9)) * 10.0f;
            const float fade = 1.0f - SmoothStep(160.0f, 420.0f, y);
            if (fade <= 0.0f)
                continue;
            // The sixth power keeps most sizes near the minimum: a hash of 0.5 gives about 0.37,
            // while 1 gives 1.45. Large stars are therefore rare.
            const float size = 0.35f + 1.1f * std::pow(Hash(gx, gy, 10), 6.0f);
            const float bright = fade * (0.35f + 0.65f * Hash(gx, gy, 11));
            const Color tint = Mix(Hex(0xFFFFFF), Hex(0xBFD4FF), Hash(gx, gy, 12));
            // Limits the shading to a small square around the star. For size 1.45 this is 7 pixels
            // each way, where the halo has dropped below 0.01, so the cut does not show.
            const int r = static_cast<int>(size * 4) + 2;
            c.Shade(static_cast<int>(x) - r, static_cast<int>(y) - r, static_cast<int>(x) + r + 1,
                    static_cast<int>(y) + r + 1, [&](float px, float py) {
                        const float d = std::hypot(px - x, py - y);
                        const float core = Clamp01(size + 0.5f - d);
                        const float halo = std::exp(-d * d / (size * size * 6.0f)) * 0.35f;
                        return Scale(tint, Clamp01((core + halo) * bright));
                    });
        }
    }
}

// Paints a wide halo first and the textured disc after it. The halo's rectangle ends at x 700, 450
// from the centre, where its strength is under one 8-bit step; a slower falloff would need a
// larger rectangle to avoid a visible edge.
void PaintMoon(Canvas& c) {
    const float mx = 250, my = 140, mr = 44;
    c.Shade(0, 0, 700, 520, [&](float x, float y) {
        const float d = std::hypot(x - mx, y - my);
        // The halo is left out inside the disc and is strongest at its rim, then shrinks by a
        // factor of e every 70 pixels.
        const float halo = 0.55f * std::exp(-(d - mr) / 70.0f) * (d > mr ? 1.0f : 0.0f);
        return Scale(Hex(0xC9B8FF), Clamp01(halo) * 0.55f);
    });
    c.Shade(static_cast<int>(mx - mr - 2), static_cast<int>(my - mr - 2),
            static_cast<int>(mx + mr + 3), static_cast<int>(my + mr + 3), [&](float x, float y) {
                const float d = SdCircle(x, y, mx, my, mr);
                const float n = Fbm(x / 14.0f, y / 14.0f, 31, 4);
                // Light comes from the upper left. The centre gets 0.5, the leftmost point of the
                // disc 0.8 and the rightmost 0.2, mixing between the darker and the lighter tone.
                const float shade = Clamp01(0.5f + 0.5f * ((mx - x) * 0.6f + (my - y) * 0.4f) / mr);
                Color moon = Mix(Hex(0xD9CCE8), Hex(0xFFF8E8), shade);
                // Noise above 0.55 becomes a darker patch. A value of 0.75 gives 0.44, and times
                // 0.6 about a quarter of the patch colour.
                moon = Mix(moon, Hex(0xB3A3C7), Clamp01((n - 0.55f) * 2.2f) * 0.6f);
                return Scale(moon, Cover(d, 1.2f));
            });
}

// A ribbon of aurora across the upper sky, the realm's magic made visible.
void PaintAurora(Canvas& c) {
    c.Shade(0, 0, kW, 420, [](float x, float y) {
        // The ribbon's middle row wanders with x: a slow sine moves it 55 rows either way around
        // 150 and noise roughens that path.
        const float centre = 150.0f + 55.0f * std::sin(x / 230.0f + 0.8f) +
                             40.0f * (Fbm(x / 300.0f, 2.0f, 17, 3) - 0.5f);
        // Distance from the middle in units of 46 rows, negative above it. The two falloffs that
        // follow are uneven: one unit up still leaves about 0.55 of the light, one unit down less
        // than 0.01.
        const float dy = (y - centre) / 46.0f;
        // Bright at its lower edge, fading upward, in vertical curtains.
        const float body = dy < 0 ? std::exp(-dy * dy * 0.6f) : std::exp(-dy * dy * 5.0f);
        // Noise that changes quickly along x and slowly along y forms upright strands.
        const float curtains = 0.45f + 0.55f * Fbm(x / 9.0f, y / 160.0f, 19, 3);
        const float along = 0.5f + 0.5f * std::sin(x / 170.0f);
        const Color col = Mix(Hex(0x58F0C0), Hex(0x9B7BFF), Clamp01(along + dy * 0.3f));
        // Fades the ribbon in over the first 120 columns and lowers it to 0.4 of its strength at
        // the right edge.
        const float fade =
            SmoothStep(0.0f, 120.0f, x) * (1.0f - 0.6f * SmoothStep(700.0f, 1200.0f, x));
        return Scale(col, Clamp01(body * curtains * 0.30f * fade));
    });
}

void PaintClouds(Canvas& c) {
    // The band factor is zero above row 260 and below row 500, inside the shaded rows 240 to 520,
    // so the rectangle leaves no seam. Noise is stretched about seven times wider than high, which
    // draws the clouds out into streaks.
    c.Shade(0, 240, kW, 520, [](float x, float y) {
        const float band = SmoothStep(260.0f, 330.0f, y) * (1.0f - SmoothStep(440.0f, 500.0f, y));
        const float n = Fbm(x / 240.0f, y / 34.0f, 5, 5);
        // Noise under 0.47 leaves clear sky, and about 0.80 gives full density. Raising the
        // threshold thins the clouds.
        const float density = Clamp01((n - 0.47f) * 3.0f) * band;
        const float lit = SmoothStep(300.0f, 470.0f, y);
        const Color col = Mix(Hex(0x7A64AE), Hex(0xFFB08A), lit);
        return Scale(col, density * 0.6f);
    });
}

// A mountain ridge: its height at x, by fractal noise over a base line.
float Ridge(float x, float base, float amplitude, float scale, unsigned seed) {
    const float n = Fbm(x / scale, 0.5f, seed, 5);
    // Folding the noise around 0.5 makes creases that read as sharp peaks: 0.5 becomes 1, while
    // 0.2 and 0.8 both become 0.4.
    const float sharp = 1.0f - std::fabs(2.0f * Fbm(x / (scale * 0.45f), 3.7f, seed + 9, 3) - 1.0f);
    // Rows count downward, so subtracting raises the ridge. With base 530 and amplitude 170, both
    // noises at 1 put the ridge at row 360 and both at 0 leave it at 530.
    return base - amplitude * (0.65f * n + 0.35f * sharp);
}

void PaintMountains(Canvas& c) {
    struct Layer {
        float base, amplitude, scale;
        unsigned seed;
        Color top, bottom;
        float haze;
    };
    // Listed from far to near, because each layer fills everything from its ridge down to the
    // bottom of the scene and so covers the lower part of the one before. Reordering the entries
    // would hide the nearer ridges.
    const Layer layers[] = {
        {530, 170, 230, 3, Hex(0x8E5C96), Hex(0xC78A92), 0.0f},
        {575, 150, 170, 13, Hex(0x4C3674), Hex(0x7A4E80), 0.0f},
        {650, 140, 120, 23, Hex(0x251B47), Hex(0x3A2658), 0.0f},
    };
    for (const Layer& L : layers) {
        c.Shade(0, 300, kW, kH, [&](float x, float y) {
            const float ridge = Ridge(x, L.base, L.amplitude, L.scale, L.seed);
            // Coverage rises from 0 to 1 over one logical row centred on the ridge, which smooths
            // the outline without a true distance.
            const float cov = Clamp01(y - ridge + 0.5f);
            if (cov <= 0.0f)
                return Color{};
            // Snow catches the glow on the far ridges' tops.
            Color col = Mix(L.top, L.bottom, Clamp01((y - ridge) / 160.0f));
            // A warm line that fades over the first 6 rows below the ridge. Seed 3 also serves as
            // the mark of the farthest layer, so giving that layer another seed would halve its
            // rim as well as change its shape.
            const float rim = Clamp01(1.0f - (y - ridge) / 6.0f) * (L.seed == 3 ? 0.5f : 0.25f);
            col = Mix(col, Hex(0xFFD6A8), rim);
            return Scale(col, cov);
        });
    }
}

// A flat, wide Gaussian around (560, 480). It is painted before the mountains so that the ridges
// stand dark against it. At the top of its rectangle dy is -2.5, which leaves less than one 8-bit
// step of light.
void PaintHorizonGlow(Canvas& c) {
    c.Shade(0, 330, kW, 640, [](float x, float y) {
        const float dx = (x - 560.0f) / 640.0f, dy = (y - 480.0f) / 60.0f;
        return Scale(Hex(0xFFC38A), 0.40f * std::exp(-(dx * dx + dy * dy)));
    });
}

// The castle on its cliff, as one silhouette with lit windows.
struct Castle {
    // Boxes and roofs together form the silhouette measured by CastleDistance. Windows are just
    // centre points that PaintCastle lights afterwards, so they do not affect the outline.
    std::vector<std::vector<Vec>> roofs;
    std::vector<std::array<float, 4>> boxes;  // l, t, r, b
    std::vector<Vec> windows;
};

Castle BuildCastle() {
    Castle k;
    // Adds a box and a triangular roof. The roof overhangs by 3 on each side and starts 1 row
    // below the box's top, so no gap opens between them. The first call gives a box from x 188 to
    // 222 and a roof with its peak at (205, 206).
    auto tower = [&](float cx, float top, float half, float roof, float bottom) {
        k.boxes.push_back({cx - half, top, cx + half, bottom});
        k.roofs.push_back({{cx - half - 3, top + 1}, {cx + half + 3, top + 1}, {cx, top - roof}});
    };
    // Keep, towers and walls, from x 70 to 350, standing on the cliff at about y 470.
    tower(205, 268, 17, 62, 480);
    tower(150, 318, 13, 44, 480);
    tower(262, 330, 12, 40, 480);
    tower(105, 360, 10, 32, 480);
    tower(318, 370, 10, 30, 480);
    k.boxes.push_back({120, 392, 300, 480});  // the main hall
    k.boxes.push_back({80, 420, 340, 480});   // the curtain wall
    // Battlements along the curtain wall.
    for (float x = 82; x < 338; x += 12)
        k.boxes.push_back({x, 413, x + 6, 421});
    // Each block is 6 wide at a spacing of 12, so gaps and blocks are equal. The blocks end at row
    // 393, one row inside the hall that starts at 392, which closes the seam.
    for (float x = 122; x < 298; x += 12)
        k.boxes.push_back({x, 385, x + 6, 393});
    // Window centres, placed by hand on the towers and walls above. A tower that is moved leaves
    // its windows behind unless these change too.
    const Vec lit[] = {{205, 300}, {205, 322}, {150, 350}, {262, 360}, {180, 415}, {230, 415},
                       {205, 440}, {105, 385}, {318, 392}, {150, 440}, {262, 440}, {130, 455}};
    for (const Vec& w : lit)
        k.windows.push_back(w);
    return k;
}

// Takes the minimum over the shapes, which joins them into one outline with no inner edges. The
// spires stand on roof peaks repeated as literals: 268 - 62 = 206, 318 - 44 = 274 and 330 - 40 =
// 290, so a changed tower in BuildCastle needs its spire changed here.
float CastleDistance(const Castle& k, float x, float y) {
    float d = 1e9f;
    for (const auto& b : k.boxes)
        d = std::min(d, SdRoundBox(x, y, b[0], b[1], b[2], b[3], 0.5f));
    for (const auto& r : k.roofs)
        d = std::min(d, SdPolygon(x, y, r));
    // Spires with pennants on the three tallest roofs.
    d = std::min(d, SdSegment(x, y, {205, 206}, {205, 192}, 0.9f));
    d = std::min(d, SdPolygon(x, y, {{205.5f, 192}, {222, 197}, {205.5f, 201}}));
    d = std::min(d, SdSegment(x, y, {150, 274}, {150, 264}, 0.8f));
    d = std::min(d, SdSegment(x, y, {262, 290}, {262, 281}, 0.8f));
    return d;
}

// Gives the row of the cliff's upper edge at x. Before noise it is 458 at x 210, and about 467 at
// the ends of the curtain wall. The castle's boxes reach down to 480, so the cliff painted over
// them hides their flat bottoms.
float CliffTop(float x) {
    // The cliff rises from the left edge to carry the castle and falls toward the panel.
    const float hill = 478.0f - 20.0f * std::exp(-((x - 210) * (x - 210)) / (2 * 120.0f * 120.0f));
    // The first term drops the edge by 230 rows between x 330 and 470, ahead of most of the panel.
    // The second lowers it left of x 40, by about 21 rows at x 0.
    const float fall =
        SmoothStep(330.0f, 470.0f, x) * 230.0f + SmoothStep(-40.0f, 60.0f, -x) * 60.0f;
    return hill + fall + 14.0f * (Fbm(x / 40.0f, 1.3f, 41, 4) - 0.5f);
}

void PaintCastle(Canvas& c) {
    const Castle k = BuildCastle();
    // A glow behind the castle, as of a spell at work.
    c.Shade(0, 150, 520, 560, [](float x, float y) {
        const float d = std::hypot((x - 205) / 170.0f, (y - 360) / 150.0f);
        return Scale(Hex(0xB08CFF), 0.32f * std::exp(-d * d * 2.2f));
    });
    const Color stone = Hex(0x15102C);
    // The rectangle has to hold the whole silhouette, from the top spire at row 192 to the wall
    // bottoms at 480. CastleDistance walks all shapes for each pixel, so a tight rectangle also
    // saves time.
    c.Shade(40, 180, 380, 500, [&](float x, float y) {
        const float d = CastleDistance(k, x, y);
        const float cov = Cover(d);
        if (cov <= 0.0f)
            return Color{};
        // Rim light from the sunset on the right-hand faces.
        const float rim = Clamp01(1.0f - std::fabs(d + 1.5f) / 1.5f) *
                          Clamp01((CastleDistance(k, x - 2.0f, y) - d) * 0.8f);
        return Scale(Mix(stone, Hex(0xE9A070), 0.55f * rim), cov);
    });
    // Windows go on before the cliff, which then covers the lower glow of those near it: at x 130
    // the window is at row 455 and the cliff starts at about 462. Fourteen pixels out, the glow is
    // under one 8-bit step, so the small square does not show.
    for (const Vec& w : k.windows) {
        c.Shade(static_cast<int>(w.x) - 14, static_cast<int>(w.y) - 14, static_cast<int>(w.x) + 15,
                static_cast<int>(w.y) + 15, [&](float x, float y) {
                    const float window = Cover(
                        SdRoundBox(x, y, w.x - 1.6f, w.y - 3.0f, w.x + 1.6f, w.y + 3.0f, 1.4f));
                    const float d = std::hypot(x - w.x, y - w.y);
                    const float glow = 0.45f * std::exp(-d * d / 40.0f);
                    return Over(Scale(Hex(0xFFD27A), window), Scale(Hex(0xFFB24A), glow));
                });
    }
    // The cliff, dark stone with a faint top edge.
    c.Shade(0, 440, 700, kH, [](float x, float y) {
        const float top = CliffTop(x);
        const float cov = Clamp01(y - top + 0.5f);
        if (cov <= 0.0f)
            return Color{};
        // Rock strata: bands that follow the noise, lit from the sunset above.
        const float n = Fbm(x / 26.0f, y / 26.0f, 51, 4);
        // The sine repeats about every 31 rows, and adding noise to y bends the bands so that they
        // do not run level.
        const float strata =
            0.5f + 0.5f * std::sin((y + 30.0f * Fbm(x / 60.0f, y / 90.0f, 53, 3)) / 5.0f);
        Color col = Mix(Hex(0x120D26), Hex(0x2A1F48), n * (0.6f + 0.4f * strata));
        // Two highlights follow the edge: a violet tint that fades over 60 rows and varies with
        // the strata, then a bright line that fades over 3.
        col = Mix(col, Hex(0x3A2A5C), 0.35f * Clamp01(1.0f - (y - top) / 60.0f) * strata);
        col = Mix(col, Hex(0xC98AA0), 0.55f * Clamp01(1.0f - (y - top) / 3.0f));
        return Scale(col, cov);
    });
}

void PaintMist(Canvas& c) {
    // Painted before the castle, so this mist stays behind it, while PaintValleyMist comes after
    // and drifts in front. The band is zero at rows 500 and 770, inside the rectangle, and the
    // tint warms from x 300 toward the right edge.
    c.Shade(0, 470, kW, kH, [](float x, float y) {
        const float band = SmoothStep(500.0f, 600.0f, y) * (1.0f - SmoothStep(690.0f, 770.0f, y));
        const float n = Fbm(x / 180.0f, y / 26.0f, 61, 5);
        return Scale(Mix(Hex(0xB9A6D8), Hex(0xF2C8B0), Clamp01((x - 300) / 900.0f)),
                     Clamp01((n - 0.38f) * 1.8f) * band * 0.45f);
    });
}

// Low mist drifting in front of the cliff.
void PaintValleyMist(Canvas& c) {
    // Adding y / 300 to the x coordinate slants the streaks slightly. The higher noise threshold
    // and lower opacity make this layer thinner than the mist behind the castle.
    c.Shade(0, 500, kW, 760, [](float x, float y) {
        const float band = SmoothStep(520.0f, 600.0f, y) * (1.0f - SmoothStep(660.0f, 740.0f, y));
        const float n = Fbm(x / 120.0f + y / 300.0f, y / 18.0f, 67, 5);
        return Scale(Hex(0xC3B2E6), Clamp01((n - 0.45f) * 2.2f) * band * 0.32f);
    });
}

void PaintForeground(Canvas& c) {
    // Dark hills at the bottom, with pines.
    c.Shade(0, 600, kW, kH, [](float x, float y) {
        // The reversed SmoothStep is 1 at x 0 and 0 from x 300 on, so the hill sinks by 30 rows
        // toward the left edge.
        const float top =
            735.0f - 40.0f * Fbm(x / 150.0f, 9.1f, 71, 4) + 30.0f * SmoothStep(300.0f, 0.0f, x);
        return Scale(Hex(0x0A0818), Clamp01(y - top + 0.5f));
    });
    for (int i = 0; i < 46; ++i) {
        const float x = 20.0f + i * 26.0f + 14.0f * Hash(i, 1, 81);
        // Repeats the hill's formula with 760 in place of 735, which roots each tree 25 rows below
        // the hill's edge. The noise arguments must match those above, or the trees would float or
        // sink.
        const float base =
            760.0f - 40.0f * Fbm(x / 150.0f, 9.1f, 71, 4) + 30.0f * SmoothStep(300.0f, 0.0f, x);
        const float height = 34.0f + 46.0f * Hash(i, 2, 81);
        const float halfWidth = height * 0.24f;
        c.Shade(static_cast<int>(x - halfWidth) - 2, static_cast<int>(base - height) - 2,
                static_cast<int>(x + halfWidth) + 3, static_cast<int>(base) + 2,
                [&](float px, float py) {
                    float d = 1e9f;
                    // Four triangles, each starting 0.2 of the height below the last and 0.34
                    // high, so they overlap into one tree. The lowest is 1.05 times halfWidth wide
                    // on each side, which the 2 pixel allowance in the rectangle absorbs.
                    for (int tier = 0; tier < 4; ++tier) {
                        const float ty = base - height + tier * height * 0.2f;
                        const float hw = halfWidth * (0.45f + 0.2f * tier);
                        d = std::min(d, SdPolygon(px, py,
                                                  {{x, ty},
                                                   {x + hw, ty + height * 0.34f},
                                                   {x - hw, ty + height * 0.34f}}));
                    }
                    d = std::min(d, SdRoundBox(px, py, x - 1.5f, base - height * 0.25f, x + 1.5f,
                                               base, 0.5f));
                    return Scale(Hex(0x07060F), Cover(d));
                });
    }
}

// Comes last among the scenery, so the lights lie over hills and trees. They are scattered over
// the full width, and the panel painted later hides those that fall behind it.
void PaintFireflies(Canvas& c) {
    for (int i = 0; i < 46; ++i) {
        const float x = Hash(i, 3, 91) * kW, y = 560.0f + Hash(i, 4, 91) * 210.0f;
        const float r = 0.8f + 1.6f * Hash(i, 5, 91);
        const float glowR = r * 6.0f;
        c.Shade(static_cast<int>(x - glowR), static_cast<int>(y - glowR),
                static_cast<int>(x + glowR) + 1, static_cast<int>(y + glowR) + 1,
                [&](float px, float py) {
                    const float d = std::hypot(px - x, py - y);
                    const float core = Clamp01(r - d + 0.5f);
                    const float glow = 0.5f * std::exp(-d * d / (glowR * glowR * 0.25f));
                    return Scale(Hex(0xFFE39A), Clamp01(core + glow) * 0.9f);
                });
    }
}

// ---- the panel ---------------------------------------------------------------------

float PanelDistance(float x, float y) {
    // The shadow, body, border and EdgeMask all measure from this one outline, so they stay
    // aligned when the panel's constants change.
    return SdRoundBox(x, y, kPanelL, kPanelT, kPanelR, kPanelB, 10.0f);
}

void PaintCornerOrnament(Canvas& c, float cx, float cy, float sx, float sy) {
    // A gold diamond with two scrolls running along the edges, mirrored by (sx, sy).
    c.Shade(static_cast<int>(cx) - 60, static_cast<int>(cy) - 60, static_cast<int>(cx) + 61,
            static_cast<int>(cy) + 61, [&](float x, float y) {
                // Multiplying by 1 or -1 folds each corner onto the same drawing, in which the
                // arms run toward positive lx and ly.
                const float lx = (x - cx) * sx, ly = (y - cy) * sy;
                // The sum of absolute offsets is not a true distance, as it grows about 1.4 times
                // as fast across the sides, but its zero line is a diamond with corners 9 from the
                // centre.
                const float diamond = (std::fabs(lx) + std::fabs(ly)) - 9.0f;
                float d = diamond;
                d = std::min(d, SdSegment(lx, ly, {9, 0}, {46, 0}, 1.1f));
                d = std::min(d, SdSegment(lx, ly, {0, 9}, {0, 46}, 1.1f));
                d = std::min(d, SdCircle(lx, ly, 50, 0, 2.2f));
                d = std::min(d, SdCircle(lx, ly, 0, 50, 2.2f));
                const float inner = (std::fabs(lx) + std::fabs(ly)) - 4.5f;
                const Color gold = Gold(0.2f + 0.6f * Clamp01((ly + 10) / 20.0f));
                Color out = Scale(gold, Cover(d));
                out = Over(Scale(Hex(0x6A4FD0), Cover(inner)), out);
                return out;
            });
}

void PaintPanel(Canvas& c, const Font& latin, const Font& cjk) {
    // Drop shadow and an aura around the panel.
    c.Shade(300, 60, 1160, 760, [](float x, float y) {
        // Measuring from y - 8 moves the shadow 8 rows down. It fades out 36 pixels from the
        // outline, at row 734 below the panel, well inside the rectangle. The part under the panel
        // is covered by the body.
        const float d = PanelDistance(x, y - 8);
        return Scale(Hex(0x000000), 0.55f * Clamp01(1.0f - d / 36.0f) * (d > -2 ? 1.0f : 1.0f));
    });
    // The body: deep blue with a faint weave.
    c.Shade(static_cast<int>(kPanelL) - 2, static_cast<int>(kPanelT) - 2,
            static_cast<int>(kPanelR) + 2, static_cast<int>(kPanelB) + 2, [](float x, float y) {
                const float d = PanelDistance(x, y);
                const float t = (y - kPanelT) / (kPanelB - kPanelT);
                Color col =
                    Ramp({{0.0f, Hex(0x1B2350)}, {0.2f, Hex(0x121940)}, {1.0f, Hex(0x0A0E28)}}, t);
                const float weave = Fbm(x / 3.0f, y / 3.0f, 101, 2);
                col = Mix(col, Hex(0x2A3570), 0.08f * weave);
                return Scale(col, Cover(d));
            });
    // The header band's lower edge and the gold border with an inner line.
    c.Shade(static_cast<int>(kPanelL) - 3, static_cast<int>(kPanelT) - 3,
            static_cast<int>(kPanelR) + 3, static_cast<int>(kPanelB) + 3, [](float x, float y) {
                const float d = PanelDistance(x, y);
                // Taking the absolute value around an offset turns the filled shape into a band:
                // this one spans d from -3 to 0, and the next a thin line from -7.5 to -6.5. Both
                // therefore lie inside the panel.
                const float outer = std::fabs(d + 1.5f) - 1.5f;
                const float inner = std::fabs(d + 7.0f) - 0.5f;
                const float t = (y - kPanelT) / (kPanelB - kPanelT);
                Color out = Scale(Gold(0.15f + 0.7f * t), Cover(outer));
                out = Over(out, Scale(Hex(0x8C6A34), 0.8f * Cover(inner)));
                return out;
            });
    // The signs point each ornament's arms inward along the border, for example left and down from
    // the top right corner.
    for (const auto& [cx, cy, sx, sy] :
         std::vector<std::array<float, 4>>{{kPanelL + 6, kPanelT + 6, 1, 1},
                                           {kPanelR - 6, kPanelT + 6, -1, 1},
                                           {kPanelL + 6, kPanelB - 6, 1, -1},
                                           {kPanelR - 6, kPanelB - 6, -1, -1}}) {
        PaintCornerOrnament(c, cx, cy, sx, sy);
    }
    // The inner frame, where the login page goes: darker, with a thin gold edge and the
    // emblem as a faint watermark for the moments before the page arrives.
    c.Shade(static_cast<int>(kInnerL) - 4, static_cast<int>(kInnerT) - 4,
            static_cast<int>(kInnerR) + 4, static_cast<int>(kInnerB) + 4, [](float x, float y) {
                const float d = SdRoundBox(x, y, kInnerL, kInnerT, kInnerR, kInnerB, 2.0f);
                // An elliptical darkening from the middle of the inner frame, complete 420 columns
                // or 300 rows away from it.
                const float v = std::hypot((x - 727) / 420.0f, (y - 456) / 300.0f);
                Color col = Mix(Hex(0x10163A), Hex(0x060818), Clamp01(v));
                Color out = Scale(col, Cover(d));
                const float edge = std::fabs(d + 0.5f) - 0.5f;
                return Over(Scale(Hex(0x9C7A3E), Cover(edge)), out);
            });
    // The emblem is drawn on a canvas of its own so that 0.07 applies to the finished picture.
    // DrawEmblem takes no opacity, and overlapping parts faded one by one would show through each
    // other.
    Canvas mark(200, 200);
    DrawEmblem(mark, 100, 100, 190);
    c.Draw(mark, 727 - 100, 456 - 100 + 10, 0.07f);
    // The header's title: the game's name and the word for the launcher.
    int baseline = 0;
    const Mask name = latin.Render("VELMORA", 24, 3.0f, 4, &baseline);
    TextStyle style{Hex(0xFFF1C2),      Hex(0xD39A3C), Hex(0x1A0F05), 1, Hex(0xFFC870), 6, 0.35f, 1,
                    Hex(0x000000, 0.8f)};
    // Subtracting the baseline's row within the mask puts the letters' feet on row 153 whatever
    // the font's ascent. This has to come before the next Render call, which overwrites baseline.
    PaintText(c, name, 404, 153 - baseline, style);
    const Mask sub = cjk.Render("官方登录器", 15, 2.0f, 3, &baseline);
    TextStyle subStyle{Hex(0xCBB9F2), Hex(0x9C8AD0), Hex(0x0A0818), 1, Hex(0x000000), 0, 0, 0,
                       Hex(0)};
    PaintText(c, sub, 404 + name.width + 2, 152 - baseline, subStyle);
    // A gold rule under the header, broken by the tabs' row.
    c.Shade(static_cast<int>(kInnerL), 170, static_cast<int>(kInnerR), 176, [](float x, float y) {
        // Fades in over the first 80 columns and out between x 864 and 944, so the rule ends
        // before the minimise button at 993.
        const float fade = SmoothStep(kInnerL, kInnerL + 80, x) *
                           (1.0f - SmoothStep(kInnerR - 200, kInnerR - 120, x));
        return Scale(Gold(0.4f), fade * Cover(std::fabs(y - 172.5f) - 0.5f) * 0.7f);
    });
}

// The crest between the tabs.
void PaintCrest(Canvas& c) {
    // The centre of the gap between the second and third tabs: (640 + 805) / 2 is 722.5.
    const float cx = 722.5f, cy = 209.0f;
    c.Shade(640, 178, 806, 238, [&](float x, float y) {
        const float d = std::hypot((x - cx) / 80.0f, (y - cy) / 26.0f);
        return Scale(Hex(0x8E74FF), 0.28f * std::exp(-d * d * 3.0f));
    });
    c.Shade(642, 180, 804, 237, [&](float x, float y) {
        // Two wings of gold lines either side of the emblem.
        const float lx = std::fabs(x - cx), ly = y - cy;
        float d = 1e9f;
        // Since lx is folded around the centre, one set of lines draws both wings. They are 58, 46
        // and 34 long and start 24 from the middle, leaving room for the emblem painted last.
        for (int i = 0; i < 3; ++i) {
            const float len = 58.0f - i * 12.0f;
            d = std::min(
                d, SdSegment(lx, ly, {24, -6.0f + i * 7.0f}, {24 + len, -14.0f + i * 9.0f}, 0.9f));
        }
        return Scale(Gold(0.3f + 0.02f * ly), Cover(d));
    });
    DrawEmblem(c, cx, cy, 46);
}

// ---- the buttons -------------------------------------------------------------------

void PaintTabIcon(Canvas& c, int kind, float cx, float cy, const Color& col) {
    // The parts of an icon are merged by minimum and coloured once, so overlapping strokes do not
    // look heavier. Coordinates are relative to the icon's centre, and anything more than about 12
    // pixels from it is cut off.
    c.Shade(static_cast<int>(cx) - 12, static_cast<int>(cy) - 12, static_cast<int>(cx) + 13,
            static_cast<int>(cy) + 13, [&](float x, float y) {
                const float lx = x - cx, ly = y - cy;
                float d = 1e9f;
                switch (kind) {
                    case 0:  // a house
                        // The absolute value less 0.9 turns a filled shape into an outline 1.8
                        // wide. The other icons use the same step for their contours, while shapes
                        // without it, such as the door, are solid.
                        d = std::min(
                            d, std::fabs(SdPolygon(lx, ly, {{-8, -1}, {0, -8}, {8, -1}})) - 0.9f);
                        d = std::min(
                            d, std::fabs(SdRoundBox(lx, ly, -5.5f, -2, 5.5f, 7.5f, 0.5f)) - 0.9f);
                        d = std::min(d, SdRoundBox(lx, ly, -1.6f, 2.5f, 1.6f, 7.5f, 0.3f));
                        break;
                    case 1:  // a gem
                        d = std::min(d,
                                     std::fabs(SdPolygon(
                                         lx, ly, {{-8, -3}, {-4, -7}, {4, -7}, {8, -3}, {0, 8}})) -
                                         0.9f);
                        d = std::min(d, SdSegment(lx, ly, {-8, -3}, {8, -3}, 0.8f));
                        d = std::min(d, SdSegment(lx, ly, {-2.5f, -3}, {0, 8}, 0.7f));
                        d = std::min(d, SdSegment(lx, ly, {2.5f, -3}, {0, 8}, 0.7f));
                        break;
                    case 2:  // a scroll
                        d = std::min(d, std::fabs(SdRoundBox(lx, ly, -6, -7, 6, 7, 1.5f)) - 0.9f);
                        for (int i = 0; i < 3; ++i) {
                            d = std::min(d, SdSegment(lx, ly, {-3, -3.0f + i * 3.2f},
                                                      {3, -3.0f + i * 3.2f}, 0.7f));
                        }
                        break;
                    default:  // a headset
                        // Adding 1000 to the distance where ly is above 1 removes the lower half
                        // of the ring and leaves the arc of the headband. The two boxes form the
                        // ear pieces and the last segment the microphone's arm.
                        d = std::min(
                            d, std::fabs(SdCircle(lx, ly, 0, 1, 7)) - 0.9f + (ly > 1 ? 1e3f : 0));
                        d = std::min(d, SdRoundBox(lx, ly, -8.5f, 0, -5, 7, 1.2f));
                        d = std::min(d, SdRoundBox(lx, ly, 5, 0, 8.5f, 7, 1.2f));
                        d = std::min(d, SdSegment(lx, ly, {6.5f, 7}, {2, 9}, 0.7f));
                        break;
                }
                return Scale(col, Cover(d));
            });
}

void PaintTab(Canvas& c, const ButtonSpot& b, bool hover, const Font& cjk) {
    // The plate is inset from the button's rectangle at the top and sides but runs 6 rows past its
    // bottom. Shading stops at b.b, so the lower corners and border are cut away and the tab
    // appears joined to the frame below.
    const float l = b.l + 3.0f, r = b.r - 3.0f, t = b.t + 4.0f,
                bottom = static_cast<float>(b.b) + 6;
    auto plate = [&](float x, float y) { return SdRoundBox(x, y, l, t, r, bottom, 7.0f); };
    // The glow fills the narrow margin outside the plate, and is limited to the button's rectangle
    // so that it cannot spill onto a neighbour.
    if (hover) {
        c.Shade(b.l, b.t, b.r, b.b, [&](float x, float y) {
            const float d = plate(x, y);
            return Scale(Hex(0xFFC864), 0.35f * Clamp01(1.0f - d / 5.0f) * (d > 0 ? 1.0f : 0.0f));
        });
    }
    c.Shade(b.l, b.t, b.r, b.b, [&](float x, float y) {
        const float d = plate(x, y);
        // Runs from 0 at the plate's top to 1 at the visible bottom, not at the plate's hidden
        // lower edge.
        const float k = (y - t) / (b.b - t);
        Color col =
            hover ? Ramp({{0.0f, Hex(0x5062B8)}, {0.5f, Hex(0x2C3A84)}, {1.0f, Hex(0x182257)}}, k)
                  : Ramp({{0.0f, Hex(0x2E3B78)}, {0.5f, Hex(0x1B2456)}, {1.0f, Hex(0x10163C)}}, k);
        // A sheen on the upper half.
        col = Mix(col, Hex(0xFFFFFF), (hover ? 0.10f : 0.06f) * Clamp01(1.0f - k * 2.2f));
        Color out = Scale(col, Cover(d));
        const float border = std::fabs(d + 0.75f) - 0.75f;
        out = Over(Scale(hover ? Gold(0.1f + 0.5f * k) : Gold(0.45f + 0.4f * k),
                         Cover(border) * (hover ? 1.0f : 0.85f)),
                   out);
        const float inner = std::fabs(d + 3.0f) - 0.5f;
        return Over(
            Scale(Hex(0xFFFFFF), (hover ? 0.18f : 0.08f) * Cover(inner) * Clamp01(1.2f - k * 2)),
            out);
    });
    int baseline = 0;
    const Mask caption = cjk.Render(b.caption, 16, 1.0f, 3, &baseline);
    const int iconSpace = 24;
    // The caption's mask has a margin of 3 on both sides, so 6 is taken off to centre the visible
    // icon and text. The same 3 is subtracted from the text position below for the left margin.
    const int total = iconSpace + caption.width - 6;
    const int x0 = (b.l + b.r) / 2 - total / 2;
    const float cy = (t + b.b) / 2.0f + 1;
    PaintTabIcon(c, b.icon, x0 + 9.0f, cy, hover ? Hex(0xFFE7A0) : Hex(0xD9B466));
    TextStyle style =
        hover ? TextStyle{Hex(0xFFFFFF),
                          Hex(0xFFE6A6),
                          Hex(0x1A1030),
                          1,
                          Hex(0xFFD27A),
                          5,
                          0.45f,
                          1,
                          Hex(0x000000, 0.6f)}
              : TextStyle{Hex(0xF6E7BE),      Hex(0xD7BC82), Hex(0x0A0820), 1, Hex(0), 0, 0, 1,
                          Hex(0x000000, 0.6f)};
    // Places the baseline 6 rows below the middle. For the first tab t is 186 and b.b is 237, so
    // cy is 212.5 and the baseline lands on row 218.
    PaintText(c, caption, x0 + iconSpace - 3, static_cast<int>(cy + 6) - baseline, style);
}

void PaintRoundButton(Canvas& c, const ButtonSpot& b, bool hover, bool close) {
    const float cx = (b.l + b.r) / 2.0f, cy = (b.t + b.b) / 2.0f;
    const float radius = close ? 15.5f : 12.5f;
    // All layers are composed into one colour per pixel, from the glow up to the symbol, and the
    // canvas receives the result in a single blend.
    c.Shade(b.l, b.t, b.r, b.b, [&](float x, float y) {
        const float d = SdCircle(x, y, cx, cy, radius);
        Color out;
        if (hover) {
            const Color glow = close ? Hex(0xFF5A4A) : Hex(0xFFC864);
            out = Scale(glow, 0.45f * Clamp01(1.0f - d / 6.0f) * (d > 0 ? 1.0f : 0.0f));
        }
        const float k = Clamp01((y - (cy - radius)) / (2 * radius));
        Color face = close ? (hover ? Ramp({{0.0f, Hex(0xE2524A)}, {1.0f, Hex(0x7E1418)}}, k)
                                    : Ramp({{0.0f, Hex(0x5A2A4A)}, {1.0f, Hex(0x2A1030)}}, k))
                           : (hover ? Ramp({{0.0f, Hex(0x5062B8)}, {1.0f, Hex(0x1B2456)}}, k)
                                    : Ramp({{0.0f, Hex(0x2E3B78)}, {1.0f, Hex(0x10163C)}}, k));
        out = Over(Scale(face, Cover(d)), out);
        // A ring 2 wide lying just inside the disc's edge.
        const float ring = std::fabs(d + 1.0f) - 1.0f;
        out = Over(Scale(Gold(hover ? 0.1f + 0.4f * k : 0.35f + 0.5f * k), Cover(ring)), out);
        // The symbol: a cross or a bar.
        const float lx = x - cx, ly = y - cy;
        float s;
        if (close) {
            const float a = close ? 5.5f : 0.0f;
            s = std::min(SdSegment(lx, ly, {-a, -a}, {a, a}, 1.5f),
                         SdSegment(lx, ly, {-a, a}, {a, -a}, 1.5f));
        } else {
            s = SdSegment(lx, ly, {-5.5f, 1.5f}, {5.5f, 1.5f}, 1.4f);
        }
        const Color symbol = hover ? Hex(0xFFFFFF) : Hex(0xF0D79A);
        // Subtracting 1 from the distance widens the symbol by a pixel all round, which gives it a
        // half-strength dark outline against the face.
        out = Over(Scale(Hex(0x000000), 0.5f * Cover(s - 1.0f)), out);
        return Over(Scale(symbol, Cover(s)), out);
    });
}

void PaintFace(Canvas& c, const ButtonSpot& b, bool hover, const Font& cjk) {
    if (b.caption != nullptr) {
        PaintTab(c, b, hover, cjk);
    } else {
        // Of the two buttons without a caption, the close button is recognised by its picture id.
        PaintRoundButton(c, b, hover, b.normalId == kClose.normalId);
    }
}

// The backdrop's soft edge: an uneven rounded outline feathered to transparency, always
// opaque over the panel.
Mask EdgeMask() {
    Mask m(kW, kH);
    // Loops over device pixels but evaluates the shape at logical centres, so the outline is the
    // same at both scales.
    for (int y = 0; y < m.ph; ++y) {
        for (int x = 0; x < m.pw; ++x) {
            const float px = CentreOf(x), py = CentreOf(y);
            const float wobble = 26.0f * (Fbm(px / 90.0f, py / 90.0f, 111, 4) - 0.5f);
            const float d = SdRoundBox(px, py, 18, 18, kW - 18, kH - 18, 70) + wobble;
            // The feather is 44 wide and centred on the outline: 1 at d -22, 0.5 at d 0 and 0 at d
            // 22. The cubic in the next line then eases both ends, turning 0.25 into about 0.16.
            float a = Clamp01(0.5f - d / 44.0f);
            a = a * a * (3 - 2 * a);
            // Nothing reaches the window's own edge, so its rectangle never shows.
            const float border = std::min(std::min(px, kW - px), std::min(py, kH - py));
            // Forces full transparency within 4 pixels of the canvas edge, even where the wobble
            // pushes the outline outward.
            a *= SmoothStep(4.0f, 16.0f, border);
            // This is 1 up to 6 pixels outside the panel and falls to 0 at 26. Taking the larger
            // value keeps the panel solid, which matters because the button pictures are cropped
            // from it and stored without alpha, where a feathered pixel would turn darker.
            const float panel = Clamp01(1.0f - (PanelDistance(px, py) - 6.0f) / 20.0f);
            m.At(x, y) = std::max(a, panel);
        }
    }
    return m;
}

}  // namespace

// Paints the scenery from back to front, then the logo, the panel and the crest, and applies the
// soft edge. The result is the bare scene from which the backdrop, the normal faces and the hover
// faces are made. The order of the calls is the order of depth, so moving one changes what covers
// what.
void PaintLoginScreen(const Fonts& fonts, PictureSet& out) {
    Canvas scene(kW, kH);
    PaintSky(scene);
    PaintStars(scene);
    PaintAurora(scene);
    PaintMoon(scene);
    PaintClouds(scene);
    PaintHorizonGlow(scene);
    PaintMountains(scene);
    PaintMist(scene);
    PaintCastle(scene);
    PaintValleyMist(scene);
    PaintForeground(scene);
    PaintFireflies(scene);

    // The logo below the castle.
    int baseline = 0;
    const Mask logo = fonts.latin.Render("VELMORA", 58, 4.0f, 14, &baseline);
    TextStyle logoStyle{
        Hex(0xFFF6D2),      Hex(0xC7852C), Hex(0x1C0E04), 2, Hex(0xFFB050), 16, 0.55f, 3,
        Hex(0x000000, 0.8f)};
    // The logo and the tagline are centred on x 205, the column of the castle's tallest tower.
    const int logoX = 205 - logo.width / 2;
    PaintText(scene, logo, logoX, 632 - baseline, logoStyle);
    const Mask tagline = fonts.cjk.Render("魔 幻 之 境", 18, 3.0f, 6, &baseline);
    TextStyle tagStyle{
        Hex(0xE8DDFF),      Hex(0xB9A8EE), Hex(0x0A0818), 1, Hex(0x8E74FF), 8, 0.5f, 1,
        Hex(0x000000, 0.6f)};
    PaintText(scene, tagline, 205 - tagline.width / 2, 664 - baseline, tagStyle);

    PaintPanel(scene, fonts.latin, fonts.cjk);
    PaintCrest(scene);
    // Done before the buttons are painted, so the backdrop and the copies used for hovering start
    // from the same masked pixels.
    scene.MultiplyAlpha(EdgeMask());

    std::vector<ButtonSpot> buttons(std::begin(kTabs), std::end(kTabs));
    buttons.push_back(kMinimise);
    buttons.push_back(kClose);
    // The backdrop carries every normal face; each hover picture is its face alone on the
    // bare scene, so no neighbour's glow creeps into it.
    Canvas finished = scene;
    for (const ButtonSpot& b : buttons)
        PaintFace(finished, b, false, fonts.cjk);
    for (const ButtonSpot& b : buttons) {
        // A fresh copy of the whole scene for each button, so one hover face leaves no trace in
        // the next. At twice the size a copy takes about 61 MB (2400 x 1600 pixels of 16 bytes)
        // and is released at the end of each round.
        Canvas hovered = scene;
        PaintFace(hovered, b, true, fonts.cjk);
        out[b.normalId] = Picture{finished.Crop(b.l, b.t, b.r - b.l, b.b - b.t), false};
        out[b.hoverId] = Picture{hovered.Crop(b.l, b.t, b.r - b.l, b.b - b.t), false};
    }
    // The move comes after the loop because the normal pictures are still cropped from this canvas
    // there.
    out[picture::BackdropArtwork] = Picture{std::move(finished), true};
}

}  // namespace art
