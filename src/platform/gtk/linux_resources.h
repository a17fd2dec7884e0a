// The application's resources on Linux: the table embedded at build time from resources/
// (see linux_resource_table.h). Read-only, so any thread may use it.
//
// Implements: "PNG" pictures by id, strings (LoadStringW's capacity counted in UTF-16
// units), menus. Not present on Linux: bitmap resources (FindBitmap answers none, as a
// missing resource). Adds FindIconPng for the window and tray icon (group icon 151 is a
// PNG here).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace gtkbackend {

class LinuxResources final : public platform::Resources {
  public:
    platform::ResourceBytes FindPng(int id) override;
    platform::ResourceBytes FindPngAtScale(int id, int scale) override;
    platform::ResourceBytes FindBitmap(int id) override;
    std::wstring LoadText(int id, std::size_t capacity) override;
    std::vector<platform::MenuPopup> LoadMenuPopups(int id) override;

    // The icon of a group icon id as PNG bytes; none when missing.
    platform::ResourceBytes FindIconPng(int id);

    // Pictures are read to be decoded at once; afterwards their pages of the binary only
    // weigh on the process's memory. Once set (before any picture is read), schedule is
    // called after a picture was found, from the finding thread, at most once until
    // DropReadPictures ran: it is to run DropReadPictures when the current work is done.
    static void DropPicturesAfterReading(void (*schedule)());
    // Hands the pages lying wholly inside the embedded pictures back to the kernel: they
    // are mapped from the binary and never written, so a picture read again is simply
    // read anew from it. Any thread.
    static void DropReadPictures();
};

}  // namespace gtkbackend
