// The application's resources from the executable's own resource section (QuenTessal.rc).
//
// Checklist (implemented): "PNG" pictures by id (FindResourceW / LoadResource /
// LockResource: the bytes stay mapped for the life of the process); RT_BITMAP pictures
// handed out as a BMP file's bytes (a file header put before the resource, made once per
// id and kept); LoadStringW with the caller's capacity; menus (LoadMenuW) read back as
// pop-ups with their items. Not here: icons and cursors, which the window system and the
// shell UI load themselves by id.
//
// Threads: any thread.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/resources.h"

namespace win32backend {

class Win32Resources final : public platform::Resources {
  public:
    platform::ResourceBytes FindPng(int id) override;
    platform::ResourceBytes FindPngAtScale(int id, int scale) override;
    platform::ResourceBytes FindBitmap(int id) override;
    std::wstring LoadText(int id, std::size_t capacity) override;
    std::vector<platform::MenuPopup> LoadMenuPopups(int id) override;

  private:
    std::mutex mutex_;
    std::map<int, std::string> bitmapFiles_;
};

}  // namespace win32backend
