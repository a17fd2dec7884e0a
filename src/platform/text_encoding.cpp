#include "platform/text_encoding.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Reads one character of wide text at i and advances i past it.
char32_t NextWide(std::wstring_view text, std::size_t& i) {
    const char32_t c = static_cast<char32_t>(text[i++]);
    if constexpr (kWideIsUtf16) {
        const char32_t unit = c & 0xFFFF;
        if (IsHighSurrogate(unit) && i < text.size()) {
            const char32_t low = static_cast<char32_t>(text[i]) & 0xFFFF;
            if (IsLowSurrogate(low)) {
                ++i;
                return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        return IsSurrogate(unit) ? kReplacement : unit;
    } else {
        return (IsSurrogate(c) || c > 0x10FFFF) ? kReplacement : c;
    }
}

void AppendWide(std::wstring& out, char32_t c) {
    if constexpr (kWideIsUtf16) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(c));
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Reads one UTF-8 sequence at i and advances i past it; an invalid sequence advances past
// its maximal valid prefix (at least one byte) and gives U+FFFD.
char32_t NextUtf8(std::string_view bytes, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    const std::uint8_t lead = byte(i++);
    if (lead < 0x80)
        return lead;
    std::size_t more = 0;
    char32_t c = 0;
    std::uint8_t low = 0x80;   // the range the second byte must fall in (no overlong forms,
    std::uint8_t high = 0xBF;  // no surrogates, nothing above U+10FFFF)
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return kReplacement;
    }
    for (std::size_t k = 0; k < more; ++k) {
        if (i >= bytes.size())
            return kReplacement;
        const std::uint8_t next = byte(i);
        const std::uint8_t min = k == 0 ? low : 0x80;
        const std::uint8_t max = k == 0 ? high : 0xBF;
        if (next < min || next > max)
            return kReplacement;
        c = (c << 6) | (next & 0x3F);
        ++i;
    }
    return c;
}

}  // namespace

std::size_t Utf16Length(std::wstring_view text) {
    if constexpr (kWideIsUtf16) {
        return text.size();
    } else {
        std::size_t units = 0;
        for (wchar_t c : text) {
            const char32_t value = static_cast<char32_t>(c);
            units += (value >= 0x10000 && value <= 0x10FFFF) ? 2 : 1;
        }
        return units;
    }
}

std::wstring_view CutToUtf16Units(std::wstring_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        const char32_t c = NextWide(text, next);
        // A lone surrogate on Windows is one unit, as is any character below U+10000.
        const std::size_t width = (c >= 0x10000) ? 2 : 1;
        if (units + width > maxUnits)
            break;
        units += width;
        i = next;
    }
    return text.substr(0, i);
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        AppendUtf8(out, NextWide(text, i));
    return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
        AppendWide(out, NextUtf8(bytes, i));
    return out;
}

std::u16string WideToUtf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextWide(text, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::wstring Utf16ToWide(std::u16string_view units) {
    std::wstring out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size();) {
        char32_t c = units[i++];
        if (IsHighSurrogate(c) && i < units.size() && IsLowSurrogate(units[i])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00);
        } else if (IsSurrogate(c)) {
            c = kReplacement;
        }
        AppendWide(out, c);
    }
    return out;
}

}  // namespace platform
