#include "skin/skin_blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace skin {
using platform::DrawTarget;
using platform::Rect;
using platform::Surface;

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Source coordinate for destination offset i of extent dst, from a source extent src.
std::int32_t MapCoordinate(std::int64_t i, std::int64_t src, std::int64_t dst) {
    return static_cast<std::int32_t>(((2 * i + 1) * src) / (2 * dst));
}

std::uint32_t BlendPerPixel(std::uint32_t d, std::uint32_t s, std::uint32_t constant) {
    if (constant != 255) {
        s = Div255Round((s & 0xFF) * constant) | (Div255Round(((s >> 8) & 0xFF) * constant) << 8) |
            (Div255Round(((s >> 16) & 0xFF) * constant) << 16) |
            (Div255Round((s >> 24) * constant) << 24);
    }
    const std::uint32_t inverse = 255 - (s >> 24);
    if (inverse == 0)
        return s;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t v =
            ((s >> shift) & 0xFF) + Div255Round(((d >> shift) & 0xFF) * inverse);
        out |= std::min<std::uint32_t>(v, 255) << shift;
    }
    return out;
}

std::uint32_t BlendConstant(std::uint32_t d, std::uint32_t s, std::uint32_t constant) {
    if (constant == 255)
        return s;
    const std::uint32_t inverse = 255 - constant;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= Div255Round(((s >> shift) & 0xFF) * constant + ((d >> shift) & 0xFF) * inverse)
               << shift;
    }
    return out;
}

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
                    out[i] = BlendPerPixel(out[i], in[columns[i]], params.constantAlpha);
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

bool Blit(DrawTarget& target, const Rect& dst, const Surface& source, const Rect& src,
          const BlitParams& params) {
    if (target.surface == nullptr || source.IsEmpty())
        return false;
    if (dst.Width() <= 0 || dst.Height() <= 0 || src.Width() <= 0 || src.Height() <= 0) {
        return false;
    }
    if (src.left < 0 || src.top < 0 || src.right > source.Width() || src.bottom > source.Height()) {
        return false;
    }
    Surface& surface = *target.surface;
    const Rect area =
        Intersect(Intersect(dst, target.clip), Rect{0, 0, surface.Width(), surface.Height()});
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

}  // namespace skin
