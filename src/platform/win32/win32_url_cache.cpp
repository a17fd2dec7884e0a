// The URL cache cleaning: FindFirstUrlCacheEntryW / FindNextUrlCacheEntryW over the whole
// cache, DeleteUrlCacheEntryW for each entry the core's predicate picks, FindCloseUrlCache.
#include <windows.h>

#include <wininet.h>

#include <vector>

#include "platform/win32/win32_system_facts.h"

namespace win32backend {
namespace {

constexpr DWORD kFirstBufferBytes = 4096;

// One entry buffer that grows to the size a call asks for; INTERNET_CACHE_ENTRY_INFOW
// starts with its own size field.
class EntryBuffer {
  public:
    EntryBuffer() : m_bytes(kFirstBufferBytes / sizeof(std::uint64_t)) {}
    INTERNET_CACHE_ENTRY_INFOW* Entry() {
        auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(m_bytes.data());
        entry->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOW);
        return entry;
    }
    DWORD Size() const { return static_cast<DWORD>(m_bytes.size() * sizeof(std::uint64_t)); }
    void Grow(DWORD bytes) {
        if (bytes > Size())
            m_bytes.assign((bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t), 0);
    }

  private:
    std::vector<std::uint64_t> m_bytes;  // 8-byte aligned for the entry's fields
};

}  // namespace

void Win32UrlCache::CleanUrlCacheEntries(bool (*shouldDelete)(const std::wstring& url)) {
    EntryBuffer buffer;
    DWORD size = buffer.Size();
    HANDLE find = FindFirstUrlCacheEntryW(nullptr, buffer.Entry(), &size);
    if (find == nullptr && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        buffer.Grow(size);
        size = buffer.Size();
        find = FindFirstUrlCacheEntryW(nullptr, buffer.Entry(), &size);
    }
    if (find == nullptr)
        return;
    while (true) {
        const INTERNET_CACHE_ENTRY_INFOW* entry = buffer.Entry();
        if (entry->lpszSourceUrlName != nullptr) {
            const std::wstring url = entry->lpszSourceUrlName;
            if (shouldDelete(url))
                DeleteUrlCacheEntryW(url.c_str());  // a failure leaves the entry
        }
        size = buffer.Size();
        if (FindNextUrlCacheEntryW(find, buffer.Entry(), &size) != FALSE)
            continue;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            break;  // ERROR_NO_MORE_ITEMS: the end
        buffer.Grow(size);
        size = buffer.Size();
        if (FindNextUrlCacheEntryW(find, buffer.Entry(), &size) == FALSE)
            break;
    }
    FindCloseUrlCache(find);
}

}  // namespace win32backend
