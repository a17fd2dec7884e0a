/*
 * Checks the MD5 code in three ways: known messages hashed in one call, one message fed in two
 * pieces, and lengths at which the padding spills into another block. Digests are compared as
 * hexadecimal text, so a failure prints both values readably. The piecewise test takes its message
 * and digest from the table of the one-shot test.
 */
#include "telemetry/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(const telemetry::Md5Digest& digest) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : digest) {
        // The high half goes first, so the byte 0xd4 becomes "d4" as in the published digests.
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xF]);
    }
    return text;
}

struct Rfc1321Case {
    const char* message;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Rfc1321Case kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, Rfc1321TestSuite) {
    for (const Rfc1321Case& c : kRfcSuite) {
        EXPECT_EQ(Hex(telemetry::Md5Of(c.message)), c.digest) << '"' << c.message << '"';
    }
}

TEST(Md5, PiecewiseUpdatesGiveTheOneShotDigest) {
    // Splits across the 64-byte block and the 56-byte padding boundary.
    const std::string message = kRfcSuite[6].message;
    // The message has 80 bytes: a split at 64 fills the first block exactly, and one at 79 leaves
    // a single byte for the second call.
    for (std::size_t split : {1u, 55u, 56u, 63u, 64u, 65u, 79u}) {
        telemetry::Md5 md5;
        md5.Update(message.data(), split);
        md5.Update(message.data() + split, message.size() - split);
        EXPECT_EQ(Hex(md5.Finish()), kRfcSuite[6].digest) << "split at " << split;
    }
}

// MD5 appends a 0x80 byte and an 8-byte length: 55 + 1 + 8 = 64 fits one block, while 56 bytes
// need a second.
TEST(Md5, LengthsAroundThePaddingBoundary) {
    // Reference digests of n times "a" (computed with md5sum).
    const std::pair<std::size_t, const char*> cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {64, "014842d480b571495a4a0363793f7367"},
    };
    for (const auto& [length, digest] : cases) {
        EXPECT_EQ(Hex(telemetry::Md5Of(std::string(length, 'a'))), digest) << length;
    }
}

}  // namespace
