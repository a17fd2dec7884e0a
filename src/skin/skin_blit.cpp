#include "skin/skin_blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace skin {
using platform::DrawTarget;
using platform::Rect;
using platform::Surface;

namespace {

// Source coordinate for destination offset i of extent dst, from a source extent src.
std::int32_t MapCoordinate(std::int64_t i, std::int64_t src, std::int64_t dst) {
    return static_cast<std::int32_t>(((2 * i + 1) * src) / (2 * dst));
}

// d255 of the two 16-bit lanes of v (bits 0-15 and 16-31), each at most 255 * 255:
// ((t + (t >> 8)) >> 8) with t = x + 128 is exactly (x + 127) / 255 in that range.
constexpr std::uint32_t Div255Lanes(std::uint32_t v) {
    const std::uint32_t t = v + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Every channel times k, each rounded by d255.
constexpr std::uint32_t ScaleChannels(std::uint32_t p, std::uint32_t k) {
    return Div255Lanes((p & 0x00FF00FFu) * k) | (Div255Lanes(((p >> 8) & 0x00FF00FFu) * k) << 8);
}

// Lane sums of at most 510, saturated at 255.
constexpr std::uint32_t SaturateLanes(std::uint32_t v) {
    const std::uint32_t over = v & 0x01000100u;
    return (v | (over - (over >> 8))) & 0x00FF00FFu;
}

}  // namespace

std::uint32_t BlendOver(std::uint32_t d, std::uint32_t s, std::uint8_t constant) {
    if (constant != 255)
        s = ScaleChannels(s, constant);
    const std::uint32_t inverse = 255 - (s >> 24);
    if (inverse == 0)
        return s;
    const std::uint32_t rest = ScaleChannels(d, inverse);
    const std::uint32_t rb = SaturateLanes((s & 0x00FF00FFu) + (rest & 0x00FF00FFu));
    const std::uint32_t ag = SaturateLanes(((s >> 8) & 0x00FF00FFu) + ((rest >> 8) & 0x00FF00FFu));
    return rb | (ag << 8);
}

std::uint32_t BlendConstant(std::uint32_t d, std::uint32_t s, std::uint8_t constant) {
    if (constant == 255)
        return s;
    const std::uint32_t inverse = 255u - constant;
    const std::uint32_t rb =
        Div255Lanes((s & 0x00FF00FFu) * constant + (d & 0x00FF00FFu) * inverse);
    const std::uint32_t ag =
        Div255Lanes(((s >> 8) & 0x00FF00FFu) * constant + ((d >> 8) & 0x00FF00FFu) * inverse);
    return rb | (ag << 8);
}

namespace {

void BlitRow(std::uint32_t* out, const std::uint32_t* in, const std::int32_t* columns,
             std::int32_t count, const BlitParams& params) {
    switch (params.op) {
        case BlitOp::Copy:
            for (std::int32_t i = 0; i < count; ++i)
                out[i] = in[columns[i]];
            break;
        case BlitOp::Keyed:
            for (std::int32_t i = 0; i < count; ++i) {
                const std::uint32_t s = in[columns[i]];
                if ((s & 0x00FFFFFF) != params.keyArgb)
                    out[i] = s;
            }
            break;
        case BlitOp::Blend:
            if (params.perPixelAlpha) {
                for (std::int32_t i = 0; i < count; ++i) {
                    out[i] = BlendOver(out[i], in[columns[i]], params.constantAlpha);
                }
            } else {
                for (std::int32_t i = 0; i < count; ++i) {
                    out[i] = BlendConstant(out[i], in[columns[i]], params.constantAlpha);
                }
            }
            break;
    }
}

}  // namespace

bool Blit(DrawTarget& target, const Rect& logicalDst, const Surface& source, const Rect& logicalSrc,
          const BlitParams& params) {
    if (target.surface == nullptr || source.IsEmpty())
        return false;
    if (logicalDst.Width() <= 0 || logicalDst.Height() <= 0 || logicalSrc.Width() <= 0 ||
        logicalSrc.Height() <= 0) {
        return false;
    }
    // In device pixels from here on: each side at its own scale, so a picture of the
    // target's scale maps one to one and any other is stretched by the nearest-neighbour rule.
    Surface& surface = *target.surface;
    const Rect dst = platform::ToDevice(logicalDst, surface.Scale());
    const Rect src = platform::ToDevice(logicalSrc, source.Scale());
    if (src.left < 0 || src.top < 0 || src.right > source.Width() || src.bottom > source.Height()) {
        return false;
    }
    const Rect area = platform::Intersection(
        platform::Intersection(dst, platform::ToDevice(target.clip, surface.Scale())),
        Rect{0, 0, surface.Width(), surface.Height()});
    if (area.IsEmpty())
        return true;

    // Source column of every destination column of the drawn area, relative to the row.
    const std::int32_t count = area.Width();
    std::vector<std::int32_t> columns(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        columns[static_cast<std::size_t>(i)] =
            src.left + MapCoordinate(area.left - dst.left + i, src.Width(), dst.Width());
    }
    const bool oneToOne = src.Width() == dst.Width();

    std::int32_t previousRow = -1;
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        const std::int32_t sy = src.top + MapCoordinate(y - dst.top, src.Height(), dst.Height());
        std::uint32_t* out = surface.Row(y) + area.left;
        if (params.op == BlitOp::Copy) {
            // A stretched copy repeats source rows: copy the row just written.
            if (sy == previousRow) {
                std::memcpy(out, surface.Row(y - 1) + area.left, sizeof(std::uint32_t) * count);
                continue;
            }
            previousRow = sy;
            if (oneToOne) {
                std::memcpy(out, source.Row(sy) + columns[0], sizeof(std::uint32_t) * count);
                continue;
            }
        }
        BlitRow(out, source.Row(sy), columns.data(), count, params);
    }
    return true;
}

void FillOpaque(DrawTarget& target, const Rect& logical, std::uint32_t argb) {
    if (target.surface == nullptr)
        return;
    Surface& surface = *target.surface;
    const Rect area = platform::Intersection(
        platform::ToDevice(platform::Intersection(logical, target.clip), surface.Scale()),
        Rect{0, 0, surface.Width(), surface.Height()});
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        std::fill(surface.Row(y) + area.left, surface.Row(y) + area.right, argb);
}

}  // namespace skin
