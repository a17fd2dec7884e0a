// The restored game window's sizing edges, and where the game window stands from one game
// window to the next: maximised or not, and its restored rectangle, kept in the settings
// beside the page's zoom ("View": "GameMaximised", "GameX", "GameY", "GameWidth",
// "GameHeight") and brought back onto the screens present. UI thread only.
#pragma once

#include <optional>

#include "platform/types.h"
#include "platform/window_system.h"

// How close to an edge of the restored window a press sizes it, in pixels.
inline constexpr int kSizingBorder = 5;
// The smallest restored window a stored rectangle gives.
inline constexpr int kGameMinWidth = 400;
inline constexpr int kGameMinHeight = 300;

// The WMSZ_* edge (left 1, right 2, top 3, top left 4, top right 5, bottom 6, bottom left
// 7, bottom right 8) that a press at the client point of a window of this size drags, or
// 0 away from the edges.
int SizingEdgeAt(const platform::Point& point, int width, int height);
// The pointer's shape over that edge.
platform::CursorShape SizingCursorOf(int edge);

struct GamePlacement {
    bool maximised = true;                   // a first game window opens maximised
    std::optional<platform::Rect> restored;  // screen coordinates; none: centred 1250 x 700
};

GamePlacement LoadGamePlacement();
void SaveGamePlacement(const GamePlacement& placement);

// r moved, and shrunk where it is larger, to lie inside the work area; never smaller than
// the minimum size unless the work area is.
platform::Rect KeepInside(const platform::Rect& r, const platform::Rect& work);
