// The MD5 message digest of RFC 1321, which the machine id is made of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace telemetry {

using Md5Digest = std::array<std::uint8_t, 16>;

// Incremental MD5: Update any number of times, then Finish once.
class Md5 {
  public:
    Md5();
    void Update(const void* data, std::size_t size);
    // Pads the message, appends its bit length and returns the digest. The object is
    // spent afterwards.
    Md5Digest Finish();

  private:
    void Transform(const std::uint8_t block[64]);

    std::array<std::uint32_t, 4> state_;
    std::uint64_t bitCount_ = 0;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
};

Md5Digest Md5Of(std::string_view bytes);

}  // namespace telemetry
