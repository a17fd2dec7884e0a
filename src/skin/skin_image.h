// Skin pictures: a 32-bit surface with the properties of the bitmap behind it, the loader
// of "PNG" resources, premultiplication and the four drawing calls the controls use.
// UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/surface.h"
#include "platform/types.h"

// Pixels of exactly this colour are transparent in keyed drawing; the login window uses
// it as its window colour key too.
inline constexpr platform::ColorRef kSkinKeyColor = platform::Rgb(255, 128, 255);  // 0x00FF80FF

// A decoded picture. Pixels are always stored as 32-bit B, G, R, A; a picture decoded
// without an alpha channel reports 24 bits per pixel and keeps alpha 255 in every pixel.
// Each image owns its pixels; an empty image has no bitmap and draws nothing.
class CSkinImage {
  public:
    bool HasBitmap() const { return !pixels_.IsEmpty(); }
    // The logical size: a picture of the 2x set has twice as many pixels each way.
    std::int32_t Width() const { return pixels_.LogicalWidth(); }
    std::int32_t Height() const { return pixels_.LogicalHeight(); }
    int BitsPerPixel() const { return HasBitmap() ? bitsPerPixel_ : 0; }
    bool HasAlpha() const { return HasBitmap() && hasAlpha_; }

    platform::Surface& Pixels() { return pixels_; }
    const platform::Surface& Pixels() const { return pixels_; }

    // Replaces the picture (bits per pixel 24 or 32) or, with an empty surface, drops it.
    void Assign(platform::Surface pixels, int bitsPerPixel, bool hasAlpha);
    void Clear() { Assign(platform::Surface(), 0, false); }

    // The drawing calls. Each draws into the target's surface, clipped to the surface and
    // to the target's clip rectangle, and answers false (drawing nothing) when there is no
    // picture, no surface, an extent is not positive or the source leaves the picture.
    //
    // AlphaBlend, source over, with constant alpha; per-pixel alpha exactly when HasAlpha.
    bool DrawAlpha(platform::DrawTarget& target, int dx, int dy, int dw, int dh, int sx, int sy,
                   int sw, int sh, std::uint8_t constantAlpha) const;
    // TransparentBlt with kSkinKeyColor: source pixels of the key colour leave the target.
    bool DrawKeyed(platform::DrawTarget& target, const platform::Rect& dst,
                   const platform::Rect& src) const;
    // StretchBlt, copy: nearest-neighbour scaling, every pixel copied.
    bool DrawStretched(platform::DrawTarget& target, const platform::Rect& dst,
                       const platform::Rect& src) const;
    // BitBlt, copy: the area (0, 0, width, height) to the target's point (0, 0).
    bool DrawAtOrigin(platform::DrawTarget& target, int width, int height) const;

  private:
    platform::Surface pixels_;
    int bitsPerPixel_ = 0;
    bool hasAlpha_ = false;
};

// Decodes PNG or BMP bytes into straight (not premultiplied) alpha: a picture with an alpha
// channel becomes 32 bits per pixel with the alpha flag. Answers false and leaves the image
// empty when the bytes do not decode.
bool DecodeSkinPicture(const std::uint8_t* data, std::size_t size, CSkinImage& image);

// Loads resource id into image: a "PNG" resource is decoded and premultiplied (answer true,
// even when it does not decode, which leaves the image empty); otherwise a bitmap resource
// is decoded unpremultiplied (answer false); otherwise the image is left empty (false).
// On a screen of device scale 2 the picture of the 2x set is taken where there is one
// (its surface has scale 2; the answer is that of the picture's "PNG" resource).
bool LoadSkinImage(CSkinImage& image, int id);
// The same with the device scale given: 1 takes the 1x set only.
bool LoadSkinImageAtScale(CSkinImage& image, int id, int scale);

// Decodes the "PNG" picture id drawn for the device scale (2x set at scale 2, falling back
// to the 1x set), straight alpha, its surface at the scale it was drawn for. False, leaving
// the image empty, when neither is there or it does not decode.
bool DecodeScaledPng(CSkinImage& image, int id, int scale);

// Premultiplies a 32-bit picture in place, rounding down: channel = channel * alpha / 255.
// Pixels inside clear (left and top inclusive) first get alpha 0. False for other depths.
bool PremultiplyAlpha(CSkinImage& image, const platform::Rect& clear);
