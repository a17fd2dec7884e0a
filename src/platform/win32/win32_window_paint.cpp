// Painting, layered content and regions on Win32.
//
// Checklist (implemented): InvalidateRect, UpdateWindow, RedrawWindow(RDW_INVALIDATE |
// RDW_NOERASE | RDW_UPDATENOW); BeginPaint / EndPaint around the core's drawing into the
// window's own 32-bit surface (kept at the client size at the window's device scale, see
// win32_dpi.h; erased with the class brush's colour where WM_ERASEBKGND was answered),
// presented with SetDIBitsToDevice over the
// invalid rectangle; SetLayeredWindowAttributes (colour key, constant alpha) as given;
// UpdateLayeredWindow(ULW_ALPHA, AC_SRC_ALPHA) of a premultiplied surface through a DIB
// section, at the window's current position; CreateRoundRectRgn + SetWindowRgn.
// Not here: painting windows of other classes (BeginPainting on them answers no surface).
#include <windows.h>

#include <cstring>

#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_window_system.h"

namespace win32backend {
using platform::Hwnd;
using platform::Rect;

namespace {

// A 32-bit top-down DIB header: rows in the surface's order, bytes blue, green, red, alpha.
BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The class brush as an opaque surface pixel.
std::uint32_t OpaquePixelOf(COLORREF color) {
    return platform::PackArgb(0xFF, GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace

void Win32WindowSystem::InvalidateArea(Hwnd hwnd, const Rect* rect, bool erase) {
    RECT r{};
    if (rect != nullptr)
        r = ToPhysical(*rect, WindowScale(ToHwnd(hwnd)));
    InvalidateRect(ToHwnd(hwnd), rect != nullptr ? &r : nullptr, erase ? TRUE : FALSE);
}

void Win32WindowSystem::UpdateNow(Hwnd hwnd) {
    UpdateWindow(ToHwnd(hwnd));
}

void Win32WindowSystem::RedrawNow(Hwnd hwnd, const Rect* rect) {
    RECT r{};
    if (rect != nullptr)
        r = ToPhysical(*rect, WindowScale(ToHwnd(hwnd)));
    RedrawWindow(ToHwnd(hwnd), rect != nullptr ? &r : nullptr, nullptr,
                 RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
}

platform::DrawTarget Win32WindowSystem::BeginPainting(Hwnd hwnd) {
    const HWND window = ToHwnd(hwnd);
    WindowRecord* record = RecordOf(window);
    if (record == nullptr || record->painting)
        return platform::DrawTarget{};
    record->erasePending = false;
    BeginPaint(window, &record->paint);  // may send WM_ERASEBKGND first
    record->painting = true;
    // The surface has the window's scale and the logical size of its client area.
    RECT client{};
    GetClientRect(window, &client);
    const int scale = WindowScale(window);
    const int width = ToLogical(client.right, scale);
    const int height = ToLogical(client.bottom, scale);
    platform::Surface& surface = record->surface;
    if (surface.LogicalWidth() != width || surface.LogicalHeight() != height ||
        surface.Scale() != scale) {
        surface = platform::Surface::Logical(width, height, scale);
        surface.Fill(OpaquePixelOf(record->background));
    }
    const Rect clip = platform::Intersection(CoveringLogical(record->paint.rcPaint, scale),
                                             Rect{0, 0, width, height});
    if (record->erasePending && !clip.IsEmpty()) {
        const std::uint32_t pixel = OpaquePixelOf(record->background);
        const Rect erase = platform::ToDevice(clip, scale);
        for (int y = erase.top; y < erase.bottom; ++y) {
            std::uint32_t* row = surface.Row(y);
            for (int x = erase.left; x < erase.right; ++x)
                row[x] = pixel;
        }
    }
    record->erasePending = false;
    return platform::DrawTarget{&surface, clip};
}

void Win32WindowSystem::EndPainting(Hwnd hwnd) {
    const HWND window = ToHwnd(hwnd);
    WindowRecord* record = RecordOf(window);
    if (record == nullptr || !record->painting)
        return;
    // The device pixels of the logical rectangles the paint covered.
    const platform::Surface& surface = record->surface;
    const Rect clip = platform::Intersection(
        platform::ToDevice(CoveringLogical(record->paint.rcPaint, surface.Scale()),
                           surface.Scale()),
        Rect{0, 0, surface.Width(), surface.Height()});
    if (!clip.IsEmpty()) {
        // Only the invalid rows are handed over, as a DIB of their own: for a top-down DIB
        // that holds exactly the rows drawn, every reading of the scan-line arguments agrees.
        const BITMAPINFO info = TopDownInfo(surface.Width(), clip.Height());
        SetDIBitsToDevice(record->paint.hdc, clip.left, clip.top, static_cast<DWORD>(clip.Width()),
                          static_cast<DWORD>(clip.Height()), clip.left, 0, 0,
                          static_cast<UINT>(clip.Height()), surface.Row(clip.top), &info,
                          DIB_RGB_COLORS);
    }
    EndPaint(window, &record->paint);
    record->painting = false;
}

bool Win32WindowSystem::SetLayeredAttributes(Hwnd hwnd, platform::ColorRef key, std::uint8_t alpha,
                                             std::uint32_t flags) {
    return SetLayeredWindowAttributes(ToHwnd(hwnd), key, alpha, flags) != FALSE;
}

bool Win32WindowSystem::UpdateLayeredContent(Hwnd hwnd, const platform::Surface& content,
                                             std::uint8_t constantAlpha) {
    if (content.IsEmpty())
        return false;
    const HWND window = ToHwnd(hwnd);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const BITMAPINFO info = TopDownInfo(content.Width(), content.Height());
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool done = false;
    if (bitmap != nullptr && bits != nullptr) {
        std::memcpy(bits, content.Data(),
                    static_cast<std::size_t>(content.PitchBytes()) * content.Height());
        const HGDIOBJ old = SelectObject(memory, bitmap);
        SIZE size{content.Width(), content.Height()};
        POINT source{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, AC_SRC_ALPHA};
        done = UpdateLayeredWindow(window, screen, nullptr, &size, memory, &source, 0, &blend,
                                   ULW_ALPHA) != FALSE;
        SelectObject(memory, old);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return done;
}

bool Win32WindowSystem::SetRoundRegion(Hwnd hwnd, const Rect& rect, int ellipseWidth,
                                       int ellipseHeight, bool redraw) {
    const int scale = WindowScale(ToHwnd(hwnd));
    const HRGN region =
        CreateRoundRectRgn(rect.left * scale, rect.top * scale, rect.right * scale,
                           rect.bottom * scale, ellipseWidth * scale, ellipseHeight * scale);
    if (region == nullptr)
        return false;
    if (SetWindowRgn(ToHwnd(hwnd), region, redraw ? TRUE : FALSE) == 0) {
        DeleteObject(region);  // only a region the system took is the system's
        return false;
    }
    return true;
}

}  // namespace win32backend
