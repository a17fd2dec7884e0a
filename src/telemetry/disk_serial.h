// The decoders that turn what a disk query returns into serial text. Pure functions on
// narrow text: each byte of the result is one character of the serial.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace telemetry {

// The serial field of ATA IDENTIFY data: words 10 to 19, each word high byte first, every
// blank (0x20) left out; a zero byte ends the text.
std::string IdentifySerialText(const std::array<std::uint16_t, 256>& identify);

// The serial as the storage property query gives it on Windows: hexadecimal text, four
// digits per pair of characters with the two characters swapped. Each group of four
// characters decodes its pair at positions 2-3 first and the one at 0-1 second; a pair is two
// hexadecimal digits of either case (any other character counts as 0); a pair whose value is
// 0 or a blank adds nothing. A short last group reads zeros past the end of the text.
std::string DecodeSwappedHexSerial(std::string_view text);

// The media serial number's text: the characters at positions 0, 4, 8, ... with blanks
// left out.
std::string MediaSerialText(std::string_view text);

}  // namespace telemetry
