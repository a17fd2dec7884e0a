// Private-profile (INI) files: GetPrivateProfileStringW, GetPrivateProfileIntW and
// WritePrivateProfileStringW. Windows calls them; Linux and the headless platform use the
// core's reader and writer (platform/ini_document.h), which keep their rules.
// Threads: any thread; no caching, every call goes to the file.
#pragma once

#include <string>

namespace platform {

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
};

}  // namespace platform
