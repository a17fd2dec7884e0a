// A deterministic text renderer for layout tests: every character is a cell of fixed
// size, so widths and heights are exact. A character below U+0100 is height / 2 pixels
// wide (at least 1), any other is height pixels wide; a line is height pixels high. Each
// drawn character fills its cell, inset by one pixel, with the text colour.
#pragma once

#include <string>
#include <vector>

#include "platform/text_renderer.h"

namespace headless {

struct TextDrawCall {
    std::wstring text;
    platform::Rect rect;
    platform::FontSpec font;
    platform::ColorRef color = 0;
    std::uint32_t format = 0;
};

class HeadlessTextRenderer final : public platform::TextRenderer {
  public:
    static int CharWidth(wchar_t c, int height);
    static int TextWidth(const std::wstring& text, int height);

    std::vector<TextDrawCall> draws;  // every call without dt::CalcRect

    int DrawTextIn(platform::DrawTarget& target, const std::wstring& text, platform::Rect& rect,
                   const platform::FontSpec& font, platform::ColorRef color,
                   std::uint32_t format) override;
};

}  // namespace headless
