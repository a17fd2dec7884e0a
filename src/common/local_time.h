// Local time as text.
#pragma once

#include <cstdint>
#include <string>

namespace common {

// time (seconds since 1970) as local time, formatted by std::wcsftime with format (strftime
// patterns) into 128 UTF-16 units. Empty for a null format, a time that cannot be converted,
// or a text that is empty or needs more than 127 units (nothing is cut).
std::wstring FormatLocalTime(const wchar_t* format, std::int64_t time);

}  // namespace common
