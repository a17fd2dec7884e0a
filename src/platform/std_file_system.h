// FileSystem on the standard library's <filesystem>, shared by the Linux backend and the
// headless platform. Wide paths convert to the native encoding (UTF-8 on Linux).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/file_system.h"

namespace platform {

// The native path of a wide path: as it is on Windows; UTF-8 elsewhere, whatever the
// process locale (std::filesystem would otherwise convert through the locale and throw
// for a name like "KestoMarwen游戏" under the "C" locale).
std::filesystem::path NativePath(const std::wstring& path);
// The wide text of a native path, the reverse of NativePath.
std::wstring WidePath(const std::filesystem::path& path);

// Reads a regular file (links followed) of at most maxBytes whole; false, without throwing
// or blocking, for anything else (absent, a folder, a device or pipe, a larger file) and for
// a failed read.
bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes,
                     std::size_t maxBytes = SIZE_MAX) noexcept;

// Every call answers its failure value and never throws. ReplaceFileContents writes through
// a symbolic link to its target, keeps the target's mode, and fails, leaving it unchanged,
// on a file its owner may not write (the read-only attribute on Windows) and on one this
// process may not write (a file of another user in the player's folder: it is not replaced
// through the folder's rights).
class StdFileSystem final : public FileSystem {
  public:
    bool PathExists(const std::wstring& path) override;
    bool MakeDirectory(const std::wstring& path) override;
    bool RemoveFile(const std::wstring& path) override;
    bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::size_t maxBytes) override;
    bool ReplaceFileContents(const std::wstring& path, const std::string& bytes) override;
    std::unique_ptr<WritableFile> CreateForWrite(const std::wstring& path) override;
};

}  // namespace platform
