// Text at the edges. The system's text is std::wstring: UTF-16 on Windows, UTF-32 on Linux.
// Limits are counted in UTF-16 units on both, and files, GTK and curl take UTF-8, so these
// helpers count, cut and convert the same way on every platform.
//
// Invalid input never fails: a lone surrogate, a value outside Unicode, or bytes that do not
// form UTF-8 (one U+FFFD per maximal invalid sequence) become U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The number of UTF-16 units of text: two for a character outside the Basic Multilingual
// Plane, one for any other.
std::size_t Utf16Length(std::wstring_view text);

// The longest prefix of text that fits in maxUnits UTF-16 units. A surrogate pair that would
// be cut in half is left out whole.
std::wstring_view CutToUtf16Units(std::wstring_view text, std::size_t maxUnits);

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);

std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view units);

}  // namespace platform
