/*
 * Makes a GUID through the platform and writes it as text into the buffer of the process caches,
 * from which the result is copied.
 */
#include "common/guid_text.h"

#include <cstdint>
#include <mutex>

#include "common/process_caches.h"
#include "platform/platform.h"

namespace common {
namespace {

// Writes value as digits upper-case hexadecimal digits at out and advances out.
void PutHex(wchar_t*& out, std::uint32_t value, int digits) {
    constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    // Starts at the highest digit, so leading zeros are kept: 0xAB with 4 digits gives "00AB".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        *out++ = kDigits[(value >> shift) & 0xF];
}

// Writes 36 characters and the terminator, well within the 128 of the buffer.
void FormatGuid(const platform::Guid& guid, std::array<wchar_t, 128>& buffer) {
    wchar_t* out = buffer.data();
    PutHex(out, guid.data1, 8);
    *out++ = L'-';
    PutHex(out, guid.data2, 4);
    *out++ = L'-';
    PutHex(out, guid.data3, 4);
    *out++ = L'-';
    PutHex(out, guid.data4[0], 2);
    PutHex(out, guid.data4[1], 2);
    *out++ = L'-';
    for (std::size_t i = 2; i < guid.data4.size(); ++i)
        PutHex(out, guid.data4[i], 2);
    *out = L'\0';
}

}  // namespace

std::wstring NewGuidText() {
    platform::Guid guid;
    const bool made = platform::Current().Guids().NewGuid(guid);
    ProcessCaches& caches = TheProcessCaches();
    // Held over both the formatting and the copy, so a caller cannot get another thread's
    // half-written text.
    std::lock_guard<std::mutex> lock(caches.guidMutex);
    if (made)
        FormatGuid(guid, caches.guidText);
    return std::wstring(caches.guidText.data());
}

}  // namespace common
