/*
 * Draws an SVG picture with the look of a QR code: finder squares, timing lines and a filling of
 * pseudo-random modules. The data is hashed to seed that filling and is not itself encoded, so
 * equal data and size give the same picture.
 */
#include "qr_picture.h"

#include <cstdint>

namespace demo {
namespace {

constexpr int kModules = 25;  // a version-2 code
constexpr int kQuiet = 2;

bool InFinder(int x, int y, int left, int top) {
    return x >= left && x < left + 7 && y >= top && y < top + 7;
}

// The finder square's ring and centre are dark, the ring between them light.
bool FinderDark(int x, int y, int left, int top) {
    const int dx = x - left;
    const int dy = y - top;
    const bool ring = dx == 0 || dx == 6 || dy == 0 || dy == 6;
    const bool centre = dx >= 2 && dx <= 4 && dy >= 2 && dy <= 4;
    return ring || centre;
}

}  // namespace

std::string QrPictureSvg(const std::string& data, int size) {
    const int total = kModules + 2 * kQuiet;
    // Whole pixels per module, at least 1. Size 200 gives 200 / 29 = 6 and a picture 174 pixels
    // wide; a size below 29 still gives 29.
    const int unit = size / total > 0 ? size / total : 1;
    std::uint64_t state = 1469598103934665603ull;  // FNV-1a of the data seeds the pattern
    for (unsigned char c : data)
        state = (state ^ c) * 1099511628211ull;

    std::string rects;
    // Adds one module, shifted by the quiet margin: module (0, 0) at unit 6 lands at pixel (12,
    // 12).
    auto dark = [&](int x, int y) {
        rects += "<rect x=\"" + std::to_string((x + kQuiet) * unit) + "\" y=\"" +
                 std::to_string((y + kQuiet) * unit) + "\" width=\"" + std::to_string(unit) +
                 "\" height=\"" + std::to_string(unit) + "\"/>";
    };
    const int corners[3][2] = {{0, 0}, {kModules - 7, 0}, {0, kModules - 7}};
    for (int y = 0; y < kModules; ++y) {
        for (int x = 0; x < kModules; ++x) {
            bool inFinder = false;
            for (const auto& corner : corners) {
                if (InFinder(x, y, corner[0], corner[1])) {
                    inFinder = true;
                    if (FinderDark(x, y, corner[0], corner[1]))
                        dark(x, y);
                }
            }
            if (inFinder)
                continue;
            // The separators around the finders stay light.
            const bool separator = (x <= 7 && y <= 7) || (x >= kModules - 8 && y <= 7) ||
                                   (x <= 7 && y >= kModules - 8);
            if (separator)
                continue;
            // Timing lines alternate from dark at 8 to dark at 16 between the finders. They skip
            // the generator, so changing which modules reach it shifts the pattern after them.
            if (x == 6 || y == 6) {
                if ((x + y) % 2 == 0)
                    dark(x, y);
                continue;
            }
            // One xorshift step per free module; bit 32 of the new state decides whether it is
            // dark.
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            if ((state >> 32) & 1)
                dark(x, y);
        }
    }
    const std::string side = std::to_string(total * unit);
    // The markup takes in numbers and fixed text but none of the data, so nothing needs escaping
    // here.
    return "<svg class=\"qr\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side +
           "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
           "\" shape-rendering=\"crispEdges\"><rect width=\"" + side + "\" height=\"" + side +
           "\" fill=\"#fff\"/><g fill=\"#000\">" + rects + "</g></svg>";
}

}  // namespace demo
