/*
 * Turns the current platform's answer about elevation into 1 or 0.
 */
#include "common/elevation.h"

#include "platform/platform.h"

namespace common {

int IsProcessElevated() {
    return platform::Current().Process().IsProcessElevated() ? 1 : 0;
}

}  // namespace common
