// Signed distance functions (negative inside, in pixels), their coverage, and
// deterministic value noise for the artwork generator.
#pragma once

#include <vector>

#include "canvas.h"

namespace art {

struct Vec {
    float x = 0, y = 0;
};

float SdCircle(float x, float y, float cx, float cy, float r);
// A box from (x0, y0) to (x1, y1) with corner radius r.
float SdRoundBox(float x, float y, float x0, float y0, float x1, float y1, float r);
float SdSegment(float x, float y, Vec a, Vec b, float halfWidth);
float SdPolygon(float x, float y, const std::vector<Vec>& points);
// Coverage of a pixel by the shape of (logical) distance d, with a soft edge of the given
// width in device pixels: the antialiasing of an edge is one device pixel at every scale.
inline float Cover(float d, float softness = 1.0f) {
    return Clamp01(0.5f - d * static_cast<float>(PixelScale()) / softness);
}

// A mask of the shape sd(x, y) (logical coordinates) at the device pixel centres.
template <typename F>
Mask ShapeMask(int w, int h, F sd, float softness = 1.0f) {
    Mask m(w, h);
    for (int y = 0; y < m.ph; ++y) {
        for (int x = 0; x < m.pw; ++x)
            m.At(x, y) = Cover(sd(CentreOf(x), CentreOf(y)), softness);
    }
    return m;
}

// Value noise in [0, 1] with smooth interpolation, and its fractal sum.
float Noise(float x, float y, unsigned seed);
float Fbm(float x, float y, unsigned seed, int octaves);
// A hash in [0, 1) of integers.
float Hash(int x, int y, unsigned seed);

}  // namespace art
