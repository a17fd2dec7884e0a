// The client's own version number: sent in the start query and the statistics, and what
// the update check compares the served version with.
#pragma once

inline constexpr int CLIENT_VERSION = 3000;
