/*
 * Measures and paints text as a grid of solid cells, so a layout test can predict each width and
 * pixel. Measuring and painting both take cell widths from CharWidth, which keeps a calculated
 * rectangle in step with what is drawn. A measuring call only writes the size into rect; any other
 * call is recorded and then painted if the target has a surface.
 */
#include "support/headless_text.h"

#include <algorithm>

namespace headless {
using namespace platform;

int HeadlessTextRenderer::CharWidth(wchar_t c, int height) {
    const int h = std::max(height, 1);
    // At height 12, 'A' is 6 wide and U+4E2D is 12.
    return static_cast<unsigned>(c) < 0x100 ? std::max(h / 2, 1) : h;
}

int HeadlessTextRenderer::TextWidth(const std::wstring& text, int height) {
    int width = 0;
    for (wchar_t c : text)
        width += CharWidth(c, height);
    return width;
}

int HeadlessTextRenderer::DrawTextIn(DrawTarget& target, const std::wstring& text, Rect& rect,
                                     const FontSpec& font, ColorRef color, std::uint32_t format) {
    const int height = std::max(font.height, 1);
    const int width = TextWidth(text, height);
    if ((format & dt::CalcRect) != 0) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return height;
    }
    draws.push_back(TextDrawCall{text, rect, font, color, format});
    if (target.surface == nullptr)
        return height;
    int x = rect.left;
    if ((format & dt::Center) != 0)
        x = rect.left + (rect.Width() - width) / 2;
    if ((format & dt::Right) != 0)
        x = rect.right - width;
    int y = rect.top;
    if ((format & dt::VCenter) != 0)
        y = rect.top + (rect.Height() - height) / 2;
    // ColorRef keeps red in the low byte, the surface in bits 16 to 23: 0x00112233 becomes
    // 0xFF332211.
    const std::uint32_t argb =
        0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    Surface& s = *target.surface;
    for (wchar_t c : text) {
        const int cw = CharWidth(c, height);
        // At height 12 a narrow cell paints 4 columns by 10 rows.
        for (int py = y + 1; py < y + height - 1; ++py) {
            for (int px = x + 1; px < x + cw - 1; ++px) {
                if (px >= rect.left && px < rect.right && py >= rect.top && py < rect.bottom &&
                    target.clip.Contains(px, py) && px >= 0 && py >= 0 && px < s.Width() &&
                    py < s.Height()) {
                    s.At(px, py) = argb;
                }
            }
        }
        x += cw;
    }
    return height;
}

}  // namespace headless
