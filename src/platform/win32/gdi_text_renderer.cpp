#include "platform/win32/gdi_text_renderer.h"

#include <algorithm>

#include "platform/win32/win32_handles.h"

namespace win32backend {
using platform::Rect;

namespace {

// The coverage of a white-on-black grey-antialiased pixel.
std::uint32_t CoverageOf(std::uint32_t pixel) {
    // GDI leaves the alpha byte of these pixels out of the result, so only the colour channels
    // count; for grey they are equal.
    return std::max({platform::RedOf(pixel), platform::GreenOf(pixel), platform::BlueOf(pixel)});
}

// Source-over of an opaque colour with coverage c (0..255) onto a premultiplied pixel.
std::uint32_t BlendCovered(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                           std::uint32_t c) {
    const std::uint32_t keep = 255 - c;
    // Adding 127 rounds to nearest, and since the weights sum to 255 the result stays within a
    // byte. Source 200 at coverage 128 over 0 gives (25600 + 127) / 255 = 100.
    auto mix = [&](std::uint32_t src, std::uint32_t d) { return (src * c + d * keep + 127) / 255; };
    // Alpha mixes towards 255, so a transparent pixel at coverage 128 gets alpha 128 and each
    // colour stays at or below it, as premultiplied pixels require.
    return platform::PackArgb(static_cast<std::uint8_t>(mix(255, platform::AlphaOf(dst))),
                              static_cast<std::uint8_t>(mix(r, platform::RedOf(dst))),
                              static_cast<std::uint8_t>(mix(g, platform::GreenOf(dst))),
                              static_cast<std::uint8_t>(mix(b, platform::BlueOf(dst))));
}

}  // namespace

GdiTextRenderer::GdiTextRenderer() : dc_(CreateCompatibleDC(nullptr)) {}

GdiTextRenderer::~GdiTextRenderer() {
    for (auto& entry : fonts_)
        DeleteObject(entry.second);
    if (dc_ != nullptr)
        DeleteDC(dc_);
}

// The cache owns the returned handle; callers select it but must not delete it.
HFONT GdiTextRenderer::FontFor(const platform::FontSpec& font) {
    for (auto& entry : fonts_) {
        if (entry.first == font)
            return entry.second;
    }
    const HFONT made =
        CreateFontW(font.height, 0, 0, 0, font.weight, FALSE, font.underline ? TRUE : FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, font.face.c_str());
    fonts_.emplace_back(font, made);
    return made;
}

int GdiTextRenderer::DrawTextIn(platform::DrawTarget& target, const std::wstring& text, Rect& rect,
                                const platform::FontSpec& font, platform::ColorRef color,
                                std::uint32_t format) {
    if (dc_ == nullptr)
        return 0;
    const HGDIOBJ oldFont = SelectObject(dc_, FontFor(font));
    int height = 0;
    if ((format & platform::dt::CalcRect) != 0) {
        RECT r = ToRect(rect);
        height = DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, format);
        rect = FromRect(r);
        SelectObject(dc_, oldFont);
        return height;
    }
    Rect clip{};
    int scale = 1;
    if (target.surface != nullptr && !target.surface->IsEmpty()) {
        platform::Surface& s = *target.surface;
        scale = s.Scale();
        clip = platform::Intersection(target.clip, Rect{0, 0, s.LogicalWidth(), s.LogicalHeight()});
        if ((format & platform::dt::NoClip) == 0)
            clip = platform::Intersection(clip, rect);
    }
    if (clip.IsEmpty()) {
        // Nothing to draw into: measure only, for the height DrawTextW answers.
        RECT r = ToRect(rect);
        height = DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r,
                           format | platform::dt::CalcRect);
        SelectObject(dc_, oldFont);
        return height;
    }
    // On a surface of device scale 2 the text is drawn in its device pixels with a font of
    // twice the height: the clip, the rectangle and the answer are scaled.
    if (scale != 1) {
        platform::FontSpec scaled = font;
        scaled.height *= scale;
        SelectObject(dc_, FontFor(scaled));
    }
    clip = platform::ToDevice(clip, scale);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = clip.Width();
    info.bmiHeader.biHeight = -clip.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr && bits != nullptr) {
        const HGDIOBJ oldBitmap = SelectObject(dc_, bitmap);
        // The DIB section starts zeroed: black, no coverage.
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(255, 255, 255));
        // Surface coordinates: the DIB's origin is the clip's top-left corner.
        SetViewportOrgEx(dc_, -clip.left, -clip.top, nullptr);
        RECT r = ToRect(platform::ToDevice(rect, scale));
        height = DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, format) / scale;
        SetViewportOrgEx(dc_, 0, 0, nullptr);
        GdiFlush();
        const auto* mask = static_cast<const std::uint32_t*>(bits);
        const std::uint32_t cr = GetRValue(color);
        const std::uint32_t cg = GetGValue(color);
        const std::uint32_t cb = GetBValue(color);
        platform::Surface& s = *target.surface;
        for (int y = 0; y < clip.Height(); ++y) {
            std::uint32_t* row = s.Row(clip.top + y) + clip.left;
            const std::uint32_t* m = mask + static_cast<std::size_t>(y) * clip.Width();
            for (int x = 0; x < clip.Width(); ++x) {
                const std::uint32_t c = CoverageOf(m[x]);
                if (c != 0)
                    row[x] = BlendCovered(row[x], cr, cg, cb, c);
            }
        }
        SelectObject(dc_, oldBitmap);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    SelectObject(dc_, oldFont);
    return height;
}

}  // namespace win32backend
