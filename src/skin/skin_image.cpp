#include "skin/skin_image.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/platform.h"
#include "skin/skin_blit.h"
#include "skin/stb_image_config.h"

using platform::DrawTarget;
using platform::Rect;
using platform::Surface;

void CSkinImage::Assign(Surface pixels, int bitsPerPixel, bool hasAlpha) {
    pixels_ = std::move(pixels);
    // Tests pixels_, as the parameter has been moved from by now. An empty picture gets depth 0
    // and no alpha flag, whatever the caller passed.
    bitsPerPixel_ = pixels_.IsEmpty() ? 0 : bitsPerPixel;
    hasAlpha_ = !pixels_.IsEmpty() && hasAlpha;
}

bool CSkinImage::DrawAlpha(DrawTarget& target, int dx, int dy, int dw, int dh, int sx, int sy,
                           int sw, int sh, std::uint8_t constantAlpha) const {
    skin::BlitParams params;
    params.op = skin::BlitOp::Blend;
    params.constantAlpha = constantAlpha;
    params.perPixelAlpha = HasAlpha();
    return skin::Blit(target, Rect{dx, dy, dx + dw, dy + dh}, pixels_,
                      Rect{sx, sy, sx + sw, sy + sh}, params);
}

bool CSkinImage::DrawKeyed(DrawTarget& target, const Rect& dst, const Rect& src) const {
    skin::BlitParams params;
    params.op = skin::BlitOp::Keyed;
    // The key constant holds red in its low byte while pixels hold blue there, so it is converted
    // before BlitRow compares it.
    params.keyArgb = skin::RgbOfColorRef(kSkinKeyColor);
    return skin::Blit(target, dst, pixels_, src, params);
}

bool CSkinImage::DrawStretched(DrawTarget& target, const Rect& dst, const Rect& src) const {
    return skin::Blit(target, dst, pixels_, src, skin::BlitParams{});
}

bool CSkinImage::DrawAtOrigin(DrawTarget& target, int width, int height) const {
    // BitBlt copies what the picture has of the area; the rest of the area is left alone.
    const Rect area{0, 0, std::min(width, Width()), std::min(height, Height())};
    if (width <= 0 || height <= 0 || area.IsEmpty())
        return false;
    // Equal rectangles copy one to one: a 300 x 50 picture asked for 200 x 100 fills 200 x 50.
    return skin::Blit(target, area, pixels_, area, skin::BlitParams{});
}

namespace {

// DecodeSkinPicture into a surface of the given device scale; a picture whose size is not
// a whole number of logical pixels does not decode at that scale.
bool DecodeAtScale(const std::uint8_t* data, std::size_t size, int scale, CSkinImage& image) {
    image.Clear();
    if (data == nullptr || size == 0 ||
        size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    const int length = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (decoded == nullptr)
        return false;
    if (width % scale != 0 || height % scale != 0) {
        stbi_image_free(decoded);
        return false;
    }
    // Grey plus alpha and RGBA pictures carry alpha; grey, RGB and palette pictures do not.
    const bool hasAlpha = channels == 2 || channels == 4;
    Surface pixels(width, height, scale);
    const stbi_uc* in = decoded;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = pixels.Row(y);
        for (int x = 0; x < width; ++x, in += 4) {
            row[x] = platform::PackArgb(hasAlpha ? in[3] : 255, in[0], in[1], in[2]);
        }
    }
    stbi_image_free(decoded);
    image.Assign(std::move(pixels), hasAlpha ? 32 : 24, hasAlpha);
    return true;
}

}  // namespace

bool DecodeSkinPicture(const std::uint8_t* data, std::size_t size, CSkinImage& image) {
    return DecodeAtScale(data, size, 1, image);
}

bool DecodeScaledPng(CSkinImage& image, int id, int scale) {
    platform::Resources& resources = platform::Current().Res();
    if (scale >= 2) {
        const platform::ResourceBytes png2x = resources.FindPngAtScale(id, 2);
        if (png2x.Found() && DecodeAtScale(png2x.data, png2x.size, 2, image))
            return true;
    }
    const platform::ResourceBytes png = resources.FindPng(id);
    if (!png.Found()) {
        image.Clear();
        return false;
    }
    return DecodeSkinPicture(png.data, png.size, image);
}

bool LoadSkinImage(CSkinImage& image, int id) {
    return LoadSkinImageAtScale(image, id, platform::Current().Windows().DeviceScale(nullptr));
}

bool LoadSkinImageAtScale(CSkinImage& image, int id, int scale) {
    platform::Resources& resources = platform::Current().Res();
    if (resources.FindPng(id).Found()) {
        DecodeScaledPng(image, id, scale);
        PremultiplyAlpha(image, Rect{});
        return true;
    }
    const platform::ResourceBytes bitmap = resources.FindBitmap(id);
    if (bitmap.Found()) {
        // An attached system bitmap carries no alpha flag.
        CSkinImage decoded;
        DecodeSkinPicture(bitmap.data, bitmap.size, decoded);
        image.Assign(std::move(decoded.Pixels()), decoded.BitsPerPixel(), false);
        return false;
    }
    image.Clear();
    return false;
}

bool PremultiplyAlpha(CSkinImage& image, const Rect& clear) {
    if (image.BitsPerPixel() != 32)
        return false;
    Surface& pixels = image.Pixels();
    for (std::int32_t y = 0; y < pixels.Height(); ++y) {
        std::uint32_t* row = pixels.Row(y);
        for (std::int32_t x = 0; x < pixels.Width(); ++x) {
            std::uint32_t p = row[x];
            // Has to come before alpha is read: these pixels are then multiplied by 0 and end as 0
            // in all four channels.
            if (clear.Contains(x, y))
                p &= 0x00FFFFFF;
            const std::uint32_t a = p >> 24;
            row[x] = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) |
                     ((((p >> 8) & 0xFF) * a / 255) << 8) | ((p & 0xFF) * a / 255);
        }
    }
    return true;
}
