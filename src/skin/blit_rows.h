// The row loops of the skin's blits over contiguous pixels, with the pixel rules of
// skin_blit.h to the bit. A repaint is memory-bound work, so these take four pixels at a
// time with SSE2 where the compiler targets it (every x86-64 build), and one at a time
// elsewhere; both give the same pixels.
#pragma once

#include <cstdint>

namespace skin::rows {

// out[i] = in[i] unless in[i]'s red, green and blue equal key (0x00RRGGBB).
void Keyed(std::uint32_t* out, const std::uint32_t* in, std::int32_t count, std::uint32_t key);
// out[i] = BlendOver(out[i], in[i], constant): per-pixel alpha source over.
void BlendOver(std::uint32_t* out, const std::uint32_t* in, std::int32_t count,
               std::uint8_t constant);
// out[i] = BlendConstant(out[i], in[i], constant): constant alpha only.
void BlendConstant(std::uint32_t* out, const std::uint32_t* in, std::int32_t count,
                   std::uint8_t constant);

}  // namespace skin::rows
