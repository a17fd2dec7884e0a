// Text for the artwork: glyphs rasterised with stb_truetype from a font file into a
// coverage mask. The fonts are build settings (Debian's fonts-wqy-microhei for Chinese
// captions, fonts-dejavu-core for the Latin logo).
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace art {

class Font {
  public:
    // Loads face index of a TrueType or collection file; Ok() tells whether it worked.
    explicit Font(const std::string& path, int index = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    bool Ok() const { return ok_; }

    // The text (UTF-8) at a pixel height with extra letter spacing, as a tight mask with
    // a margin on each side; baseline receives the baseline's row in the mask.
    Mask Render(const std::string& utf8, float pixelHeight, float spacing = 0.0f, int margin = 0,
                int* baseline = nullptr) const;

  private:
    std::vector<unsigned char> data_;
    void* info_ = nullptr;  // stbtt_fontinfo
    bool ok_ = false;
};

}  // namespace art
