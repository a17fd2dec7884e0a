#include "common/local_time.h"

#include <ctime>
#include <cwchar>

#include "platform/platform.h"

namespace common {

std::wstring FormatLocalTime(const wchar_t* format, std::int64_t time) {
    if (format == nullptr)
        return {};
    std::tm local{};
    if (!platform::Current().System().ToLocalTime(time, local))
        return {};
    wchar_t buffer[128];
    const std::size_t length =
        std::wcsftime(buffer, sizeof buffer / sizeof buffer[0], format, &local);
    return std::wstring(buffer, length);
}

}  // namespace common
