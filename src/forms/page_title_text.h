// The text a title label shows for a page's title. The page chooses its title, so it may
// be megabytes long or carry bidirectional controls that reorder what the label shows
// (a right-to-left override turning "gnp.exe" into "exe.png"). The shown text keeps at
// most kMaxPageTitleUnits UTF-16 units, far more than a title label holds, has its
// explicit bidirectional formatting characters (embeddings, overrides, isolates and their
// ends, U+202A-U+202E, U+2066-U+2069) removed, so that its letters take their own
// directions only, and has line breaks and other control characters turned into spaces,
// so that it stays one line. Any thread.
#pragma once

#include <cstddef>
#include <string>

namespace forms {

inline constexpr std::size_t kMaxPageTitleUnits = 512;

std::wstring ShownPageTitle(const std::wstring& title);

}  // namespace forms
