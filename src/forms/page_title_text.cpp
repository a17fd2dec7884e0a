#include "forms/page_title_text.h"

#include <cstdint>

namespace forms {
namespace {

bool IsBidiFormatting(wchar_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsLineBreakOrControl(wchar_t c) {
    return c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029 || c == 0x0085;
}

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// UTF-16 units of c: two for a character beyond the BMP where wchar_t holds whole
// characters (Linux), one otherwise (a surrogate of a pair counts alone on Windows).
// (A template, so that the branch of the other wchar_t size is never compiled.)
template <typename Char>
std::size_t Utf16Units(Char c) {
    if constexpr (sizeof(Char) > 2)
        return static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
    else
        return 1;
}

}  // namespace

std::wstring ShownPageTitle(const std::wstring& title) {
    std::wstring shown;
    std::size_t units = 0;
    for (const wchar_t c : title) {
        if (IsBidiFormatting(c))
            continue;
        const std::size_t size = Utf16Units(c);
        if (units + size > kMaxPageTitleUnits)
            break;
        shown.push_back(IsLineBreakOrControl(c) ? L' ' : c);
        units += size;
    }
    // A cut between the two halves of a pair leaves no half behind.
    if (units == kMaxPageTitleUnits && !shown.empty() && IsHighSurrogate(shown.back()))
        shown.pop_back();
    return shown;
}

}  // namespace forms
