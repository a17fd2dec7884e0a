// A label over a state picture: normal, hover, pressed and disabled, each also in a checked
// set, stretched over the rectangle with the nine-grid rules. The form's mouse routing
// drives its state; the form decides what a click means. UI thread only.
#pragma once

#include <cstdint>

#include "skin/nine_grid.h"
#include "skin/skin_image.h"
#include "skin/zr_label.h"

class CZRButton : public CZRLabel {
  public:
    CZRButton();

    bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point) override;  // 1
    bool OnLButtonUp(platform::WParam keyFlags, const platform::Point& point) override;    // 2
    bool OnMouseMove(platform::WParam keyFlags, const platform::Point& point) override;    // 3
    void Paint(platform::DrawTarget& target) override;                                     // 6
    // The picture follows first (even when the flag does not change), then the flag.
    void SetEnabled(bool enabled, bool repaint) override;  // 15

    // Its own, in slot order.
    virtual int ImageWidth();   // 35: of the current picture, else of the normal one, else 0
    virtual int ImageHeight();  // 36
    // 0 normal, 1 hover, 2 pressed, 3 released (drawn as hover); 4 re-selects the picture
    // of the current state, falling back to the normal picture of the active set.
    virtual void SetState(int state, bool repaint);  // 37

    // Loads the normal, hover and pressed pictures; the normal one's answer decides whether
    // the pictures are drawn with alpha. Forms pass the hover id twice when a button has no
    // pressed picture of its own.
    void SetImages(int normalId, int hoverId, int pressedId);

    std::int32_t m_state = 0;
    bool m_skinned = true;   // false: the picture is copied unscaled to the target's origin
    bool m_fillRect = true;  // without usable margins, stretch over the whole rectangle
    bool m_checked = false;  // use the checked picture set
    bool m_alphaImages = false;
    SkinMargins m_margins;
    SkinMargins m_textInset;
    const CSkinImage* m_currentImage = nullptr;  // a view of one of the eight below
    CSkinImage m_normalImage;
    CSkinImage m_hoverImage;
    CSkinImage m_pressedImage;
    CSkinImage m_disabledImage;
    CSkinImage m_checkedNormalImage;
    CSkinImage m_checkedHoverImage;
    CSkinImage m_checkedPressedImage;
    CSkinImage m_checkedDisabledImage;
};
