// ProfileStore on the private-profile functions themselves (GetPrivateProfileStringW,
// GetPrivateProfileIntW, WritePrivateProfileStringW), so the settings file keeps Windows'
// own rules: a new file is written in the ANSI code page with CRLF line ends. A file above
// kMaxProfileBytes is not handed to them: it reads as absent and is never written.
#pragma once

#include "platform/profile_store.h"

namespace win32backend {

class Win32ProfileStore final : public platform::ProfileStore {
  public:
    std::wstring ReadString(const std::wstring& file, const std::wstring& section,
                            const std::wstring& key, const std::wstring& defaultValue,
                            std::size_t capacity) override;
    int ReadInt(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                int defaultValue) override;
    bool WriteString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                     const std::wstring& value) override;
    // The functions cache the file themselves: the snapshot asks them for each read.
    std::unique_ptr<platform::ProfileSnapshot> Snapshot(const std::wstring& file) override;
};

}  // namespace win32backend
