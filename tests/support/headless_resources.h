// Resources a test registers by id.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace headless {

class HeadlessResources final : public platform::Resources {
  public:
    // An id registered only here is found by FindPng and at scale 1, while a request at scale 2
    // looks in pngs2x alone.
    std::map<int, std::vector<std::uint8_t>> pngs;
    std::map<int, std::vector<std::uint8_t>> pngs2x;  // the 2x set
    std::map<int, std::vector<std::uint8_t>> bitmaps;
    std::map<int, std::wstring> strings;
    std::map<int, std::vector<platform::MenuPopup>> menus;

    platform::ResourceBytes FindPng(int id) override { return Bytes(pngs, id); }
    // The scale picks the set with no fallback between them: 1 reads pngs, 2 reads pngs2x, and
    // another value, such as 3, gets an empty ResourceBytes whatever is registered.
    platform::ResourceBytes FindPngAtScale(int id, int scale) override {
        return scale == 2   ? Bytes(pngs2x, id)
               : scale == 1 ? Bytes(pngs, id)
                            : platform::ResourceBytes{};
    }
    platform::ResourceBytes FindBitmap(int id) override { return Bytes(bitmaps, id); }
    std::wstring LoadText(int id, std::size_t capacity) override;
    std::vector<platform::MenuPopup> LoadMenuPopups(int id) override;

  private:
    static platform::ResourceBytes Bytes(const std::map<int, std::vector<std::uint8_t>>& from,
                                         int id);
};

}  // namespace headless
