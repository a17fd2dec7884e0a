#include "forms/game_window_placement.h"

#include <algorithm>
#include <string>

#include "common/settings.h"

using platform::CursorShape;
using platform::Point;
using platform::Rect;

namespace {

constexpr const wchar_t* kSection = L"View";
constexpr int kMissing = -1000000;

int Read(const wchar_t* key) {
    return common::ReadIniInt(kSection, key, kMissing, L"");
}

void Write(const wchar_t* key, int value) {
    common::WriteIniString(kSection, key, std::to_wstring(value), L"");
}

}  // namespace

int SizingEdgeAt(const Point& point, int width, int height) {
    const bool left = point.x < kSizingBorder;
    const bool right = point.x >= width - kSizingBorder;
    const bool top = point.y < kSizingBorder;
    const bool bottom = point.y >= height - kSizingBorder;
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height)
        return 0;
    if (top)
        return left ? 4 : right ? 5 : 3;
    if (bottom)
        return left ? 7 : right ? 8 : 6;
    return left ? 1 : right ? 2 : 0;
}

CursorShape SizingCursorOf(int edge) {
    switch (edge) {
        case 1:
        case 2:
            return CursorShape::SizeWE;
        case 3:
        case 6:
            return CursorShape::SizeNS;
        case 4:
        case 8:
            return CursorShape::SizeNWSE;
        case 5:
        case 7:
            return CursorShape::SizeNESW;
        default:
            return CursorShape::Arrow;
    }
}

GamePlacement LoadGamePlacement() {
    GamePlacement placement;
    placement.maximised = common::ReadIniInt(kSection, L"GameMaximised", 1, L"") != 0;
    const int x = Read(L"GameX");
    const int y = Read(L"GameY");
    const int width = Read(L"GameWidth");
    const int height = Read(L"GameHeight");
    // A rectangle with a missing or senseless part is no rectangle: the default stands.
    if (x != kMissing && y != kMissing && width > 0 && height > 0)
        placement.restored = Rect{x, y, x + width, y + height};
    return placement;
}

void SaveGamePlacement(const GamePlacement& placement) {
    Write(L"GameMaximised", placement.maximised ? 1 : 0);
    if (!placement.restored)
        return;
    const Rect& r = *placement.restored;
    Write(L"GameX", r.left);
    Write(L"GameY", r.top);
    Write(L"GameWidth", r.Width());
    Write(L"GameHeight", r.Height());
}

Rect KeepInside(const Rect& r, const Rect& work) {
    const int width = std::min(std::max(r.Width(), kGameMinWidth), work.Width());
    const int height = std::min(std::max(r.Height(), kGameMinHeight), work.Height());
    const int x = std::clamp(r.left, work.left, work.right - width);
    const int y = std::clamp(r.top, work.top, work.bottom - height);
    return Rect{x, y, x + width, y + height};
}
