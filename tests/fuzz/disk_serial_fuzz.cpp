// libFuzzer target for the disk-serial decoders: any bytes as the narrow serial text of a
// storage query and as IDENTIFY data. Checks what every result must satisfy.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "telemetry/disk_serial.h"

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool HasZeroOrBlank(const std::string& text) {
    return text.find('\0') != std::string::npos || text.find(' ') != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The queries hand over the text up to its terminator.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    const std::string decoded = telemetry::DecodeSwappedHexSerial(text);
    Require(decoded.size() <= 2 * ((text.size() + 3) / 4));
    Require(!HasZeroOrBlank(decoded));

    const std::string media = telemetry::MediaSerialText(text);
    Require(media.size() <= (text.size() + 3) / 4);
    Require(media.find(' ') == std::string::npos);

    std::array<std::uint16_t, 256> words{};
    std::memcpy(words.data(), data, size < sizeof words ? size : sizeof words);
    const std::string serial = telemetry::IdentifySerialText(words);
    Require(serial.size() <= 20);
    Require(!HasZeroOrBlank(serial));
    return 0;
}
