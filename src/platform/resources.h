// The application's resources by id: "PNG" pictures, bitmaps, strings, menus.
// The Linux binary embeds a generated table; Windows uses the .rc file.
// Threads: any thread; resources never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ResourceBytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool Found() const { return data != nullptr; }
};

struct MenuItem {
    int command = 0;  // 0 for a separator
    std::wstring text;
};

struct MenuPopup {
    std::wstring caption;
    std::vector<MenuItem> items;
};

class Resources {
  public:
    virtual ~Resources() = default;
    virtual ResourceBytes FindPng(int id) = 0;  // FindResource(id, "PNG")
    // The picture id drawn for a device scale (2: the 2x set, "PNG2X" on Windows, twice
    // the size each way); scale 1 is FindPng. None when the set has no such picture.
    virtual ResourceBytes FindPngAtScale(int id, int scale) = 0;
    virtual ResourceBytes FindBitmap(int id) = 0;  // RT_BITMAP, as a BMP file's bytes
    // LoadStringW(id, capacity): at most capacity - 1 units, empty when missing.
    virtual std::wstring LoadText(int id, std::size_t capacity) = 0;
    virtual std::vector<MenuPopup> LoadMenuPopups(int id) = 0;  // empty when missing
};

}  // namespace platform
