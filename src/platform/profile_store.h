// Private-profile (INI) files: GetPrivateProfileStringW, GetPrivateProfileIntW and
// WritePrivateProfileStringW. Windows calls them; Linux and the headless platform use the
// core's reader and writer (platform/ini_document.h), which keep their rules.
// Threads: any thread; no caching, every call goes to the file, except that a snapshot
// answers several reads from one reading of it.
// A file above kMaxProfileBytes reads as absent and is never written: a settings file that a
// hostile page or program blew up costs no start its time and memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

inline constexpr std::size_t kMaxProfileBytes = 4 * 1024 * 1024;

// The file as one reading found it, for a batch of reads.
class ProfileSnapshot {
  public:
    virtual ~ProfileSnapshot() = default;
    virtual std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                                    const std::wstring& defaultValue, std::size_t capacity) = 0;
    virtual int ReadInt(const std::wstring& section, const std::wstring& key, int defaultValue) = 0;
};

class ProfileStore {
  public:
    virtual ~ProfileStore() = default;
    // The value cut to capacity - 1 UTF-16 units, or defaultValue when absent.
    virtual std::wstring ReadString(const std::wstring& file, const std::wstring& section,
                                    const std::wstring& key, const std::wstring& defaultValue,
                                    std::size_t capacity) = 0;
    virtual int ReadInt(const std::wstring& file, const std::wstring& section,
                        const std::wstring& key, int defaultValue) = 0;
    virtual bool WriteString(const std::wstring& file, const std::wstring& section,
                             const std::wstring& key, const std::wstring& value) = 0;
    // The file read once, for the reads that follow; never null.
    virtual std::unique_ptr<ProfileSnapshot> Snapshot(const std::wstring& file) = 0;
};

}  // namespace platform
