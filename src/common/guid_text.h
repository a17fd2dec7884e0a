// GUID text.
#pragma once

#include <string>

namespace common {

// A new GUID as 36 characters "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (upper-case hexadecimal:
// Data1, Data2, Data3, then the eight bytes of Data4). The text goes through one
// process-wide buffer: when no GUID can be made, the result is the process's previous GUID
// text, or empty when there was none. Callable from any thread.
std::wstring NewGuidText();

}  // namespace common
