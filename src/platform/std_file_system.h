// FileSystem on the standard library's <filesystem>, shared by the Linux backend and the
// headless platform. Wide paths convert to the native encoding (UTF-8 on Linux).
#pragma once

#include "platform/file_system.h"

namespace platform {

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
