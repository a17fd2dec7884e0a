#include "skin/zr_label.h"

#include <algorithm>

#include "platform/platform.h"
#include "skin/skin_blit.h"

using platform::ColorRef;
using platform::DrawTarget;
using platform::FontSpec;
using platform::Point;
using platform::Rect;
using platform::WParam;

namespace {

constexpr int kProvisionalWidth = 800;
// Pixels added to a candidate's right edge in Shorten, so that the search stops before the text
// reaches the edge of the box.
constexpr int kShortenSlack = 16;
const std::wstring kEllipsis = L"...";

// Looked up through platform::Current() on each use; no renderer reference is held between calls.
platform::TextRenderer& Text() {
    return platform::Current().Text();
}

}  // namespace

CZRLabel::CZRLabel() {
    m_typeName = L"CZRLabel";
}

// Gives the label a wide rectangle while its real width is unknown. Paint replaces it with the
// measured one. Without automatic width the rectangle belongs to the owner and stays untouched.
void CZRLabel::MarkAutoWidth() {
    if (m_autoWidth)
        m_rect.right = m_rect.left + kProvisionalWidth;
}

void CZRLabel::RepaintIf(bool repaint) {
    if (repaint)
        Invalidate();
}

void CZRLabel::SetText(const std::wstring& text, bool repaint) {
    MarkAutoWidth();
    m_text = text;
    m_fontDirty = true;
    // A negative value means "not measured", because 0 is a valid width for empty text.
    m_cachedWidth = -1;
    RepaintIf(repaint);
}

// The face is consulted at the time of this call only, so set the face before the size. With
// "微软雅黑" already set, size 17 gives height 12; a later SetFontFace leaves the height as it is. An
// explicit height of 0 or less counts as not given.
void CZRLabel::SetFontSize(int size, int explicitHeight, bool repaint) {
    MarkAutoWidth();
    if (explicitHeight > 0) {
        m_fontHeight = explicitHeight;
    } else if (m_fontFace == L"微软雅黑") {
        m_fontHeight = size - 5;
    } else {
        m_fontHeight = size;
    }
    m_fontDirty = true;
    RepaintIf(repaint);
}

void CZRLabel::SetFontFace(const std::wstring& face, bool repaint) {
    MarkAutoWidth();
    m_fontFace = face;
    m_fontDirty = true;
    RepaintIf(repaint);
}

void CZRLabel::SetUnderlineHover(std::int32_t normal, std::int32_t hover, bool repaint) {
    m_hoverFx = true;
    m_normalUnderline = normal;
    m_hoverUnderline = hover;
    m_underline = normal;
    RepaintIf(repaint);
}

void CZRLabel::SetUnderline(std::int32_t underline, bool repaint) {
    m_underline = underline;
    m_fontDirty = true;
    RepaintIf(repaint);
}

std::wstring CZRLabel::GetText() {
    return m_text;
}

void CZRLabel::SetStateColors(ColorRef normal, ColorRef hover, ColorRef checked, bool repaint) {
    m_hoverFx = true;
    m_checkedColorMode = true;
    m_normalColor = normal;
    m_hoverColor = hover;
    m_checkedColor = checked;
    // The label starts in its normal look; OnMouseMove switches to the hover colour when the
    // pointer next enters.
    m_textColor = normal;
    RepaintIf(repaint);
}

void CZRLabel::SetHoverColors(ColorRef normal, ColorRef hover, bool repaint) {
    m_hoverFx = true;
    m_normalColor = normal;
    m_hoverColor = hover;
    m_textColor = normal;
    RepaintIf(repaint);
}

void CZRLabel::SetTextColor(ColorRef color, bool repaint) {
    // An unchanged colour ends the call before any repaint is asked for, even with repaint true.
    if (color == m_textColor)
        return;
    m_textColor = color;
    m_fontDirty = true;
    RepaintIf(repaint);
}

void CZRLabel::SetDisabledColor(ColorRef color) {
    m_disabledColor = color;
}

void CZRLabel::SetBackColor(ColorRef color, bool opaque) {
    if (color == m_backColor)
        return;
    m_backColor = color;
    m_opaqueBack = opaque;
    Invalidate();
}

// The given font stays in use only while m_fontDirty is false: the next EnsureFont after a setter
// raised the flag builds a new one from the fields. Passing no value makes CurrentFont fall back
// to kDeviceDefaultFont.
void CZRLabel::SetFont(std::optional<FontSpec> font) {
    m_font = std::move(font);
}

// Alignment needs a box wider than its text, so non-zero flags end automatic width. Passing 0 does
// not turn it back on; SetAutoWidth does.
void CZRLabel::SetFormat(std::uint32_t flags) {
    m_format = flags;
    if (flags != 0)
        m_autoWidth = false;
}

void CZRLabel::SetAutoWidth(bool on, int maximum) {
    m_autoWidth = on;
    m_maxWidth = maximum;
}

int CZRLabel::GetTextWidth() {
    if (m_cachedWidth >= 0)
        return m_cachedWidth;
    EnsureFont();
    // Measured on a copy, so that asking for the width leaves the label's own rectangle alone.
    Rect measured = m_rect;
    Measure(m_text, measured);
    int w = measured.right - measured.left;
    if (m_maxWidth != 0 && m_maxWidth < w)
        w = m_maxWidth;
    m_cachedWidth = w;
    return w;
}

