/*
 * Draws a picture with a line of text over it, the picture chosen from the mouse state, the
 * checked flag and the enabled flag. Mouse handlers call SetState, which points m_currentImage at
 * one of the button's own pictures and asks for a redraw; Paint follows that pointer instead of
 * choosing by state. Code that changes m_checked directly must therefore call SetState with 4 or
 * SetEnabled afterwards, or the old choice stays.
 */
#include "skin/zr_button.h"

#include "platform/text_renderer.h"

using platform::DrawTarget;
using platform::Point;
using platform::Rect;
using platform::WParam;

CZRButton::CZRButton() {
    m_typeName = L"CZRButton";
    m_format = platform::dt::Center;
    m_autoWidth = false;
}

int CZRButton::ImageWidth() {
    if (m_currentImage != nullptr && m_currentImage->HasBitmap())
        return m_currentImage->Width();
    return m_normalImage.HasBitmap() ? m_normalImage.Width() : 0;
}

int CZRButton::ImageHeight() {
    if (m_currentImage != nullptr && m_currentImage->HasBitmap())
        return m_currentImage->Height();
    return m_normalImage.HasBitmap() ? m_normalImage.Height() : 0;
}

void CZRButton::SetImages(int normalId, int hoverId, int pressedId) {
    m_alphaImages = LoadSkinImage(m_normalImage, normalId);
    LoadSkinImage(m_hoverImage, hoverId);
    LoadSkinImage(m_pressedImage, pressedId);
    // Points Paint at the normal picture whatever m_state is. The pointer refers to the member,
    // not to its bitmap, so it survives a later reload of the picture.
    m_currentImage = &m_normalImage;
}

void CZRButton::SetState(int s, bool repaint) {
    if (s == m_state)
        return;
    // 4 is a request, not a state: it is not stored, so k below is the state the button already
    // had.
    if (s != 4)
        m_state = s;
    const int k = m_state;
    // Set once a picture with a bitmap was chosen, even if it is the one already shown; a colour
    // change alone leaves it false.
    bool changed = false;
    auto colour = [this](platform::ColorRef c) { SetTextColor(c, true); };
    auto picture = [&](const CSkinImage& p) {
        if (p.HasBitmap()) {
            m_currentImage = &p;
            changed = true;
        }
    };
    // The hover or pressed picture, or with s = 4 and none, the set's normal picture.
    auto stateOrNormal = [&](const CSkinImage& p, const CSkinImage& normal) {
        if (p.HasBitmap()) {
            picture(p);
        } else if (s == 4) {
            picture(normal);
        }
    };

    if (m_checked) {
        if (m_checkedColorMode) {
            colour(m_checkedColor);
        } else if (m_hoverFx) {
            colour(k == 1 || k == 2 || k == 3 ? m_hoverColor : m_normalColor);
        }
        // Hovering a checked button that has no checked hover picture leaves changed false with s
        // = 1, so the normal set's hover picture is tried below. With s = 4 the checked normal
        // picture is taken, if there is one, and the normal set is skipped.
        if (k == 1 || k == 3) {
            stateOrNormal(m_checkedHoverImage, m_checkedNormalImage);
        } else if (k == 2) {
            stateOrNormal(m_checkedPressedImage, m_checkedNormalImage);
        } else {
            picture(m_checkedNormalImage);
        }
    }
    if (!changed) {
        // The normal set, also when the checked set had no picture.
        if (k == 1 || k == 3) {
            if (m_hoverFx)
                colour(m_hoverColor);
            stateOrNormal(m_hoverImage, m_normalImage);
        } else if (k == 2) {
            if (m_hoverFx)
                colour(m_hoverColor);
            stateOrNormal(m_pressedImage, m_normalImage);
        } else {
            if (m_hoverFx)
                colour(m_normalColor);
            picture(m_normalImage);
        }
    }
    if (m_visible && m_enabled && repaint && (changed || s == 4))
        Invalidate();
}

bool CZRButton::OnLButtonDown(WParam, const Point&) {
    ShowCursor();
    SetState(2, true);
    return false;
}

bool CZRButton::OnLButtonUp(WParam, const Point&) {
    ShowCursor();
    SetState(3, true);
    return false;
}

bool CZRButton::OnMouseMove(WParam keyFlags, const Point& point) {
    CZRLabel::OnMouseMove(keyFlags, point);
    // The form also sends moves to controls the pointer is not over, and the failed hit test is
    // what returns the button to state 0.
    SetState(HitTest(point) ? 1 : 0, true);
    return false;
}

void CZRButton::SetEnabled(bool enabled, bool repaint) {
    if (enabled) {
        if (m_checked && m_checkedNormalImage.HasBitmap()) {
            m_currentImage = &m_checkedNormalImage;
        } else if (m_normalImage.HasBitmap()) {
            m_currentImage = &m_normalImage;
        }
    } else {
        m_currentImage = &m_normalImage;
        if (m_checked) {
            if (m_checkedDisabledImage.HasBitmap()) {
                m_currentImage = &m_checkedDisabledImage;
            } else if (m_checkedNormalImage.HasBitmap()) {
                m_currentImage = &m_checkedNormalImage;
            }
        } else if (m_disabledImage.HasBitmap()) {
            m_currentImage = &m_disabledImage;
        }
    }
    // Last, so that a redraw caused by the flag already finds the new picture.
    CZRLabel::SetEnabled(enabled, repaint);
}

void CZRButton::Paint(DrawTarget& target) {
    if (!m_visible)
        return;
    const CSkinImage* image = m_currentImage;
    if (image != nullptr && image->HasBitmap()) {
        const int pw = ImageWidth();
        const int ph = ImageHeight();
        if (!m_skinned) {
            image->DrawAtOrigin(target, pw, ph);
        } else if (IsStretchable(m_margins, pw, ph, m_rect.Width(), m_rect.Height()).Any()) {
            DrawNineGrid(*image, target, m_rect, m_margins,
                         m_alphaImages ? NineGridBlit::Alpha255 : NineGridBlit::Keyed);
        } else {
            Rect dst = m_rect;
            if (!m_fillRect) {
                // A 20-pixel picture in a 40-pixel high rectangle starts 10 pixels down; one
                // taller than the rectangle starts at its top and runs past the bottom.
                const int top =
                    m_rect.top + (m_rect.Height() > ph ? (m_rect.Height() - ph) / 2 : 0);
                dst = Rect{m_rect.left, top, m_rect.left + pw, top + ph};
            }
            // 254, not 255, for a whole picture with alpha, as the buttons always drew it.
            if (m_alphaImages) {
                image->DrawAlpha(target, dst.left, dst.top, dst.Width(), dst.Height(), 0, 0, pw, ph,
                                 254);
            } else {
                image->DrawKeyed(target, dst, Rect{0, 0, pw, ph});
            }
        }
    }
    if (m_text.empty())
        return;
    const Rect box{m_rect.left + m_textInset.left, m_rect.top + m_textInset.top,
                   m_rect.right - m_textInset.right, m_rect.bottom - m_textInset.bottom};
    EnsureFont();
    // A copy, since Measure writes its result into the rectangle; box stays the limit to compare
    // with and to draw in.
    Rect measured = box;
    int h = Measure(m_text, measured);
    std::wstring text = m_text;
    if (measured.right > box.right)
        text = Shorten(m_text, box, m_keepTail, true, &h);
    DrawLine(target, text, box, h, false);
}
