/*
 * Paints one picture for the control. Paint first asks the nine-grid rules whether the margins are
 * usable, then takes one of three ways: an unscaled copy at the target's origin, a nine-grid
 * drawing over the rectangle, or the whole picture blended or colour-keyed.
 */
#include "skin/zr_image.h"

using platform::DrawTarget;
using platform::Rect;

CZRImage::CZRImage() {
    m_typeName = L"CZRImage";
}

int CZRImage::ImageWidth() {
    return m_image.HasBitmap() ? m_image.Width() : 0;
}

int CZRImage::ImageHeight() {
    return m_image.HasBitmap() ? m_image.Height() : 0;
}

void CZRImage::Paint(DrawTarget& target) {
    if (!m_visible || !m_image.HasBitmap())
        return;
    const int pw = ImageWidth();
    const int ph = ImageHeight();
    const bool stretchable =
        IsStretchable(m_margins, pw, ph, m_rect.Width(), m_rect.Height()).Any();
    if (!m_skinned) {
        // The opaque background sits at the window's origin: copy it there unscaled.
        if (m_fillRect && stretchable) {
            // Both conditions are needed: an opaque picture with m_fillRect off, or without usable
            // margins, ignores m_rect and lands at the origin.
            DrawNineGrid(m_image, target, m_rect, m_margins, NineGridBlit::Stretched);
        } else {
            m_image.DrawAtOrigin(target, pw, ph);
        }
        return;
    }
    if (stretchable) {
        DrawNineGrid(m_image, target, m_rect, m_margins,
                     m_alphaImage ? NineGridBlit::Alpha255 : NineGridBlit::Keyed);
        return;
    }
    Rect dst = m_rect;
    // Keeps the picture's own size at the left edge, centred vertically: height 50 and a 30-pixel
    // picture give an offset of 10.
    if (!m_fillRect) {
        const int top = m_rect.top + (m_rect.Height() > ph ? (m_rect.Height() - ph) / 2 : 0);
        dst = Rect{m_rect.left, top, m_rect.left + pw, top + ph};
    }
    if (m_alphaImage) {
        m_image.DrawAlpha(target, dst.left, dst.top, dst.Width(), dst.Height(), 0, 0, pw, ph, 255);
    } else {
        m_image.DrawKeyed(target, dst, Rect{0, 0, pw, ph});
    }
}