void CZRLabel::SetBold(bool bold, bool repaint) {
    // Weight 0 stands for "not bold" and becomes 400 in EnsureFont; comparing the stored form
    // keeps a repeated call from rebuilding the font.
    const std::int32_t weight = bold ? 700 : 0;
    if (m_weight == weight)
        return;
    m_weight = weight;
    m_fontDirty = true;
    RepaintIf(repaint);
}

void CZRLabel::SetKeepTail(int count) {
    m_keepTail = count;
}

void CZRLabel::EnsureFont() {
    if (!m_fontDirty)
        return;
    // Weight 0 asks for the default weight, which is normal.
    m_font = FontSpec{m_fontFace, m_fontHeight, m_weight == 0 ? 400 : m_weight, m_underline != 0};
    m_fontDirty = false;
}

int CZRLabel::Measure(const std::wstring& text, Rect& box) const {
    // A target without a surface is enough, since CalcRect makes the renderer compute the box
    // instead of drawing. The label's format flags are kept so that measuring and drawing lay the
    // text out alike.
    DrawTarget none;
    return Text().DrawTextIn(none, text, box, CurrentFont(), CurrentTextColor(),
                             m_format | platform::dt::CalcRect);
}

std::wstring CZRLabel::Shorten(const std::wstring& text, const Rect& box, int keepTail,
                               bool withTail, int* lastHeight) const {
    const std::size_t length = text.size();
    std::wstring tail;
    if (withTail && keepTail > 0) {
        // When the tail would cover the whole text there is nothing to cut, so the text returns
        // unmeasured and lastHeight is not written.
        if (static_cast<std::size_t>(keepTail) >= length)
            return text;
        tail = text.substr(length - static_cast<std::size_t>(keepTail));
    }
    const std::size_t kept = withTail ? static_cast<std::size_t>(std::max(keepTail, 0)) : 0;
    std::wstring candidate = kEllipsis + tail;
    // Grows the head one character at a time. With box.right 100 and candidates ending at 70, 80
    // and 90, the third is returned, since 90 + 16 passes 100 while 80 + 16 does not. If none
    // passes, "ABCD" without a tail ends as "ABC...". Even the shortest candidate, "..." plus the
    // tail, is returned when it is already too wide.
    for (std::size_t i = 1;; ++i) {
        Rect measured = box;
        const int h = Measure(candidate, measured);
        if (lastHeight != nullptr)
            *lastHeight = h;
        if (measured.right + kShortenSlack > box.right)
            return candidate;
        // The label tries up to length - 1 characters; the button while tail + i < length.
        if (withTail ? kept + i >= length : i >= length)
            return candidate;
        candidate = text.substr(0, i) + kEllipsis + tail;
    }
}

void CZRLabel::DrawLine(DrawTarget& target, const std::wstring& text, const Rect& box, int h,
                        bool opaque) const {
    Rect drawBox = box;
    const int inset = (box.Height() - h) / 2;
    drawBox.top += inset;
    drawBox.bottom -= inset;
    if (opaque && target.surface != nullptr) {
        // The opaque background mode fills the cells of the text drawn, within the box.
        Rect measured = drawBox;
        Measure(text, measured);
        const int w = measured.Width();
        Rect cells = drawBox;
        if ((m_format & platform::dt::Center) != 0) {
            cells.left = drawBox.left + (drawBox.Width() - w) / 2;
        } else if ((m_format & platform::dt::Right) != 0) {
            cells.left = drawBox.right - w;
        }
        cells.right = cells.left + w;
        cells.bottom = std::min(drawBox.bottom, cells.top + h);
        const Rect fill{std::max(cells.left, drawBox.left), cells.top,
                        std::min(cells.right, drawBox.right), cells.bottom};
        skin::FillOpaque(target, fill, 0xFF000000u | skin::RgbOfColorRef(m_backColor));
    }
    Rect textBox = drawBox;
    Text().DrawTextIn(target, text, textBox, CurrentFont(), CurrentTextColor(), m_format);
}

void CZRLabel::Paint(DrawTarget& target) {
    if (!m_visible)
        return;
    EnsureFont();
    Rect measured = m_rect;
    const int h = Measure(m_text, measured);
    // With left 10, a measured right edge of 130 and a maximum of 100, the width of 120 is cut to
    // 100 and the right edge becomes 110. The test below then sees 130 > 110 and shortens the
    // text. Without a maximum the rectangle fits the text exactly and no shortening follows.
    if (m_autoWidth) {
        const int w = measured.right - m_rect.left;
        m_rect.right = m_rect.left + (m_maxWidth > 0 && w > m_maxWidth ? m_maxWidth : w);
    }
    std::wstring text = m_text;
    if (measured.right > m_rect.right)
        text = Shorten(m_text, m_rect, 0, false, nullptr);
    // The height h still comes from the full text, so a shortened line keeps the same vertical
    // position.
    DrawLine(target, text, m_rect, h, m_opaqueBack);
}

bool CZRLabel::OnMouseMove(WParam, const Point& point) {
    const bool inside = HitTest(point);
    if (inside)
        ShowCursor();
    if (m_hoverFx) {
        // m_hovered limits the work to the moves that cross the edge; further moves on the same
        // side change nothing.
        if (inside && !m_hovered) {
            m_hovered = true;
            // The underline is stored without a repaint because the colour call after it asks for
            // one when the colour differs. It also marks the font dirty, so the next paint builds
            // the font with the new underline.
            SetUnderline(m_hoverUnderline, false);
            SetTextColor(m_hoverColor, true);
        } else if (!inside && m_hovered) {
            m_hovered = false;
            SetUnderline(m_normalUnderline, false);
            SetTextColor(m_normalColor, true);
        }
    }
    return false;
}
