/*
 * Computes distances from a point to simple shapes, and repeatable noise from hashed integers. The
 * distance functions stand alone, while Fbm sums octaves of Noise, which blends four Hash values.
 * No state is kept between calls, so equal arguments give equal results.
 */
#include "shapes.h"

#include <cmath>

namespace art {

float SdCircle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float SdRoundBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half sizes of the box shrunk by r, which must not exceed half the shorter side; subtracting
    // r at the end grows it back with round corners.
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

float SdSegment(float x, float y, Vec a, Vec b, float halfWidth) {
    const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    // Clamping h to the segment rounds its ends. The points must differ, or this divides by zero.
    const float h = Clamp01((px * bx + py * by) / (bx * bx + by * by));
    return std::hypot(px - bx * h, py - by * h) - halfWidth;
}

float SdPolygon(float x, float y, const std::vector<Vec>& v) {
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = x - v[i].x, wy = y - v[i].y;
        const float h = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // An edge flips the sign when a horizontal line from the point crosses it on one side. The
        // half-open y test counts a shared vertex once, and either winding works.
        const bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

float Hash(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result stays below 1.
    return (h & 0xFFFFFF) / 16777216.0f;
}

float Noise(float x, float y, unsigned seed) {
    // Rounding down keeps fractions positive: x = -0.25 gives ix = -1 and fx = 0.75.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

float Fbm(float x, float y, unsigned seed, int octaves) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + static_cast<unsigned>(i) * 101u) * amplitude;
        total += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed weights keeps the range of Noise: three octaves total 0.875. At least
    // one octave is needed.
    return sum / total;
}

}  // namespace art
