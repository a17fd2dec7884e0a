// The pixel rules of the skin toolkit, on 32-bit surfaces (B, G, R, A, premultiplied).
// They are the core's own code, identical on every platform:
//
// - Clipping: only destination pixels inside the destination rectangle, the surface and
//   the target's clip rectangle are written.
// - Scaling (nearest neighbour): destination column i of a destination width dw takes
//   source column sx + ((2 i + 1) sw) / (2 dw), the source pixel under the centre of the
//   destination pixel; rows alike. Equal extents copy one to one.
// - Blend (AlphaBlend, source over), with d255(v) = (v + 127) / 255, rounding to nearest:
//   with per-pixel alpha and constant alpha C, the source pixel is first scaled,
//   s = d255(src * C) for blue, green, red and alpha (unchanged when C is 255); then every
//   channel becomes min(255, s + d255(dst * (255 - s.alpha))). Without per-pixel alpha,
//   every channel becomes d255(src * C + dst * (255 - C)). So C = 255 without per-pixel
//   alpha copies, and an opaque source pixel with C = 255 replaces the destination.
// - Colour key (TransparentBlt): a source pixel whose red, green and blue equal the key
//   (alpha ignored) leaves the destination; any other is copied whole.
// - Copy (StretchBlt, BitBlt): every source pixel is copied whole, alpha included.
#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "platform/types.h"

namespace skin {

enum class BlitOp { Copy, Keyed, Blend };

struct BlitParams {
    BlitOp op = BlitOp::Copy;
    std::uint8_t constantAlpha = 255;  // Blend
    bool perPixelAlpha = false;        // Blend
    std::uint32_t keyArgb = 0;         // Keyed: the key as 0x00RRGGBB
};

// Draws the source rectangle src of source onto dst of the target with the rule of params.
// Both rectangles are logical, each in the device scale of its own surface: at equal
// scales the device pixels map one to one (so scale 1 is the rule above), otherwise the
// source is stretched to the target's device pixels by the nearest-neighbour rule.
// False, drawing nothing, for a missing surface, a non-positive extent or a source
// rectangle that leaves the source surface.
bool Blit(platform::DrawTarget& target, const platform::Rect& dst, const platform::Surface& source,
          const platform::Rect& src, const BlitParams& params);

// Sets every pixel of the logical rectangle, within the clip and the surface, to argb.
void FillOpaque(platform::DrawTarget& target, const platform::Rect& logical, std::uint32_t argb);

// d255, the rounding of every channel product.
constexpr std::uint32_t Div255Round(std::uint32_t v) {
    return (v + 127) / 255;
}
// One pixel of the blend: with per-pixel alpha (BlendOver) and without (BlendConstant).
std::uint32_t BlendOver(std::uint32_t dst, std::uint32_t src, std::uint8_t constant);
std::uint32_t BlendConstant(std::uint32_t dst, std::uint32_t src, std::uint8_t constant);

// A colour value 0x00BBGGRR as 0x00RRGGBB, the pixel layout without alpha.
constexpr std::uint32_t RgbOfColorRef(platform::ColorRef c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace skin
