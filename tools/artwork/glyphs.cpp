/*
 * Turns UTF-8 text into antialiased coverage using stb_truetype. The constructor reads the whole
 * font file and prepares the face; Render then decodes the string, walks it once to place the pens
 * and size the mask, and walks it again to rasterise and add the glyphs. Ok() has to be true
 * before Render is called, since Render uses the prepared face without checking it.
 */
#include "glyphs.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace art {
namespace {

// The lead byte tells how many bytes follow, and each of those adds six bits: E5 AE 98 starts as
// 5, becomes 0x16E and ends as 0x5B98. Text is not validated, and a sequence cut off at the end
// yields the bits read so far.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
        char32_t cp = extra == 0   ? b
                      : extra == 1 ? (b & 0x1F)
                      : extra == 2 ? (b & 0x0F)
                                   : (b & 0x07);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

}  // namespace

Font::Font(const std::string& path, int index) {
    std::ifstream in(path, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data_.empty())
        return;
    // stb_truetype keeps pointers into data_ instead of copying it, so the buffer must stay
    // unchanged for as long as info_ is used.
    auto* info = new stbtt_fontinfo;
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), index);
    ok_ = offset >= 0 && stbtt_InitFont(info, data_.data(), offset) != 0;
    info_ = info;
}

Font::~Font() {
    delete static_cast<stbtt_fontinfo*>(info_);
}

Mask Font::Render(const std::string& utf8, float pixelHeight, float spacing, int margin,
                  int* baseline) const {
    const auto* info = static_cast<const stbtt_fontinfo*>(info_);
    // Laid out and rasterised in device pixels; the mask's logical size is rounded up.
    const int k = PixelScale();
    pixelHeight *= static_cast<float>(k);
    spacing *= static_cast<float>(k);
    margin *= k;
    const float scale = stbtt_ScaleForPixelHeight(info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    const std::vector<char32_t> text = Decode(utf8);
    // Lay out first to know the extent.
    std::vector<float> pen;
    float x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        pen.push_back(x);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(text[i]), &advance, &bearing);
        x += advance * scale + spacing;
        if (i + 1 < text.size()) {
            x += scale * stbtt_GetCodepointKernAdvance(info, static_cast<int>(text[i]),
                                                       static_cast<int>(text[i + 1]));
        }
    }
    // The baseline falls on a logical row: rows above it pad it to a multiple of the scale.
    const int top = (k - (margin + static_cast<int>(std::ceil(ascent * scale))) % k) % k;
    // With k 2, a device margin of 4 and an ascent of 19, top is 1 and base is 20, so margin +
    // base is 24 and the reported baseline is exactly row 12.
    const int base = top + static_cast<int>(std::ceil(ascent * scale));
    // Spacing was added after the last glyph as well, so it is taken off again here.
    const int width = static_cast<int>(std::ceil(x - spacing)) + 2 * margin + 2;
    const int height = base + static_cast<int>(std::ceil(-descent * scale)) + 2 * margin + 1;
    Mask mask((width + k - 1) / k, (height + k - 1) / k);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The fraction of the pen position goes to the rasteriser and the whole part to ox, so
        // letters are not snapped to whole pixels and their gaps stay even.
        const float shift = pen[i] - std::floor(pen[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(info, static_cast<int>(text[i]), scale, scale, shift, 0,
                                            &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0)
            continue;
        std::vector<unsigned char> glyph(static_cast<std::size_t>(gw) * gh);
        stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, scale, scale, shift, 0,
                                          static_cast<int>(text[i]));
        const int ox = margin + 1 + static_cast<int>(std::floor(pen[i])) + x0;
        const int oy = margin + base + y0;
        for (int gy = 0; gy < gh; ++gy) {
            for (int gx = 0; gx < gw; ++gx) {
                const int mx = ox + gx, my = oy + gy;
                if (mx < 0 || my < 0 || mx >= mask.pw || my >= mask.ph)
                    continue;
                // Boxes of neighbouring glyphs may overlap, so coverage is added instead of
                // overwritten, and capped at 1.
                mask.At(mx, my) = std::min(1.0f, mask.At(mx, my) + glyph[gy * gw + gx] / 255.0f);
            }
        }
    }
    if (baseline != nullptr)
        *baseline = (margin + base) / k;
    return mask;
}

}  // namespace art
