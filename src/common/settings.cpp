/*
 * Reads and writes single INI values through the platform's profile store, and serves batches of
 * reads from one snapshot. The free functions settle the file name on each call and then go to the
 * store, while IniReader does so once, in its constructor, and answers later reads from the
 * snapshot taken there. When no file can be named, string reads go through an empty INI document,
 * integer reads return the default and writes return at once.
 */
#include "common/settings.h"

#include <cstddef>

#include "common/data_folder.h"
#include "platform/ini_document.h"
#include "platform/platform.h"

namespace common {
namespace {

constexpr std::size_t kValueCapacity = 260;

// The result can still be empty, when GetSettingsIniPath has no path to give either, so each
// caller tests it before going to the store.
std::wstring Resolve(std::wstring file) {
    return file.empty() ? GetSettingsIniPath() : file;
}

}  // namespace

std::wstring ReadIniString(std::wstring section, std::wstring key, std::wstring defaultValue,
                           std::wstring file) {
    file = Resolve(std::move(file));
    if (file.empty()) {  // the default, with the rules a read applies to it
        return platform::IniDocument::Parse({}).ReadString(section, key, defaultValue,
                                                           kValueCapacity);
    }
    return platform::Current().Profiles().ReadString(file, section, key, defaultValue,
                                                     kValueCapacity);
}

void WriteIniString(std::wstring section, std::wstring key, std::wstring value, std::wstring file) {
    file = Resolve(std::move(file));
    if (file.empty())
        return;
    platform::Current().Profiles().WriteString(file, section, key, value);
}

int ReadIniInt(std::wstring section, std::wstring key, int defaultValue, std::wstring file) {
    file = Resolve(std::move(file));
    if (file.empty())
        return defaultValue;
    return platform::Current().Profiles().ReadInt(file, section, key, defaultValue);
}

IniReader::IniReader(std::wstring file) {
    file = Resolve(std::move(file));
    if (!file.empty())
        snapshot_ = platform::Current().Profiles().Snapshot(file);
}

std::wstring IniReader::ReadString(std::wstring section, std::wstring key,
                                   std::wstring defaultValue) {
    // An empty document holds no keys, so the default comes back cut to the same capacity as in
    // ReadIniString.
    if (snapshot_ == nullptr)
        return platform::IniDocument::Parse({}).ReadString(section, key, defaultValue,
                                                           kValueCapacity);
    return snapshot_->ReadString(section, key, defaultValue, kValueCapacity);
}

int IniReader::ReadInt(std::wstring section, std::wstring key, int defaultValue) {
    return snapshot_ == nullptr ? defaultValue : snapshot_->ReadInt(section, key, defaultValue);
}

}  // namespace common
