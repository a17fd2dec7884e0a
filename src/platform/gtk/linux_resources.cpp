/*
 * Answers lookups by id with linear scans of the embedded tables, where the first matching row
 * wins and a missing id gives an empty result. Finding a picture or icon also requests a later
 * clean-up through the registered schedule. DropReadPictures is that clean-up: it rearms the
 * request and releases the pictures' pages.
 */
#include "platform/gtk/linux_resources.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "platform/gtk/linux_resource_table.h"

namespace gtkbackend {
namespace {

// Read without a lock by each finding thread, so it has to be set before lookups begin.
void (*dropSchedule)() = nullptr;
std::atomic<bool> dropPending{false};

platform::ResourceBytes FindBlob(const embedded::Blob* blobs, std::size_t count, int id) {
    for (std::size_t i = 0; i < count; ++i) {
        if (blobs[i].id != id)
            continue;
        // exchange returns the old value, so of several threads finding pictures at once only one
        // calls the schedule. While none is set, the flag stays untouched.
        if (dropSchedule != nullptr && !dropPending.exchange(true))
            dropSchedule();
        return platform::ResourceBytes{blobs[i].data, blobs[i].size};
    }
    return {};
}

// Only pages wholly inside a blob: the rest of a page may hold data that was written
// (relocated) and must stay.
void DropPages(const embedded::Blob* blobs, std::size_t count, std::uintptr_t page) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto start = reinterpret_cast<std::uintptr_t>(blobs[i].data);
        // Start rounds up and end rounds down: with 4096-byte pages, 10000 bytes at 5000 give 8192
        // to 12288, one page. For 1000 bytes there, last is 4096, below first, and the unsigned
        // length would wrap without the check.
        const std::uintptr_t first = (start + page - 1) / page * page;
        const std::uintptr_t last = (start + blobs[i].size) / page * page;
        if (first < last)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
}

// UTF-16 units of one character of a wide string (UTF-32 on Linux).
std::size_t Utf16Units(wchar_t c) {
    return static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
}

}  // namespace

platform::ResourceBytes LinuxResources::FindPng(int id) {
    return FindBlob(embedded::kPngs, embedded::kPngCount, id);
}

platform::ResourceBytes LinuxResources::FindPngAtScale(int id, int scale) {
    if (scale == 1)
        return FindPng(id);
    // An id missing from the 2x set is not replaced by its 1x picture.
    return scale == 2 ? FindBlob(embedded::kPngs2x, embedded::kPng2xCount, id)
                      : platform::ResourceBytes{};
}

platform::ResourceBytes LinuxResources::FindBitmap(int) {
    return {};
}

platform::ResourceBytes LinuxResources::FindIconPng(int id) {
    return FindBlob(embedded::kIcons, embedded::kIconCount, id);
}

void LinuxResources::DropPicturesAfterReading(void (*schedule)()) {
    dropSchedule = schedule;
}

void LinuxResources::DropReadPictures() {
    // Cleared before the pages go, so a picture found meanwhile schedules another run instead of
    // being missed.
    dropPending = false;
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0)
        return;
    const auto size = static_cast<std::uintptr_t>(page);
    DropPages(embedded::kPngs, embedded::kPngCount, size);
    DropPages(embedded::kPngs2x, embedded::kPng2xCount, size);
    DropPages(embedded::kIcons, embedded::kIconCount, size);
}

std::wstring LinuxResources::LoadText(int id, std::size_t capacity) {
    // Zero would make capacity - 1 below wrap to a huge limit.
    if (capacity == 0)
        return std::wstring();
    for (std::size_t i = 0; i < embedded::kTextCount; ++i) {
        if (embedded::kTexts[i].id != id)
            continue;
        // At most capacity - 1 UTF-16 units, never half a surrogate pair.
        std::wstring out;
        std::size_t units = 0;
        for (const wchar_t* p = embedded::kTexts[i].text; *p != 0; ++p) {
            // With capacity 4, two letters and an emoji count 1, 2, 4; 4 exceeds 3, so only the
            // letters are returned.
            units += Utf16Units(*p);
            if (units > capacity - 1)
                break;
            out.push_back(*p);
        }
        return out;
    }
    return std::wstring();
}

std::vector<platform::MenuPopup> LinuxResources::LoadMenuPopups(int id) {
    std::vector<platform::MenuPopup> popups;
    for (std::size_t i = 0; i < embedded::kMenuRowCount; ++i) {
        const embedded::MenuRow& row = embedded::kMenuRows[i];
        if (row.menuId != id)
            continue;
        if (row.popup) {
            // Later item rows of this menu join this pop-up; those before its first pop-up are
            // skipped.
            popups.push_back(platform::MenuPopup{row.text, {}});
        } else if (!popups.empty()) {
            popups.back().items.push_back(platform::MenuItem{row.command, row.text});
        }
    }
    return popups;
}

}  // namespace gtkbackend
