// IsVersionInUpgradeRange on arbitrary "upgraderange" texts: never crashes, and a range
// that lists the client's own number admits it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/update_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring range;
    for (std::size_t i = 0; i < size; ++i)
        range += static_cast<wchar_t>(data[i]);
    IsVersionInUpgradeRange(range);
    if (!IsVersionInUpgradeRange(range + L",3000"))
        std::abort();
    return 0;
}
