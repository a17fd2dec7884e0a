// The client's own version: the number sent in the start query and the statistics, and the
// dotted text that an update must be above (the version resource of the Windows build).
#pragma once

inline constexpr int CLIENT_VERSION = 3000;
inline constexpr const wchar_t* kClientVersionText = L"3.0.0.0";
