// quentessal-key-mask-bench: the input mask of a colour-keyed login window (1200 x 800 of
// key colour with six ragged buttons) after a repaint of the whole window against a
// repaint of one button row, best of --runs each; goal: the row costs less than half of
// the whole window (ratio whole / row >= 2), since only the repainted rows are scanned.
//
//   quentessal-key-mask-bench [--runs N (20)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_goal.h"
#include "platform/gtk/gtk_window_pixels.h"

namespace {

using Clock = std::chrono::steady_clock;
using gtkbackend::KeyRgbOf;
using gtkbackend::SolidMask;

constexpr platform::ColorRef kKey = 0x00FF80FF;  // RGB(255, 128, 255)
constexpr std::uint32_t kKeyPixel = 0xFFFF80FF;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The mask's rows [top, bottom) recomputed and its rectangles taken, as a paint does.
double TimeUpdate(SolidMask& mask, const platform::Surface& s, int top, int bottom) {
    const auto start = Clock::now();
    mask.UpdateRows(s, top, bottom, SolidMask::Rule::NotKeyColor, KeyRgbOf(kKey));
    const std::vector<platform::Rect> rects = mask.Rectangles();
    const double ms = Milliseconds(Clock::now() - start);
    if (rects.empty())
        std::abort();  // the buttons are solid; keeps the work from being optimised away
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    platform::Surface s(1200, 800);
    s.Fill(kKeyPixel);
    for (int b = 0; b < 6; ++b) {
        for (int y = 182; y < 237; ++y)
            for (int x = 391 + b * 110; x < 391 + b * 110 + 100; ++x)
                s.At(x, y) = (x + y) % 7 == 0 ? kKeyPixel : 0xFF203040;  // ragged edges
    }
    SolidMask mask;
    mask.Reset(1200, 800);
    double whole = 1e9;
    double row = 1e9;
    for (int i = 0; i < runs; ++i) {
        whole = std::min(whole, TimeUpdate(mask, s, 0, 800));
        row = std::min(row, TimeUpdate(mask, s, 182, 237));
    }
    std::printf("1200x800 key mask, best of %d\n", runs);
    std::printf("  whole window:           %8.3f ms\n", whole);
    std::printf("  one button row:         %8.3f ms\n", row);
    bench::PrintGoal("whole window / one button row", whole / row, ">=", 2, "x");
    return 0;
}
