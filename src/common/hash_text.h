// Text at the hashing edge: the narrow text that is hashed and the digest as hexadecimal.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace common {

// False for null; otherwise true and text up to its terminator as narrow text in out: in
// the ANSI code page where the platform has one (Windows: MachineFacts::ToAnsiCodePage), UTF-8
// elsewhere (Linux, the headless platform), where a lone surrogate becomes U+FFFD.
bool WideToAnsi(const wchar_t* text, std::string& out);

// 32 lower-case hexadecimal characters: each byte's high four bits, then its low four.
std::string DigestToHex(std::span<const std::uint8_t, 16> digest);

}  // namespace common
