/*
 * Does the pixel arithmetic behind the painted pictures: blending premultiplied colours, blurring
 * and growing coverage masks, compositing onto a canvas and encoding the result as PNG. Callers
 * give positions and radii in logical units; the functions multiply these by the global pixel
 * scale, loop over device pixels and hand shading callbacks logical pixel centres. A canvas or
 * mask keeps the device size it was built with, so the scale has to be set before either is
 * created and left alone while they are in use.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>

#include <stb/stb_image_write.h>

namespace art {

// Each channel is multiplied by alpha at once, so Hex(0xFF8000, 0.5) gives r 0.5, g about 0.25, b
// 0 and a 0.5.
Color Hex(std::uint32_t rgb, float alpha) {
    return Color{((rgb >> 16) & 0xFF) / 255.0f * alpha, ((rgb >> 8) & 0xFF) / 255.0f * alpha,
                 (rgb & 0xFF) / 255.0f * alpha, alpha};
}

Color Mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

Color Scale(const Color& c, float k) {
    return Color{c.r * k, c.g * k, c.b * k, c.a * k};
}

Color Over(const Color& top, const Color& bottom) {
    const float k = 1.0f - top.a;
    return Color{top.r + bottom.r * k, top.g + bottom.g * k, top.b + bottom.b * k,
                 top.a + bottom.a * k};
}

namespace {
int g_pixelScale = 1;  // the generator paints one set at a time, on one thread
}  // namespace

void SetPixelScale(int scale) {
    g_pixelScale = scale > 1 ? scale : 1;
}

int PixelScale() {
    return g_pixelScale;
}

// Swapping the edges reverses the curve: SmoothStep(300, 0, x) is 1 at x 0 and 0 from x 300 on.
// Equal edges would divide by zero.
float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

namespace {

// Prefix sums give each window's total by one subtraction and let the line be overwritten in
// place. The divisor stays 2 * radius + 1 at the ends too, so whatever lies outside the line
// counts as zero coverage and shapes touching the border fade there.
void BoxBlurLine(std::vector<float>& line, int radius) {
    const int n = static_cast<int>(line.size());
    std::vector<float> prefix(static_cast<std::size_t>(n) + 1, 0.0f);
    for (int i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + line[i];
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - radius);
        const int hi = std::min(n, i + radius + 1);
        line[i] = (prefix[hi] - prefix[lo]) / static_cast<float>(2 * radius + 1);
    }
}

}  // namespace

void BlurMask(Mask& m, int radius) {
    radius *= PixelScale();
    if (radius <= 0)
        return;
    // Each box gets half the radius because the passes add up: a logical 6 at scale 2 becomes 12
    // device pixels and boxes of r 6. The minimum of 1 keeps a radius of 1 from turning into no
    // blur.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<float> line;
        for (int y = 0; y < m.ph; ++y) {
            line.assign(m.v.begin() + static_cast<std::ptrdiff_t>(y) * m.pw,
                        m.v.begin() + static_cast<std::ptrdiff_t>(y + 1) * m.pw);
            BoxBlurLine(line, r);
            std::copy(line.begin(), line.end(),
                      m.v.begin() + static_cast<std::ptrdiff_t>(y) * m.pw);
        }
        line.resize(static_cast<std::size_t>(m.ph));
        for (int x = 0; x < m.pw; ++x) {
            for (int y = 0; y < m.ph; ++y)
                line[y] = m.At(x, y);
            BoxBlurLine(line, r);
            for (int y = 0; y < m.ph; ++y)
                m.At(x, y) = line[y];
        }
    }
}

Mask Dilate(const Mask& m, int radius) {
    radius *= PixelScale();
    Mask out(m.width, m.height);
    for (int y = 0; y < m.ph; ++y) {
        for (int x = 0; x < m.pw; ++x) {
            float best = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The weight is 1 well inside the disc and falls to 0 across one device pixel
                    // at its rim. For a device radius of 1 the direct neighbours count 0.5 and the
                    // diagonal ones about 0.09, which keeps the grown edge antialiased.
                    const float w = Clamp01(radius + 0.5f - d);
                    if (w > 0)
                        best = std::max(best, m.Sample(x + dx, y + dy) * w);
                }
            }
            out.At(x, y) = best;
        }
    }
    return out;
}

void Canvas::Shade(int x0, int y0, int x1, int y1,
                   const std::function<Color(float, float)>& shade) {
    const int k = PixelScale();
    x0 = std::max(0, x0 * k), y0 = std::max(0, y0 * k);
    x1 = std::min(pw_, x1 * k), y1 = std::min(ph_, y1 * k);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = shade(CentreOf(x), CentreOf(y));
            // Premultiplied colour with zero alpha still adds light, so a pixel is skipped just
            // when no channel is above zero.
            if (c.a > 0.0f || c.r > 0.0f || c.g > 0.0f || c.b > 0.0f)
                At(x, y) = Over(c, At(x, y));
        }
    }
}

void Canvas::Paint(const Mask& m, int ox, int oy, const std::function<Color(float, float)>& colour,
                   float opacity) {
    ox *= PixelScale(), oy *= PixelScale();
    for (int y = 0; y < m.ph; ++y) {
        const int py = oy + y;
        if (py < 0 || py >= ph_)
            continue;
        for (int x = 0; x < m.pw; ++x) {
            const int px = ox + x;
            if (px < 0 || px >= pw_)
                continue;
            const float k = m.At(x, y) * opacity;
            if (k <= 0.0f)
                continue;
            // Opacity may exceed 1 to strengthen a soft mask; the cap stops the scaled colour from
            // passing full coverage.
            At(px, py) =
                Over(Scale(colour(CentreOf(px), CentreOf(py)), std::min(k, 1.0f)), At(px, py));
        }
    }
}

void Canvas::Draw(const Canvas& other, int ox, int oy, float opacity) {
    ox *= PixelScale(), oy *= PixelScale();
    for (int y = 0; y < other.ph_; ++y) {
        const int py = oy + y;
        if (py < 0 || py >= ph_)
            continue;
        for (int x = 0; x < other.pw_; ++x) {
            const int px = ox + x;
            if (px < 0 || px >= pw_)
                continue;
            At(px, py) = Over(Scale(other.At(x, y), opacity), At(px, py));
        }
    }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    const int k = PixelScale();
    x *= k, y *= k;
    for (int j = 0; j < out.ph_; ++j) {
        for (int i = 0; i < out.pw_; ++i) {
            if (x + i >= 0 && y + j >= 0 && x + i < pw_ && y + j < ph_) {
                out.At(i, j) = At(x + i, y + j);
            }
        }
    }
    return out;
}

void Canvas::MultiplyAlpha(const Mask& m) {
    for (int y = 0; y < ph_; ++y) {
        // Sample gives 0 past the mask, so a mask smaller than the canvas clears what it does not
        // reach.
        for (int x = 0; x < pw_; ++x)
            At(x, y) = Scale(At(x, y), Clamp01(m.Sample(x, y)));
    }
}

bool Canvas::WritePng(const std::string& path, bool withAlpha) const {
    const int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(pw_) * ph_ * channels);
    auto byte = [](float v) {
        return static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f));
    };
    std::size_t i = 0;
    for (const Color& c : px_) {
        if (withAlpha) {
            // PNG stores straight colour, so r 0.25 at alpha 0.5 becomes 0.5 and is written as
            // 128. The test below uses the rounded alpha, so colour is not divided by an alpha
            // that is stored as 0.
            const float a = Clamp01(c.a);
            const unsigned char alpha = byte(a);
            // Straight colour; a fully transparent pixel keeps black.
            const float k = alpha == 0 ? 0.0f : 1.0f / a;
            bytes[i++] = byte(c.r * k);
            bytes[i++] = byte(c.g * k);
            bytes[i++] = byte(c.b * k);
            bytes[i++] = alpha;
        } else {
            bytes[i++] = byte(c.r);
            bytes[i++] = byte(c.g);
            bytes[i++] = byte(c.b);
        }
    }
    if (stbi_write_png(path.c_str(), pw_, ph_, channels, bytes.data(), pw_ * channels) == 0) {
        std::fprintf(stderr, "artwork: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace art
