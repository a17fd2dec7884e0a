// One skin picture in the control's rectangle: a form background, a title bar, a frame edge
// or an icon, drawn opaque (a plain copy) or skinned (alpha-blended or colour-keyed), with
// frame margins that keep the picture's borders unscaled. UI thread only.
#pragma once

#include "skin/nine_grid.h"
#include "skin/skin_image.h"
#include "skin/zr_base_control.h"

class CZRImage : public CZRBaseControl {
  public:
    CZRImage();

    void Paint(platform::DrawTarget& target) override;  // 6

    virtual int ImageWidth();   // 18: 0 without a picture
    virtual int ImageHeight();  // 19

    bool m_alphaImage = false;  // draw with alpha: the answer of LoadSkinImage
    CSkinImage m_image;
    bool m_skinned = true;  // false: opaque drawing
    SkinMargins m_margins;
    // Skinned without usable margins: stretch over the rectangle. Opaque: allow stretching.
    bool m_fillRect = true;
};
