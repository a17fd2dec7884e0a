// Files and folders with the system's wide paths. Threads: any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class WritableFile {
  public:
    virtual ~WritableFile() = default;
    virtual bool Write(const std::uint8_t* data, std::uint32_t size) = 0;  // WriteFile
    // CloseHandle; false when data still buffered could not be written.
    virtual bool Close() = 0;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual bool PathExists(const std::wstring& path) = 0;     // PathFileExistsW
    virtual bool MakeDirectory(const std::wstring& path) = 0;  // CreateDirectoryW
    virtual bool RemoveFile(const std::wstring& path) = 0;     // DeleteFileW
    virtual bool ReadWholeFile(const std::wstring& path, std::string& bytes) = 0;
    // Writes a sibling temporary file and renames it over path, so readers see either the
    // old or the new contents, never a half-written file.
    virtual bool ReplaceFileContents(const std::wstring& path, const std::string& bytes) = 0;
    // CreateFileW(GENERIC_WRITE, CREATE_ALWAYS); null on failure.
    virtual std::unique_ptr<WritableFile> CreateForWrite(const std::wstring& path) = 0;
};

}  // namespace platform
