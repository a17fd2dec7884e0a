// DrawTextW on GDI, into the core's premultiplied surfaces.
//
// Checklist (implemented): every DrawTextW format the core passes (alignment, single line,
// word break, end ellipsis, DT_CALCRECT, DT_NOPREFIX and the '&' prefix, DT_NOCLIP), drawn
// by DrawTextW itself; fonts by CreateFontW with the face ("宋体", "微软雅黑" or any other),
// the cell height (positive) or em height (negative), weight and underline, cached per
// font. The text is drawn white on black into a DIB section covering the clipped rectangle
// with grey antialiasing (ANTIALIASED_QUALITY: no ClearType colour fringes, which a surface
// that may be transparent cannot carry); the grey level is each pixel's coverage, and the
// colour is blended source-over into the surface with that coverage, alpha included, so
// text on transparent pixels gets the alpha it covers.
// Not implemented: tab expansion and path or word ellipses (the core uses none).
//
// Threads: UI thread only (the memory DC and fonts are not shared).
#pragma once

#include <windows.h>

#include <vector>

#include "platform/text_renderer.h"

namespace win32backend {

class GdiTextRenderer final : public platform::TextRenderer {
  public:
    GdiTextRenderer();
    ~GdiTextRenderer() override;
    GdiTextRenderer(const GdiTextRenderer&) = delete;
    GdiTextRenderer& operator=(const GdiTextRenderer&) = delete;

    int DrawTextIn(platform::DrawTarget& target, const std::wstring& text, platform::Rect& rect,
                   const platform::FontSpec& font, platform::ColorRef color,
                   std::uint32_t format) override;

  private:
    HFONT FontFor(const platform::FontSpec& font);

    HDC dc_ = nullptr;  // a memory DC on the screen
    std::vector<std::pair<platform::FontSpec, HFONT>> fonts_;
};

}  // namespace win32backend
