#include "platform/gtk/pango_text_renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gtk/gtk_text.h"

namespace gtkbackend {
using namespace platform;

namespace {

constexpr int kDefaultCellHeight = 12;  // CreateFontW with height 0
constexpr double kMeasureEm = 100.0;    // size the font metrics are read at
const wchar_t* const kEllipsis = L"...";

// DrawTextW's prefix rule: '&' underlines the next character and is not drawn; "&&" is
// one '&'. Answers the stripped text and the index of the underlined character, or -1.
std::wstring StripPrefix(const std::wstring& text, int& underlined) {
    // For example "A&&B&C" gives "A&BC" with underlined 3: the pair leaves one '&', and the single
    // one marks the C. With several single prefixes the last one wins, since each overwrites the
    // index.
    std::wstring out;
    underlined = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != L'&')
                underlined = static_cast<int>(out.size());
        } else if (text[i] == L'&') {
            continue;  // a trailing '&' draws nothing
        }
        out.push_back(text[i]);
    }
    return out;
}

// Zero or less means no preference and becomes normal weight; other values are held to 100..1000,
// so 700 stays bold and 5000 becomes 1000.
int WeightOf(int weight) {
    return weight <= 0 ? PANGO_WEIGHT_NORMAL : std::clamp(weight, 100, 1000);
}

}  // namespace

PangoTextRenderer::PangoTextRenderer() = default;

PangoTextRenderer::~PangoTextRenderer() {
    if (context_ != nullptr)
        g_object_unref(context_);
}

PangoContext* PangoTextRenderer::Context() {
    if (context_ != nullptr)
        return context_;
    // Made at the first text, not with the platform: the font map starts fontconfig on a
    // thread of its own, which the starts that draw no text (the report paths, the desktop
    // toggle) need not pay for.
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Grey antialiasing (no subpixel colour fringes on a surface that may be transparent)
    // and whole-pixel advances, so widths are integers as GDI's are.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_language(context_, pango_language_from_string("zh-cn"));
    return context_;
}

// A result may be a comma-separated list, which Pango tries in order; the generic name at the end
// of the mapped lists catches machines with none of the named fonts.
std::string PangoTextRenderer::FamilyFor(const std::wstring& face) {
    if (face == L"宋体" || face == L"新宋体" || face == L"SimSun" || face == L"NSimSun")
        return "Noto Serif CJK SC,AR PL UMing CN,WenQuanYi Micro Hei,serif";
    if (face == L"微软雅黑" || face == L"Microsoft YaHei")
        return "Noto Sans CJK SC,WenQuanYi Micro Hei,sans-serif";
    if (face.empty())
        return "sans-serif";
    return ToUtf8(face);  // fontconfig finds it or a substitute
}

const PangoTextRenderer::Metrics& PangoTextRenderer::MetricsOf(const std::string& family,
                                                               int weight) {
    const auto key = std::make_pair(family, weight);
    auto it = metrics_.find(key);
    if (it != metrics_.end())
        return it->second;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
    pango_font_description_set_absolute_size(d, kMeasureEm * PANGO_SCALE);
    PangoFontMetrics* m = pango_context_get_metrics(Context(), d, nullptr);
    const double ascent = pango_font_metrics_get_ascent(m) / double(PANGO_SCALE);
    const double descent = pango_font_metrics_get_descent(m) / double(PANGO_SCALE);
    pango_font_metrics_unref(m);
    pango_font_description_free(d);
    Metrics result;
    if (ascent + descent > 0.0) {
        result.emPerCell = kMeasureEm / (ascent + descent);
        result.ascentPerEm = ascent / kMeasureEm;
    }
    return metrics_.emplace(key, result).first->second;
}

// The caller owns the returned description and must free it; ascent may be null. With the ratios
// 0.833 and 0.88, height 12 gives an em of 10 pixels and an ascent of 8.8, while height -12 gives
// an em of 12.
PangoFontDescription* PangoTextRenderer::Describe(const FontSpec& font, double* ascent) {
    const std::string family = FamilyFor(font.face);
    const int weight = WeightOf(font.weight);
    const Metrics& m = MetricsOf(family, weight);
    // CreateFontW: a positive height is the cell (ascent + descent), a negative one the em.
    double em = 0.0;
    if (font.height > 0)
        em = font.height * m.emPerCell;
    else if (font.height < 0)
        em = -font.height;
    else
        em = kDefaultCellHeight * m.emPerCell;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
    // An absolute size is in device units, so the screen's DPI does not scale it; rounding happens
    // in Pango units, 1/1024 of a pixel.
    pango_font_description_set_absolute_size(d, std::round(em * PANGO_SCALE));
    if (ascent != nullptr)
        *ascent = em * m.ascentPerEm;
    return d;
}

// A positive height is already the cell height. A negative one is an em converted back: -10 at
// emPerCell 0.833 gives 12. Height 0 comes out as kDefaultCellHeight, as the ratio cancels. The
// result is at least 1.
int PangoTextRenderer::LineHeightOf(const FontSpec& font) {
    if (font.height > 0)
        return font.height;
    const Metrics& m = MetricsOf(FamilyFor(font.face), WeightOf(font.weight));
    const double em = font.height < 0 ? -font.height : kDefaultCellHeight * m.emPerCell;
    return std::max(1, static_cast<int>(std::lround(em / m.emPerCell)));
}

