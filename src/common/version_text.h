// Versions as the update INI and the last-upgrade record write them: numbers joined by ".".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace common {

// The numbers of a version text such as "3.0.0.1": one or more groups of 1 to 9 decimal
// digits joined by single dots, nothing else (no blanks, no sign, no empty group); nothing
// for any other text.
std::optional<std::vector<std::uint32_t>> ParseVersionText(const std::wstring& text);

// Compares two parsed versions number by number, a missing number counting as 0 ("3.0"
// equals "3.0.0.0"): below 0, 0 or above 0 as a is below, equal to or above b.
int CompareVersions(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

// Whether text is a version above the running client's own (kClientVersionText). A text
// that is no version is not above anything.
bool IsAboveClientVersion(const std::wstring& text);

}  // namespace common
