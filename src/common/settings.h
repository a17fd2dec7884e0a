// The three operations through which every setting is read and written. Each takes its
// texts by value; an empty file means the settings file (GetSettingsIniPath). They go to the
// platform's private-profile functions (the real ones on Windows, platform/ini_document.h
// elsewhere) without caching: every read sees the file as stored, every write goes to disk.
// Callable from any thread. When no settings file can be named (the application-data folder
// is unknown), reads give their default and writes do nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/profile_store.h"

namespace common {

// The value cut to 259 UTF-16 units (a 260-unit buffer with its terminator), or the default
// when the key is absent.
std::wstring ReadIniString(std::wstring section, std::wstring key, std::wstring defaultValue,
                           std::wstring file = {});
// A failure is ignored.
void WriteIniString(std::wstring section, std::wstring key, std::wstring value,
                    std::wstring file = {});
// The integer value, or the default when the key is absent.
int ReadIniInt(std::wstring section, std::wstring key, int defaultValue, std::wstring file = {});

// Several reads of one file from a single reading of it, with the rules of ReadIniString
// and ReadIniInt; an empty file means the settings file. What is written meanwhile is not
// seen. Meant for a batch of reads at one moment, not to be kept.
class IniReader {
  public:
    explicit IniReader(std::wstring file = {});
    std::wstring ReadString(std::wstring section, std::wstring key, std::wstring defaultValue);
    int ReadInt(std::wstring section, std::wstring key, int defaultValue);

  private:
    std::unique_ptr<platform::ProfileSnapshot> snapshot_;  // null: no file can be named
};

}  // namespace common
