#include "skin/blit_rows.h"

#include "skin/skin_blit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace skin::rows {
namespace {

#if defined(__SSE2__)
// Four pixels' channels as 16-bit lanes, two pixels a register.
struct Wide {
    __m128i lo, hi;
};

Wide Widen(__m128i v) {
    const __m128i zero = _mm_setzero_si128();
    return Wide{_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)};
}

// d255 of every lane, each at most 255 * 255: ((t + (t >> 8)) >> 8) with t = x + 128 is
// exactly (x + 127) / 255 there, and no step leaves 16 bits.
__m128i Div255(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Every lane times its factor (at most 255), rounded by d255.
Wide Scale(Wide v, __m128i kLo, __m128i kHi) {
    return Wide{Div255(_mm_mullo_epi16(v.lo, kLo)), Div255(_mm_mullo_epi16(v.hi, kHi))};
}

__m128i Narrow(Wide v) {
    return _mm_packus_epi16(v.lo, v.hi);
}

// 255 minus each pixel's alpha, in all four lanes of that pixel.
__m128i InverseAlpha(__m128i channels) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xFF), 0xFF);
    return _mm_sub_epi16(_mm_set1_epi16(255), alpha);
}

__m128i Load(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store(std::uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

}  // namespace

void Keyed(std::uint32_t* out, const std::uint32_t* in, std::int32_t count, std::uint32_t key) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = Load(in + i);
        const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(s, rgb), keys);
        Store(out + i,
              _mm_or_si128(_mm_and_si128(keyed, Load(out + i)), _mm_andnot_si128(keyed, s)));
    }
#endif
    for (; i < count; ++i) {
        if ((in[i] & 0x00FFFFFF) != key)
            out[i] = in[i];
    }
}

void BlendOver(std::uint32_t* out, const std::uint32_t* in, std::int32_t count,
               std::uint8_t constant) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi16(constant);
    for (; i + 4 <= count; i += 4) {
        Wide s = Widen(Load(in + i));
        if (constant != 255)
            s = Scale(s, c, c);
        const Wide rest = Scale(Widen(Load(out + i)), InverseAlpha(s.lo), InverseAlpha(s.hi));
        Store(out + i, _mm_adds_epu8(Narrow(s), Narrow(rest)));
    }
#endif
    for (; i < count; ++i)
        out[i] = skin::BlendOver(out[i], in[i], constant);
}

void BlendConstant(std::uint32_t* out, const std::uint32_t* in, std::int32_t count,
                   std::uint8_t constant) {
    if (constant == 255) {
        for (std::int32_t i = 0; i < count; ++i)
            out[i] = in[i];
        return;
    }
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi16(constant);
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - constant));
    for (; i + 4 <= count; i += 4) {
        const Wide s = Widen(Load(in + i));
        const Wide d = Widen(Load(out + i));
        // Each lane's sum is at most 255 * 255: the two factors add up to 255.
        const Wide sum{_mm_add_epi16(_mm_mullo_epi16(s.lo, c), _mm_mullo_epi16(d.lo, inverse)),
                       _mm_add_epi16(_mm_mullo_epi16(s.hi, c), _mm_mullo_epi16(d.hi, inverse))};
        Store(out + i, Narrow(Wide{Div255(sum.lo), Div255(sum.hi)}));
    }
#endif
    for (; i < count; ++i)
        out[i] = skin::BlendConstant(out[i], in[i], constant);
}

}  // namespace skin::rows
