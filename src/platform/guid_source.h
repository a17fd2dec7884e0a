// New GUIDs. Threads: any thread.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
};

class GuidSource {
  public:
    virtual ~GuidSource() = default;

    virtual bool NewGuid(Guid& out) = 0;  // CoCreateGuid
};

}  // namespace platform
