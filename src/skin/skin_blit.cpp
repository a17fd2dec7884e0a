#include "skin/skin_blit.h"

#include "skin/blit_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace skin {
using platform::DrawTarget;
using platform::Rect;
using platform::Surface;

namespace {

// The source coordinates of destination offsets first, first + 1, ... of extent dst, from a
// source extent src: ((2 i + 1) src) / (2 dst), stepped without a division per pixel.
class CoordinateSteps {
  public:
    CoordinateSteps(std::int64_t first, std::int64_t src, std::int64_t dst)
        : divisor_(2 * dst),
          quotient_(((2 * first + 1) * src) / divisor_),
          remainder_(((2 * first + 1) * src) % divisor_),
          stepQuotient_((2 * src) / divisor_),
          stepRemainder_((2 * src) % divisor_) {}

    std::int32_t Current() const { return static_cast<std::int32_t>(quotient_); }
    void Next() {
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            ++quotient_;
        }
    }

  private:
    std::int64_t divisor_, quotient_, remainder_, stepQuotient_, stepRemainder_;
};

// d255 of the two 16-bit lanes of v (bits 0-15 and 16-31), each at most 255 * 255:
// ((t + (t >> 8)) >> 8) with t = x + 128 is exactly (x + 127) / 255 in that range.
constexpr std::uint32_t Div255Lanes(std::uint32_t v) {
    // A lane reaches at most 65153 here and 65407 after the second addition, so neither carries
    // into its neighbour. The inner mask drops the bits that the shift brings down from the upper
    // lane.
    const std::uint32_t t = v + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Every channel times k, each rounded by d255.
constexpr std::uint32_t ScaleChannels(std::uint32_t p, std::uint32_t k) {
    return Div255Lanes((p & 0x00FF00FFu) * k) | (Div255Lanes(((p >> 8) & 0x00FF00FFu) * k) << 8);
}

// Lane sums of at most 510, saturated at 255.
constexpr std::uint32_t SaturateLanes(std::uint32_t v) {
    // A lane above 255 has bit 8 set, and 0x100 - 1 = 0xFF then fills its low byte: 300 (0x12C)
    // becomes 255, while 200 stays.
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
    // Saturation matters for colours greater than their alpha: 250 at alpha 100 over 255 sums to
    // 250 + 155 = 405 and is held at 255.
    const std::uint32_t rb = SaturateLanes((s & 0x00FF00FFu) + (rest & 0x00FF00FFu));
    const std::uint32_t ag = SaturateLanes(((s >> 8) & 0x00FF00FFu) + ((rest >> 8) & 0x00FF00FFu));
    return rb | (ag << 8);
}

std::uint32_t BlendConstant(std::uint32_t d, std::uint32_t s, std::uint8_t constant) {
    if (constant == 255)
        return s;
    const std::uint32_t inverse = 255u - constant;
    // The two weights add up to 255, so the sum stays in the range of Div255Lanes and is rounded
    // only once. 200 over 100 at constant 128 gives 38300 / 255, rounded to 150.
    const std::uint32_t rb =
        Div255Lanes((s & 0x00FF00FFu) * constant + (d & 0x00FF00FFu) * inverse);
    const std::uint32_t ag =
        Div255Lanes(((s >> 8) & 0x00FF00FFu) * constant + ((d >> 8) & 0x00FF00FFu) * inverse);
    return rb | (ag << 8);
}

namespace {

// One row of the drawn area from the source pixels in, contiguous in destination order.
void BlitRow(std::uint32_t* out, const std::uint32_t* in, std::int32_t count,
             const BlitParams& params) {
    switch (params.op) {
        case BlitOp::Copy:
            std::memcpy(out, in, sizeof(std::uint32_t) * static_cast<std::size_t>(count));
            break;
        case BlitOp::Keyed:
            rows::Keyed(out, in, count, params.keyArgb);
            break;
        case BlitOp::Blend:
            if (params.perPixelAlpha)
                rows::BlendOver(out, in, count, params.constantAlpha);
            else
                rows::BlendConstant(out, in, count, params.constantAlpha);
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

    // A stretched row is first gathered in destination order, from the source column of
    // every destination column of the drawn area.
    const std::int32_t count = area.Width();
    const bool oneToOne = src.Width() == dst.Width();
    std::vector<std::int32_t> columns;
    std::vector<std::uint32_t> gathered;
    if (!oneToOne) {
        columns.resize(static_cast<std::size_t>(count));
        CoordinateSteps column(area.left - dst.left, src.Width(), dst.Width());
        for (std::int32_t& c : columns) {
            c = src.left + column.Current();
            column.Next();
        }
        if (params.op != BlitOp::Copy)
            gathered.resize(static_cast<std::size_t>(count));
    }

    CoordinateSteps row(area.top - dst.top, src.Height(), dst.Height());
    std::int32_t previousRow = -1;
    for (std::int32_t y = area.top; y < area.bottom; ++y, row.Next()) {
        const std::int32_t sy = src.top + row.Current();
        std::uint32_t* out = surface.Row(y) + area.left;
        // A stretched copy repeats source rows: copy the row just written.
        if (params.op == BlitOp::Copy && sy == previousRow) {
            std::memcpy(out, surface.Row(y - 1) + area.left, sizeof(std::uint32_t) * count);
            continue;
        }
        previousRow = sy;
        const std::uint32_t* in = source.Row(sy);
        if (oneToOne) {
            in += src.left + (area.left - dst.left);
        } else {
            // A copy gathers straight into its row.
            std::uint32_t* into = params.op == BlitOp::Copy ? out : gathered.data();
            for (std::int32_t i = 0; i < count; ++i)
                into[i] = in[columns[static_cast<std::size_t>(i)]];
            if (params.op == BlitOp::Copy)
                continue;
            in = into;
        }
        BlitRow(out, in, count, params);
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
