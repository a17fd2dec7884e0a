// The private-profile functions on files of a platform::FileSystem, with the core's own
// reader and writer (platform/ini_document.h). The Linux backend and the headless platform use
// it; Windows calls the real functions.
//
// Every call reads the file from disk (a snapshot once for all its reads); a write reads it,
// changes it in memory and replaces the whole file at once (FileSystem::ReplaceFileContents), so a
// reader never sees half a write. Calls are serialised within the process, so two threads' writes
// never lose one another. Texts end at their first NUL, as the C functions see them.
#pragma once

#include <mutex>
#include <string>

#include "platform/file_system.h"
#include "platform/profile_store.h"

namespace platform {

class IniProfileStore final : public platform::ProfileStore {
  public:
    explicit IniProfileStore(platform::FileSystem& files) : files_(files) {}

    // An absent or unreadable file reads as an empty one.
    std::wstring ReadString(const std::wstring& file, const std::wstring& section,
                            const std::wstring& key, const std::wstring& defaultValue,
                            std::size_t capacity) override;
    int ReadInt(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                int defaultValue) override;
    // False, and the file untouched, when the texts cannot be stored, when an existing file
    // cannot be read (it is never replaced by a new one; one above kMaxProfileBytes
    // included), or when the replace fails. An absent file is created; its folder is not.
    bool WriteString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                     const std::wstring& value) override;
    std::unique_ptr<platform::ProfileSnapshot> Snapshot(const std::wstring& file) override;

  private:
    std::string Load(const std::wstring& file);  // empty when absent, unreadable or too large

    platform::FileSystem& files_;
    std::mutex mutex_;
};

}  // namespace platform
