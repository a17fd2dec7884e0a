/*
 * Narrows wide text for hashing, falling back to UTF-8 when the platform gives no ANSI text, and
 * spells digests in hexadecimal.
 */
#include "common/hash_text.h"

#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace common {

bool WideToAnsi(const wchar_t* text, std::string& out) {
    if (text == nullptr)
        return false;
    if (!platform::Current().Machine().ToAnsiCodePage(text, out))
        out = platform::WideToUtf8(text);
    return true;
}

std::string DigestToHex(std::span<const std::uint8_t, 16> digest) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (std::uint8_t byte : digest) {
        // 0x0A gives "0a": the leading zero stays, so 16 bytes are 32 characters.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

}  // namespace common
