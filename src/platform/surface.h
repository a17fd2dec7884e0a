// A 32-bit pixel surface: rows top to bottom, bytes blue, green, red, alpha per pixel.
// Window surfaces and skin pictures hold premultiplied colour. The skin toolkit owns every
// pixel rule; a backend only draws text into a surface and presents one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

class Surface {
  public:
    Surface() = default;
    Surface(std::int32_t width, std::int32_t height)
        : width_(width > 0 ? width : 0),
          height_(height > 0 ? height : 0),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool IsEmpty() const { return pixels_.empty(); }

    // One pixel as 0xAARRGGBB, which on a little-endian machine is the bytes B, G, R, A.
    std::uint32_t* Row(std::int32_t y) {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    const std::uint32_t* Row(std::int32_t y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    std::uint32_t& At(std::int32_t x, std::int32_t y) { return Row(y)[x]; }
    std::uint32_t At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }
    std::int32_t PitchBytes() const { return width_ * 4; }

    void Fill(std::uint32_t argb) { pixels_.assign(pixels_.size(), argb); }

  private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t PackArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | b;
}
constexpr std::uint8_t AlphaOf(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> 24);
}
constexpr std::uint8_t RedOf(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> 16);
}
constexpr std::uint8_t GreenOf(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> 8);
}
constexpr std::uint8_t BlueOf(std::uint32_t p) {
    return static_cast<std::uint8_t>(p);
}

// What a paint draws into: the window's surface, clipped to the invalid rectangle (the
// stand-in for the device context of BeginPaint).
struct DrawTarget {
    Surface* surface = nullptr;
    Rect clip;
};

}  // namespace platform
