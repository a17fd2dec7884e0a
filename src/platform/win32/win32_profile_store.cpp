/*
 * Reads and writes single values of a settings file through the Windows profile functions. Nothing
 * is held between calls: each one names its file, section and key afresh.
 */
#include "platform/win32/win32_profile_store.h"

#include <windows.h>

#include <vector>

namespace win32backend {

std::wstring Win32ProfileStore::ReadString(const std::wstring& file, const std::wstring& section,
                                           const std::wstring& key,
                                           const std::wstring& defaultValue, std::size_t capacity) {
    if (capacity == 0)
        return std::wstring();
    std::vector<wchar_t> buffer(capacity, L'\0');
    // The returned length leaves out the terminator, and a longer value is cut to fit: a capacity
    // of 8 gives at most 7 characters.
    const DWORD length =
        GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                 static_cast<DWORD>(capacity), file.c_str());
    return std::wstring(buffer.data(), length);
}

int Win32ProfileStore::ReadInt(const std::wstring& file, const std::wstring& section,
                               const std::wstring& key, int defaultValue) {
    // The function returns an unsigned value, so the cast restores negative numbers: a default of
    // -1 comes back as 0xFFFFFFFF and becomes -1 again.
    return static_cast<int>(
        GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, file.c_str()));
}

bool Win32ProfileStore::WriteString(const std::wstring& file, const std::wstring& section,
                                    const std::wstring& key, const std::wstring& value) {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str()) !=
           FALSE;
}

}  // namespace win32backend
