#include "common/local_time.h"

#include <ctime>
#include <cwchar>

#include "platform/platform.h"

namespace common {

std::wstring FormatLocalTime(const wchar_t* format, std::int64_t time) {
    if (format == nullptr)
        return {};
    std::tm local{};
    if (!platform::Current().Time().ToLocalTime(time, local))
        return {};
    constexpr std::size_t kUnits = 128;
    wchar_t buffer[kUnits];
    const std::size_t length = std::wcsftime(buffer, kUnits, format, &local);
    // The Windows C runtime returns 128 for a text that fills the buffer and leaves no room
    // for the terminator; the standard calls that a text that does not fit.
    if (length >= kUnits)
        return {};
    return std::wstring(buffer, length);
}

}  // namespace common
