// The nine-grid and three-part stretch: a small picture covers a control of any size while
// the margins of its edges stay unscaled.
#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "platform/types.h"
#include "skin/skin_image.h"

// Frame margins: how much of each edge of a picture is kept unscaled.
struct SkinMargins {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend constexpr bool operator==(const SkinMargins&, const SkinMargins&) = default;
};

struct Stretchability {
    bool horizontal = false;
    bool vertical = false;
    constexpr bool Any() const { return horizontal || vertical; }
};

// Horizontal when 0 < left + right < picture width and < control width; vertical alike.
Stretchability IsStretchable(const SkinMargins& margins, std::int32_t imageWidth,
                             std::int32_t imageHeight, std::int32_t controlWidth,
                             std::int32_t controlHeight);

// The blit used for every piece.
enum class NineGridBlit { Stretched, Alpha255, Keyed };

// Covers control with image: nine pieces when both directions stretch, three when one does
// (top left, top, top right, left, centre, right, bottom left, bottom, bottom right; or
// left, middle, right; or top, middle, bottom). Nothing when neither direction stretches.
void DrawNineGrid(const CSkinImage& image, platform::DrawTarget& target,
                  const platform::Rect& control, const SkinMargins& margins, NineGridBlit blit);
