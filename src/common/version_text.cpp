/*
 * Parses dotted version texts into lists of numbers and compares such lists from the left.
 * IsAboveClientVersion joins the two steps and gives false when either text fails to parse.
 */
#include "common/version_text.h"

#include <algorithm>

#include "common/client_version.h"

namespace common {

std::optional<std::vector<std::uint32_t>> ParseVersionText(const std::wstring& text) {
    constexpr std::size_t kMaxDigits = 9;  // fits 32 bits
    // The list starts with one open group and each dot opens another. The count of digits belongs
    // to the open group, so an empty group is caught at the next dot or after the loop.
    std::vector<std::uint32_t> numbers{0};
    std::size_t digits = 0;
    for (const wchar_t c : text) {
        if (c == L'.') {
            if (digits == 0)
                return std::nullopt;
            numbers.push_back(0);
            digits = 0;
        } else if (c >= L'0' && c <= L'9') {
            if (++digits > kMaxDigits)
                return std::nullopt;
            numbers.back() = numbers.back() * 10 + static_cast<std::uint32_t>(c - L'0');
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    return numbers;
}

int CompareVersions(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    const std::size_t count = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t x = i < a.size() ? a[i] : 0;
        const std::uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool IsAboveClientVersion(const std::wstring& text) {
    const auto version = ParseVersionText(text);
    const auto client = ParseVersionText(kClientVersionText);
    return version && client && CompareVersions(*version, *client) > 0;
}

}  // namespace common
