#include "platform/win32/win32_profile_store.h"

#include <windows.h>

#include <vector>

namespace win32backend {
namespace {

bool TooLarge(const std::wstring& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) == FALSE)
        return false;
    const unsigned long long size =
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return size > platform::kMaxProfileBytes;
}

class Win32ProfileSnapshot final : public platform::ProfileSnapshot {
  public:
    Win32ProfileSnapshot(Win32ProfileStore& store, const std::wstring& file)
        : store_(store), file_(file) {}
    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue, std::size_t capacity) override {
        return store_.ReadString(file_, section, key, defaultValue, capacity);
    }
    int ReadInt(const std::wstring& section, const std::wstring& key, int defaultValue) override {
        return store_.ReadInt(file_, section, key, defaultValue);
    }

  private:
    Win32ProfileStore& store_;
    std::wstring file_;
};

}  // namespace

std::wstring Win32ProfileStore::ReadString(const std::wstring& file, const std::wstring& section,
                                           const std::wstring& key,
                                           const std::wstring& defaultValue, std::size_t capacity) {
    if (capacity == 0)
        return std::wstring();
    if (TooLarge(file))
        return defaultValue.substr(0, capacity - 1);
    std::vector<wchar_t> buffer(capacity, L'\0');
    const DWORD length =
        GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                 static_cast<DWORD>(capacity), file.c_str());
    return std::wstring(buffer.data(), length);
}

int Win32ProfileStore::ReadInt(const std::wstring& file, const std::wstring& section,
                               const std::wstring& key, int defaultValue) {
    if (TooLarge(file))
        return defaultValue;
    return static_cast<int>(
        GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, file.c_str()));
}

bool Win32ProfileStore::WriteString(const std::wstring& file, const std::wstring& section,
                                    const std::wstring& key, const std::wstring& value) {
    if (TooLarge(file))
        return false;
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str()) !=
           FALSE;
}

std::unique_ptr<platform::ProfileSnapshot> Win32ProfileStore::Snapshot(const std::wstring& file) {
    return std::make_unique<Win32ProfileSnapshot>(*this, file);
}

}  // namespace win32backend
