// Files and folders with the system's wide paths. Threads: any thread.
#pragma once

#include <cstddef>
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
    // A regular file of at most maxBytes, read whole; false for anything else (absent, a
    // folder, a device or pipe, a larger file) and for a failed read. Never blocks on a
    // file that is not regular.
    virtual bool ReadWholeFile(const std::wstring& path, std::string& bytes,
                               std::size_t maxBytes) = 0;
    // Writes a sibling temporary file and renames it over path, so readers see either the
    // old or the new contents, never a half-written file.
    virtual bool ReplaceFileContents(const std::wstring& path, const std::string& bytes) = 0;
    // A new file in the place of the file that had the name: the name is removed first (a
    // link, not what it points to; a pipe without opening it), then the file is created
    // exclusively (CREATE_NEW; O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600), so nothing planted
    // under the name can redirect or hold the write. Null on failure, and when a folder or a
    // device has the name (it is left alone).
    virtual std::unique_ptr<WritableFile> CreateForWrite(const std::wstring& path) = 0;
};

}  // namespace platform
