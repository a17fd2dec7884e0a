// Text at the hashing edge: the narrow text that is hashed and the digest as hexadecimal.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace common {

// False for null; otherwise true and text up to its terminator as narrow text in out.
// Narrow text is UTF-8 in every build: portable code cannot reach the Windows ANSI code
// page, so the Windows build hashes the same bytes as Linux (on a Windows machine whose ANSI
// code page is not UTF-8, non-ASCII text therefore differs from a WideCharToMultiByte(CP_ACP)
// conversion). A lone surrogate becomes U+FFFD.
bool WideToAnsi(const wchar_t* text, std::string& out);

// 32 lower-case hexadecimal characters: each byte's high four bits, then its low four.
std::string DigestToHex(std::span<const std::uint8_t, 16> digest);

}  // namespace common
