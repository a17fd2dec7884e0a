// Whether the client runs elevated.
#pragma once

namespace common {

// The process token's elevation flag: nonzero when elevated, 0 when not or on any failure.
int IsProcessElevated();

}  // namespace common
