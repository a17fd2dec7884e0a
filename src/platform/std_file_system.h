// FileSystem on the standard library's <filesystem>, shared by the Linux backend and the
// headless platform. Wide paths convert to the native encoding (UTF-8 on Linux).
#pragma once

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

// Reads a regular file (links followed) whole; false, without throwing, for anything else
// (absent, a folder, a device or pipe) and for a failed read.
bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes) noexcept;

// Every call answers its failure value and never throws. ReplaceFileContents writes through
// a symbolic link to its target, keeps the target's mode, and fails on a file its owner may
// not write (the read-only attribute on Windows), leaving it unchanged.
class StdFileSystem final : public FileSystem {
  public:
    bool PathExists(const std::wstring& path) override;
    bool MakeDirectory(const std::wstring& path) override;
    bool RemoveFile(const std::wstring& path) override;
    bool ReadWholeFile(const std::wstring& path, std::string& bytes) override;
    bool ReplaceFileContents(const std::wstring& path, const std::string& bytes) override;
    std::unique_ptr<WritableFile> CreateForWrite(const std::wstring& path) override;
};

}  // namespace platform
