// The resources embedded into the Linux binary: a C++ source generated at build time from
// resources/ by tools/resource-embed (pictures, the icon, strings and menus), read only
// through LinuxResources.
#pragma once

#include <cstddef>

namespace gtkbackend::embedded {

struct Blob {
    int id;
    const unsigned char* data;
    std::size_t size;
};

struct Text {
    int id;
    const wchar_t* text;
};

// Menus as rows in order: a pop-up row opens a pop-up of menu menuId; item rows (command
// 0 for a separator) belong to the pop-up above them.
struct MenuRow {
    int menuId;
    bool popup;
    int command;
    const wchar_t* text;
};

extern const Blob kPngs[];
extern const std::size_t kPngCount;
extern const Blob kPngs2x[];  // the 2x set, for screens of device scale 2
extern const std::size_t kPng2xCount;
extern const Blob kIcons[];
extern const std::size_t kIconCount;
extern const Text kTexts[];
extern const std::size_t kTextCount;
extern const MenuRow kMenuRows[];
extern const std::size_t kMenuRowCount;

}  // namespace gtkbackend::embedded
