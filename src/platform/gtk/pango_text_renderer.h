// DrawTextW on Pango and cairo: text drawn straight into the premultiplied BGRA surface
// (cairo's ARGB32 on a little-endian machine), clipped to the target's clip rectangle and,
// as DrawTextW does without DT_NOCLIP, to the text rectangle.
//
// Checklist (implemented): left / centre / right, vertical centre and bottom of a single
// line, single line, word break, end ellipsis ("..." as GDI writes it), DT_CALCRECT,
// DT_NOPREFIX and the '&' prefix (the next character underlined, "&&" a literal '&'),
// DT_NOCLIP; fonts: the Windows cell-height rule for positive heights (ascent + descent
// equals the height), em heights for negative ones, weight (700 bold), underline; the faces
// "宋体" and "微软雅黑" map to installed CJK fonts, other faces resolve through
// fontconfig. Not implemented: DT_EXPANDTABS, DT_PATH_ELLIPSIS, DT_WORD_ELLIPSIS.
//
// Threads: UI thread only (the Pango context is not shared).
#pragma once

#include <pango/pango.h>

#include <map>
#include <string>
#include <utility>

#include "platform/text_renderer.h"

namespace gtkbackend {

class PangoTextRenderer final : public platform::TextRenderer {
  public:
    PangoTextRenderer();
    ~PangoTextRenderer() override;
    PangoTextRenderer(const PangoTextRenderer&) = delete;
    PangoTextRenderer& operator=(const PangoTextRenderer&) = delete;

    int DrawTextIn(platform::DrawTarget& target, const std::wstring& text, platform::Rect& rect,
                   const platform::FontSpec& font, platform::ColorRef color,
                   std::uint32_t format) override;

    // The Pango family list a Windows face name stands for.
    static std::string FamilyFor(const std::wstring& face);
    // The line height (ascent + descent, whole pixels) the font is laid out with.
    int LineHeightOf(const platform::FontSpec& font);

  private:
    struct Metrics {
        double emPerCell = 1.0;    // em size per pixel of ascent + descent
        double ascentPerEm = 0.8;  // ascent per pixel of em size
    };
    PangoContext* Context();  // made at the first use
    const Metrics& MetricsOf(const std::string& family, int weight);
    PangoFontDescription* Describe(const platform::FontSpec& font, double* ascent);
    PangoLayout* NewLayout(const std::string& utf8, PangoFontDescription* description,
                           bool underline, int prefixIndex, std::uint32_t format, int width);

    PangoContext* context_ = nullptr;
    std::map<std::pair<std::string, int>, Metrics> metrics_;
};

}  // namespace gtkbackend