PangoLayout* PangoTextRenderer::NewLayout(const std::string& utf8,
                                          PangoFontDescription* description, bool underline,
                                          int prefixIndex, std::uint32_t format, int width) {
    PangoLayout* layout = pango_layout_new(Context());
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_font_description(layout, description);
    PangoAttrList* attrs = pango_attr_list_new();
    if (underline) {
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    } else if (prefixIndex >= 0) {
        const char* start = g_utf8_offset_to_pointer(utf8.c_str(), prefixIndex);
        if (start < utf8.c_str() + utf8.size()) {
            PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            a->start_index = static_cast<guint>(start - utf8.c_str());
            a->end_index = static_cast<guint>(g_utf8_next_char(start) - utf8.c_str());
            pango_attr_list_insert(attrs, a);
        }
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    if ((format & dt::SingleLine) != 0) {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    } else if ((format & dt::WordBreak) != 0 && width > 0) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if ((format & dt::Center) != 0)
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    else if ((format & dt::Right) != 0)
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
    return layout;
}

int PangoTextRenderer::DrawTextIn(DrawTarget& target, const std::wstring& text, Rect& rect,
                                  const FontSpec& font, ColorRef color, std::uint32_t format) {
    int prefixIndex = -1;
    std::wstring shown = (format & dt::NoPrefix) != 0 ? text : StripPrefix(text, prefixIndex);
    const bool single = (format & dt::SingleLine) != 0;
    const int lineHeight = LineHeightOf(font);
    if (shown.empty()) {
        if ((format & dt::CalcRect) != 0) {
            rect.right = rect.left;
            rect.bottom = rect.top + lineHeight;
        }
        return lineHeight;
    }
    double ascent = 0.0;
    PangoFontDescription* description = Describe(font, &ascent);
    auto layoutOf = [&](const std::wstring& s) {
        return NewLayout(ToUtf8(s), description, font.underline, prefixIndex, format, rect.Width());
    };
    PangoLayout* layout = layoutOf(shown);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);

    if ((format & dt::EndEllipsis) != 0 && logical.width > rect.Width()) {
        // The longest start of the text that still fits with "..." after it.
        std::size_t lo = 0;
        std::size_t hi = shown.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            PangoLayout* probe = layoutOf(shown.substr(0, mid) + kEllipsis);
            PangoRectangle r;
            pango_layout_get_pixel_extents(probe, nullptr, &r);
            g_object_unref(probe);
            if (r.width <= rect.Width())
                lo = mid;
            else
                hi = mid - 1;
        }
        shown = shown.substr(0, lo) + kEllipsis;
        if (prefixIndex >= static_cast<int>(lo))
            prefixIndex = -1;
        g_object_unref(layout);
        layout = layoutOf(shown);
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
    }
    const int textWidth = logical.width;
    const int lines = single ? 1 : std::max(1, pango_layout_get_line_count(layout));
    const int textHeight = lines * lineHeight;

    if ((format & dt::CalcRect) != 0) {
        rect.right = rect.left + textWidth;
        rect.bottom = rect.top + textHeight;
    } else if (target.surface != nullptr && !target.surface->IsEmpty()) {
        Surface& s = *target.surface;
        Rect clip =
            platform::Intersection(target.clip, Rect{0, 0, s.LogicalWidth(), s.LogicalHeight()});
        if ((format & dt::NoClip) == 0)
            clip = platform::Intersection(clip, rect);
        if (!clip.IsEmpty()) {
            int x = rect.left;
            if ((format & dt::Center) != 0)
                x = rect.left + (rect.Width() - textWidth) / 2;
            else if ((format & dt::Right) != 0)
                x = rect.right - textWidth;
            int y = rect.top;
            if (single && (format & dt::VCenter) != 0)
                y = rect.top + (rect.Height() - textHeight) / 2;
            else if (single && (format & dt::Bottom) != 0)
                y = rect.bottom - textHeight;
            // The first baseline sits at the font's ascent below the top, as in a GDI cell,
            // even where a fallback font for some characters has a taller ascent.
            const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
            cairo_surface_t* image = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(s.Data()), CAIRO_FORMAT_ARGB32, s.Width(),
                s.Height(), s.PitchBytes());
            // Logical coordinates on the device pixels: cairo draws the glyphs at the scale.
            cairo_surface_set_device_scale(image, s.Scale(), s.Scale());
            cairo_t* cr = cairo_create(image);
            cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
            cairo_clip(cr);
            cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                 ((color >> 16) & 0xFF) / 255.0);
            cairo_move_to(cr, x - logical.x, y + std::round(ascent) - std::round(baseline));
            pango_cairo_show_layout(cr, layout);
            cairo_destroy(cr);
            cairo_surface_flush(image);
            cairo_surface_destroy(image);
        }
    }
    g_object_unref(layout);
    pango_font_description_free(description);
    return textHeight;
}

}  // namespace gtkbackend
