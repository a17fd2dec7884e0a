// One line of text in its own font and colours, optionally with a hover effect (colour and
// underline), optionally sized to its text, shortened with "..." when it does not fit.
// Text goes through the platform's text renderer. UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text_renderer.h"
#include "platform/types.h"
#include "skin/zr_base_control.h"

// What a label draws with when its font was never created: the device context's font.
inline const platform::FontSpec kDeviceDefaultFont{L"System", 16, 700, false};

class CZRLabel : public CZRBaseControl {
  public:
    CZRLabel();

    bool OnMouseMove(platform::WParam keyFlags, const platform::Point& point) override;  // 3
    void Paint(platform::DrawTarget& target) override;                                   // 6

    // Its own, in slot order. "(auto width)": with m_autoWidth the right edge becomes
    // left + 800 until the next paint measures the text. Every repaint argument repaints at
    // the end, when the call changed something.
    virtual void SetText(const std::wstring& text, bool repaint);  // 18
    // Height: the explicit one when > 0, else size - 5 for "微软雅黑", else size.
    virtual void SetFontSize(int size, int explicitHeight, bool repaint);                   // 19
    virtual void SetFontFace(const std::wstring& face, bool repaint);                       // 20
    virtual void SetUnderlineHover(std::int32_t normal, std::int32_t hover, bool repaint);  // 21
    virtual void SetUnderline(std::int32_t underline, bool repaint);                        // 22
    virtual std::wstring GetText();                                                         // 23
    virtual void SetStateColors(platform::ColorRef normal, platform::ColorRef hover,
                                platform::ColorRef checked, bool repaint);  // 24
    virtual void SetHoverColors(platform::ColorRef normal, platform::ColorRef hover,
                                bool repaint);                          // 25
    virtual void SetTextColor(platform::ColorRef color, bool repaint);  // 26
    virtual void SetDisabledColor(platform::ColorRef color);            // 27
    virtual void SetBackColor(platform::ColorRef color, bool opaque);   // 28
    virtual void SetFont(std::optional<platform::FontSpec> font);       // 29
    virtual void SetFormat(std::uint32_t flags);                        // 30
    virtual void SetAutoWidth(bool on, int maximum);                    // 31
    virtual int GetTextWidth();                                         // 32
    virtual void SetBold(bool bold, bool repaint);                      // 33
    virtual void SetKeepTail(int count);                                // 34

    // What the label holds, for its tests.
    std::int32_t FontHeight() const { return m_fontHeight; }
    platform::ColorRef TextColor() const { return m_textColor; }
    bool OpaqueBack() const { return m_opaqueBack; }
    std::uint32_t Format() const { return m_format; }
    bool AutoWidth() const { return m_autoWidth; }
    std::int32_t Weight() const { return m_weight; }
    bool Hovered() const { return m_hovered; }

  protected:
    // The fields the button's own painting and colour modes use too.
    std::wstring m_text;
    std::uint32_t m_format = 0;  // DrawText flags; 0 is left aligned
    bool m_autoWidth = true;
    std::int32_t m_keepTail = 0;
    bool m_hoverFx = false;
    bool m_checkedColorMode = false;
    platform::ColorRef m_checkedColor = 0;
    platform::ColorRef m_hoverColor = 0;
    platform::ColorRef m_normalColor = 0;

    // Creates the font from the fields when they changed since it was last created.
    void EnsureFont();
    platform::FontSpec CurrentFont() const { return m_font ? *m_font : kDeviceDefaultFont; }
    platform::ColorRef CurrentTextColor() const {
        return m_enabled ? m_textColor : m_disabledColor;
    }
    // Measures text in box with DT_CALCRECT: the box's right and bottom become the text's.
    int Measure(const std::wstring& text, platform::Rect& box) const;
    // The first candidate whose measured right edge + 16 passes right, or the last one;
    // lastHeight receives the height of the last measurement.
    std::wstring Shorten(const std::wstring& text, const platform::Rect& box, int keepTail,
                         bool withTail, int* lastHeight) const;
    // Draws text in box, the box reduced at top and bottom to centre a line of height h,
    // filling the text's cells with the background colour when opaque.
    void DrawLine(platform::DrawTarget& target, const std::wstring& text, const platform::Rect& box,
                  int h, bool opaque) const;
    void MarkAutoWidth();
    void RepaintIf(bool repaint);

  private:
    std::int32_t m_fontHeight = 12;  // positive: the cell height in pixels
    std::wstring m_fontFace = L"宋体";
    std::int32_t m_underline = 0;
    platform::ColorRef m_textColor = 0;
    platform::ColorRef m_backColor = 0;
    bool m_opaqueBack = false;
    std::optional<platform::FontSpec> m_font;  // the created font; none: the device's font
    bool m_fontDirty = false;
    std::int32_t m_maxWidth = 0;  // bound of the automatic width; 0: none
    std::int32_t m_cachedWidth = -1;
    std::int32_t m_weight = 0;  // 0 normal, 700 bold
    bool m_hovered = false;
    std::int32_t m_hoverUnderline = 0;
    std::int32_t m_normalUnderline = 0;
    platform::ColorRef m_disabledColor = platform::Rgb(170, 170, 170);
};
