// A float RGBA canvas for the artwork generator: premultiplied colour in [0, 1], source-over
// compositing with coverage, masks, blurs and PNG export.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// A straight colour from 0xRRGGBB and an opacity, premultiplied.
Color Hex(std::uint32_t rgb, float alpha = 1.0f);
Color Mix(const Color& a, const Color& b, float t);
Color Scale(const Color& c, float k);  // scales all four channels
Color Over(const Color& top, const Color& bottom);
inline float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}
float SmoothStep(float e0, float e1, float x);

// The device scale the pictures are painted at: 1 for the 1x set, 2 for the 2x set. Every
// coordinate, size, radius and font height the painters give is logical (the 1x set's
// pixels); canvases and masks hold PixelScale() x PixelScale() pixels per logical pixel,
// and antialiased edges (Cover) stay one device pixel wide, so the 2x set is drawn at its
// size, not enlarged. Set once, before painting a set.
void SetPixelScale(int scale);
int PixelScale();

// The logical coordinate of the centre of device pixel i.
inline float CentreOf(int i) {
    return (i + 0.5f) / static_cast<float>(PixelScale());
}

// A single-channel coverage mask: width and height are logical, At and Sample index its
// device pixels (pw x ph).
struct Mask {
    Mask() = default;
    Mask(int w, int h)
        : width(w),
          height(h),
          pw(w * PixelScale()),
          ph(h * PixelScale()),
          v(static_cast<std::size_t>(pw) * ph, 0.0f) {}
    float& At(int x, int y) { return v[static_cast<std::size_t>(y) * pw + x]; }
    float At(int x, int y) const { return v[static_cast<std::size_t>(y) * pw + x]; }
    float Sample(int x, int y) const {
        return (x < 0 || y < 0 || x >= pw || y >= ph) ? 0.0f : At(x, y);
    }
    int width = 0, height = 0;
    int pw = 0, ph = 0;
    std::vector<float> v;
};

// Three box blurs, close to a Gaussian of the given (logical) radius.
void BlurMask(Mask& m, int radius);
// Grows (positive) the mask by a (logical) radius, as the maximum over a disc.
Mask Dilate(const Mask& m, int radius);

// A picture of a logical size (Width, Height) at PixelScale(); At indexes device pixels.
class Canvas {
  public:
    Canvas() : Canvas(0, 0) {}
    Canvas(int w, int h)
        : width_(w),
          height_(h),
          pw_(w * PixelScale()),
          ph_(h * PixelScale()),
          px_(static_cast<std::size_t>(pw_) * ph_) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    Color& At(int x, int y) { return px_[static_cast<std::size_t>(y) * pw_ + x]; }
    const Color& At(int x, int y) const { return px_[static_cast<std::size_t>(y) * pw_ + x]; }

    void Fill(const Color& c) { std::fill(px_.begin(), px_.end(), c); }
    // Composites shade(x, y) (at the pixel centre) over every pixel of the area.
    void Shade(int x0, int y0, int x1, int y1, const std::function<Color(float, float)>& shade);
    // Composites colour(x, y) through a mask placed at (ox, oy), scaled by opacity.
    void Paint(const Mask& m, int ox, int oy, const std::function<Color(float, float)>& colour,
               float opacity = 1.0f);
    void Paint(const Mask& m, int ox, int oy, const Color& c, float opacity = 1.0f) {
        Paint(
            m, ox, oy, [&](float, float) { return c; }, opacity);
    }
    // Composites another canvas at (ox, oy).
    void Draw(const Canvas& other, int ox, int oy, float opacity = 1.0f);
    Canvas Crop(int x, int y, int w, int h) const;
    // Multiplies every pixel's coverage by the mask (for soft edges).
    void MultiplyAlpha(const Mask& m);

    // PNG export: with alpha as straight RGBA, without as RGB composited over black.
    bool WritePng(const std::string& path, bool withAlpha) const;

  private:
    int width_, height_;
    int pw_, ph_;  // device pixels
    std::vector<Color> px_;
};

}  // namespace art
