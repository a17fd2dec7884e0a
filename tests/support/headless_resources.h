// Resources a test registers by id.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace headless {

// The test fills the public maps directly, and the overrides look ids up in them.
class HeadlessResources final : public platform::Resources {
  public:
    // PNGs and bitmaps have separate maps, so one id may exist in both with different bytes.
    std::map<int, std::vector<std::uint8_t>> pngs;
    std::map<int, std::vector<std::uint8_t>> bitmaps;
    std::map<int, std::wstring> strings;
    std::map<int, std::vector<platform::MenuPopup>> menus;

    platform::ResourceBytes FindPng(int id) override { return Bytes(pngs, id); }
    platform::ResourceBytes FindBitmap(int id) override { return Bytes(bitmaps, id); }
    std::wstring LoadText(int id, std::size_t capacity) override;
    std::vector<platform::MenuPopup> LoadMenuPopups(int id) override;

  private:
    // Takes the map as a parameter so that both kinds share one lookup and treat empty resources
    // alike.
    static platform::ResourceBytes Bytes(const std::map<int, std::vector<std::uint8_t>>& from,
                                         int id);
};

}  // namespace headless
