#include "platform/win32/win32_resources.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/win32/win32_handles.h"

namespace win32backend {
using platform::ResourceBytes;

namespace {

ResourceBytes FindBytes(int id, const wchar_t* type) {
    const HINSTANCE instance = AppInstance();
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    if (found == nullptr)
        return ResourceBytes{};
    const HGLOBAL loaded = LoadResource(instance, found);
    const DWORD size = SizeofResource(instance, found);
    // The pointer refers to the loaded module itself, so there is nothing to unlock or free
    // afterwards.
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0)
        return ResourceBytes{};
    return ResourceBytes{static_cast<const std::uint8_t*>(data), size};
}

std::wstring MenuText(HMENU menu, UINT position) {
    // The first call, without a buffer, only reports the length, which leaves out the terminator;
    // the second call therefore gets room for one more character.
    const int length = GetMenuStringW(menu, position, nullptr, 0, MF_BYPOSITION);
    if (length <= 0)
        return std::wstring();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    GetMenuStringW(menu, position, buffer.data(), length + 1, MF_BYPOSITION);
    return std::wstring(buffer.data());
}

}  // namespace

ResourceBytes Win32Resources::FindPng(int id) {
    return FindBytes(id, L"PNG");
}

ResourceBytes Win32Resources::FindPngAtScale(int id, int scale) {
    if (scale == 1)
        return FindPng(id);
    return scale == 2 ? FindBytes(id, L"PNG2X") : ResourceBytes{};
}

ResourceBytes Win32Resources::FindBitmap(int id) {
    // Held while the file is built as well, so two threads asking for the same id cannot both
    // build it or change the map during a search.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = bitmapFiles_.find(id);
    if (it == bitmapFiles_.end()) {
        const ResourceBytes dib = FindBytes(id, MAKEINTRESOURCEW(2));  // RT_BITMAP
        // A missing or too short resource is not remembered, so the next call searches again.
        if (!dib.Found() || dib.size < sizeof(BITMAPINFOHEADER))
            return ResourceBytes{};
        BITMAPINFOHEADER header{};
        std::memcpy(&header, dib.data, sizeof(header));
        // The pixels follow the header, its colour table and, for BI_BITFIELDS with the
        // plain header, the three masks.
        std::size_t colors = header.biClrUsed;
        // Zero colours used means a full table at 8 bits or fewer: 4 bits per pixel give 16
        // entries. Above 8 bits, zero means that there is no table.
        if (colors == 0 && header.biBitCount <= 8)
            colors = std::size_t{1} << header.biBitCount;
        std::size_t masks = 0;
        // Larger header versions hold the masks inside themselves, where biSize already counts
        // them.
        if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER))
            masks = 3 * sizeof(DWORD);
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;  // "BM"
        file.bfSize = static_cast<DWORD>(sizeof(file) + dib.size);
        // For an 8-bit picture with a plain header and full table: 14 + 40 + 0 + 256 * 4 = 1078.
        file.bfOffBits =
            static_cast<DWORD>(sizeof(file) + header.biSize + masks + colors * sizeof(RGBQUAD));
        std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
        bytes.append(reinterpret_cast<const char*>(dib.data), dib.size);
        // Entries are never erased, and a map does not move them when others are added, so
        // pointers handed out earlier stay valid.
        it = bitmapFiles_.emplace(id, std::move(bytes)).first;
    }
    return ResourceBytes{reinterpret_cast<const std::uint8_t*>(it->second.data()),
                         it->second.size()};
}

std::wstring Win32Resources::LoadText(int id, std::size_t capacity) {
    // Must stay ahead of LoadStringW, which with a size of 0 does not copy text but writes a
    // pointer to the resource into the buffer.
    if (capacity == 0)
        return std::wstring();
    std::vector<wchar_t> buffer(capacity, L'\0');
    const int got = LoadStringW(AppInstance(), static_cast<UINT>(id), buffer.data(),
                                static_cast<int>(capacity));
    // The count leaves out the terminator; a missing string gives 0 and so an empty text.
    return std::wstring(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
}

std::vector<platform::MenuPopup> Win32Resources::LoadMenuPopups(int id) {
    std::vector<platform::MenuPopup> popups;
    const HMENU menu = LoadMenuW(AppInstance(), MAKEINTRESOURCEW(id));
    if (menu == nullptr)
        return popups;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const HMENU sub = GetSubMenu(menu, i);
        // Top-level entries without a pop-up are left out, so an index in the result can differ
        // from the menu position: if entry 1 is a plain command, the pop-up at position 2 becomes
        // popups[1].
        if (sub == nullptr)
            continue;
        platform::MenuPopup popup;
        popup.caption = MenuText(menu, static_cast<UINT>(i));
        const int items = GetMenuItemCount(sub);
        for (int j = 0; j < items; ++j) {
            const UINT state = GetMenuState(sub, static_cast<UINT>(j), MF_BYPOSITION);
            platform::MenuItem item;
            // A separator is still added, as a default MenuItem, so that the items keep their
            // positions.
            if ((state & MF_SEPARATOR) == 0) {
                item.command = static_cast<int>(GetMenuItemID(sub, j));
                item.text = MenuText(sub, static_cast<UINT>(j));
            }
            popup.items.push_back(std::move(item));
        }
        popups.push_back(std::move(popup));
    }
    // Destroys the pop-ups along with the menu; the result holds copies of the texts and no menu
    // handles.
    DestroyMenu(menu);
    return popups;
}

}  // namespace win32backend
