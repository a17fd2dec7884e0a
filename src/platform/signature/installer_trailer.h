// The trailer's layout and the message its signature covers (installer_signature.h), for
// the signing and the verifying side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/signature/signature_crypto.h"

namespace installersig {

inline constexpr char kMagic[8] = {'Q', 'T', 'E', 'D', 'S', 'I', 'G', '1'};
// The array's size includes the terminator: 23 characters plus the zero byte make the 24 bytes
// signed.
inline constexpr char kContext[] = "QuenTessal installer v1";  // and its terminating zero byte
inline constexpr std::size_t kSha512Size = 64;
// 4 + 64 + 8 = 76 bytes, the part whose size does not depend on the version, so it can be read
// from the file's end before L is known.
inline constexpr std::size_t kFixedTrailer = 4 + kSignatureSize + sizeof(kMagic);

// Shifts give the low byte first whatever the host's byte order: 300 in 4 bytes becomes 2C 01 00
// 00. A count above 8 would shift past the 64-bit value.
inline void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::uint32_t GetLittleEndian32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

inline std::string SignedMessage(std::uint64_t installerLength, const unsigned char* sha512,
                                 const std::string& version) {
    // The explicit length keeps the zero byte, which a plain C string conversion would drop.
    std::string message(kContext, sizeof(kContext));
    PutLittleEndian(message, installerLength, 8);
    message.append(reinterpret_cast<const char*>(sha512), kSha512Size);
    PutLittleEndian(message, version.size(), 4);
    message += version;
    return message;
}

}  // namespace installersig
