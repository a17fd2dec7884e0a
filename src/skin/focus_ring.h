// The keyboard focus's mark on a skinned control: a dotted outline one pixel inside its
// rectangle, black and white by turns so it shows on any picture. UI thread only.
#pragma once

#include "platform/surface.h"
#include "platform/types.h"

void DrawFocusRing(platform::DrawTarget& target, const platform::Rect& rect);
