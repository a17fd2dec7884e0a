// A 32-bit pixel surface: rows top to bottom, bytes blue, green, red, alpha per pixel.
// Window surfaces and skin pictures hold premultiplied colour. The skin toolkit owns every
// pixel rule; a backend only draws text into a surface and presents one.
//
// A surface has a device scale: the device pixels per logical pixel (1, or 2 on a HiDPI
// screen). Width and Height count device pixels; the logical size is those divided by the
// scale. Layout, hit tests and drawing rectangles are logical; the blits map them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

class Surface {
  public:
    Surface() = default;
    Surface(std::int32_t width, std::int32_t height, std::int32_t scale = 1)
        : width_(width > 0 ? width : 0),
          height_(height > 0 ? height : 0),
          scale_(scale > 1 ? scale : 1),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}
    // A surface of a logical size at a device scale.
    static Surface Logical(std::int32_t width, std::int32_t height, std::int32_t scale) {
        const std::int32_t s = scale > 1 ? scale : 1;
        return Surface(width * s, height * s, s);
    }

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t Scale() const { return scale_; }
    std::int32_t LogicalWidth() const { return width_ / scale_; }
    std::int32_t LogicalHeight() const { return height_ / scale_; }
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
    std::int32_t scale_ = 1;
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

// A logical rectangle in the device pixels of a scale.
constexpr Rect ToDevice(const Rect& r, std::int32_t scale) {
    return Rect{r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

// What a paint draws into: the window's surface, clipped to the invalid rectangle (the
// stand-in for the device context of BeginPaint). The clip is logical, as every rectangle
// a control draws.
struct DrawTarget {
    Surface* surface = nullptr;
    Rect clip;
};

}  // namespace platform
