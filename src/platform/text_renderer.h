// Text drawn into a surface with a system font (GDI DrawTextW on Windows, Pango on Linux).
// Threads: UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/surface.h"
#include "platform/types.h"

namespace platform {

namespace dt {  // DrawText formats, Win32 values
inline constexpr std::uint32_t Left = 0x0000;
inline constexpr std::uint32_t Center = 0x0001;
inline constexpr std::uint32_t Right = 0x0002;
inline constexpr std::uint32_t VCenter = 0x0004;
inline constexpr std::uint32_t Bottom = 0x0008;
inline constexpr std::uint32_t WordBreak = 0x0010;
inline constexpr std::uint32_t SingleLine = 0x0020;
inline constexpr std::uint32_t NoClip = 0x0100;
inline constexpr std::uint32_t CalcRect = 0x0400;
inline constexpr std::uint32_t NoPrefix = 0x0800;
inline constexpr std::uint32_t EndEllipsis = 0x8000;
}  // namespace dt

// A logical font as CreateFontW takes it: a positive height is the cell height in pixels.
struct FontSpec {
    std::wstring face;
    int height = 12;
    int weight = 400;  // 700 is bold
    bool underline = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    // DrawTextW: draws text into rect with the dt:: format in the given colour, clipped to
    // the target. With dt::CalcRect it draws nothing and extends rect's right and bottom to
    // the text's extent. Answers the text height.
    virtual int DrawTextIn(DrawTarget& target, const std::wstring& text, Rect& rect,
                           const FontSpec& font, ColorRef color, std::uint32_t format) = 0;
};

}  // namespace platform
