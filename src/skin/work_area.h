// Placement on the work area, whose left and top edges count as much as its right and
// bottom ones: a panel along the top or the left of the screen moves them in.
#pragma once

#include "platform/types.h"

namespace skin {

// The top-left corner of a window of this size centred on the work area, halves truncated
// toward zero.
inline platform::Point CentredOn(const platform::Rect& work, int width, int height) {
    return platform::Point{work.left + (work.Width() - width) / 2,
                           work.top + (work.Height() - height) / 2};
}

}  // namespace skin
