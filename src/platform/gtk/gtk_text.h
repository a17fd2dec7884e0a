// UTF-8 <-> wide text at the GTK edge. wchar_t is UTF-32 on Linux.
#pragma once

#include <string>

namespace gtkbackend {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace gtkbackend
