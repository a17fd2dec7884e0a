/*
 * Translates GDK buttons, modifier states and key values into Win32 message numbers, virtual keys
 * and packed parameters. The free functions work from their arguments alone. DoubleClickRule is
 * the one piece with memory: it keeps the last press, and its answer fits the doubleClick argument
 * of ButtonMessage. GDK numbers the middle button 2 and the right one 3, which the button mappings
 * have to respect.
 */
#include "platform/gtk/gtk_input_rules.h"

#include <gdk/gdk.h>

#include <cstdlib>

#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

// Other buttons, such as 8 and 9, give 0, so they leave the caller's state unchanged.
unsigned ButtonMask(unsigned button) {
    switch (button) {
        case 1:
            return GDK_BUTTON1_MASK;
        case 2:
            return GDK_BUTTON2_MASK;
        case 3:
            return GDK_BUTTON3_MASK;
        default:
            return 0;
    }
}

}  // namespace

WParam MouseKeyFlags(unsigned gdkState, unsigned button, bool pressed) {
    unsigned state = gdkState;
    // A left press with an empty state yields LButton; its release arrives with the button still
    // set in the state and yields 0.
    if (button != 0) {
        if (pressed)
            state |= ButtonMask(button);
        else
            state &= ~ButtonMask(button);
    }
    WParam flags = 0;
    if ((state & GDK_BUTTON1_MASK) != 0)
        flags |= mk::LButton;
    if ((state & GDK_BUTTON3_MASK) != 0)
        flags |= mk::RButton;
    if ((state & GDK_BUTTON2_MASK) != 0)
        flags |= wmx::MkMButton;
    if ((state & GDK_SHIFT_MASK) != 0)
        flags |= mk::Shift;
    if ((state & GDK_CONTROL_MASK) != 0)
        flags |= mk::Control;
    return flags;
}

std::uint32_t ButtonMessage(unsigned button, bool pressed, bool doubleClick) {
    switch (button) {
        case 1:
            return pressed ? (doubleClick ? wm::LButtonDblClk : wm::LButtonDown) : wm::LButtonUp;
        case 3:
            return pressed ? (doubleClick ? wmx::RButtonDblClk : wm::RButtonDown) : wm::RButtonUp;
        case 2:
            return pressed ? (doubleClick ? wmx::MButtonDblClk : wmx::MButtonDown) : wmx::MButtonUp;
        // Both X buttons share one message, so the number alone does not tell them apart.
        case 8:
        case 9:
            return pressed ? (doubleClick ? wmx::XButtonDblClk : wmx::XButtonDown) : wmx::XButtonUp;
        default:
            return 0;
    }
}

LParam PointLParam(int x, int y) {
    return MakeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

WParam WheelWParam(int delta, WParam keyFlags) {
    // Going through 16 unsigned bits keeps a negative delta from spreading its sign into the
    // higher bits: -120 becomes 0xFF88, and with key flags 0x0008 the result is 0xFF880008.
    return (static_cast<WParam>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)))
            << 16) |
           (keyFlags & 0xFFFF);
}

// Four quick presses on one spot answer false, true, false, true. A press that breaks any
// condition is itself remembered as a first click. The window pointer is only compared, not
// followed.
bool DoubleClickRule::OnPress(const void* window, unsigned button, std::uint32_t time, int x,
                              int y) {
    // The unsigned difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x00000010 is 32
    // ms.
    const bool isDouble = armed_ && window == window_ && button == button_ &&
                          static_cast<std::uint32_t>(time - time_) <= timeMs_ &&
                          std::abs(x - x_) <= distance_ && std::abs(y - y_) <= distance_;
    // A double click consumes the pair: the next press is a first click again.
    armed_ = !isDouble;
    window_ = window;
    button_ = button;
    time_ = time;
    x_ = x;
    y_ = y;
    return isDouble;
}

// The ranges rely on both key sets being contiguous: c gives 0x43 and F5 gives 0x74. Keypad digits
// keep codes of their own, 0x60 to 0x69, apart from the top row's 0x30 to 0x39.
WParam VirtualKeyOf(unsigned keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return 0x41 + (keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return 0x41 + (keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return 0x30 + (keyval - GDK_KEY_0);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return 0x60 + (keyval - GDK_KEY_KP_0);
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return 0x70 + (keyval - GDK_KEY_F1);
    switch (keyval) {
        case GDK_KEY_BackSpace:
            return vk::Back;
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
        case GDK_KEY_KP_Tab:
            return vk::Tab;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            return vk::Return;
        case GDK_KEY_Escape:
            return vk::Escape;
        case GDK_KEY_space:
        case GDK_KEY_KP_Space:
            return 0x20;
        // The keypad's navigation keys give the same codes as the separate ones, so the result
        // does not tell the two apart.
        case GDK_KEY_Page_Up:
        case GDK_KEY_KP_Page_Up:
            return 0x21;
        case GDK_KEY_Page_Down:
        case GDK_KEY_KP_Page_Down:
            return 0x22;
        case GDK_KEY_End:
        case GDK_KEY_KP_End:
            return 0x23;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home:
            return 0x24;
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left:
            return 0x25;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            return 0x26;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right:
            return 0x27;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            return 0x28;
        case GDK_KEY_Insert:
        case GDK_KEY_KP_Insert:
            return 0x2D;
        case GDK_KEY_Delete:
        case GDK_KEY_KP_Delete:
            return 0x2E;
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R:
            return 0x10;
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R:
            return 0x11;
        case GDK_KEY_Alt_L:
        case GDK_KEY_Alt_R:
            return 0x12;
        case GDK_KEY_Pause:
            return 0x13;
        case GDK_KEY_Caps_Lock:
            return 0x14;
        case GDK_KEY_KP_Multiply:
            return 0x6A;
        case GDK_KEY_KP_Add:
            return 0x6B;
        case GDK_KEY_KP_Subtract:
            return 0x6D;
        case GDK_KEY_KP_Decimal:
            return 0x6E;
        case GDK_KEY_KP_Divide:
            return 0x6F;
        case GDK_KEY_equal:
        case GDK_KEY_plus:
            return vk::OemPlus;
        case GDK_KEY_minus:
        case GDK_KEY_underscore:
            return vk::OemMinus;
        default:
            return 0;
    }
}

std::uint32_t TypedCharOf(unsigned keyval, unsigned gdkState) {
    // These keys are settled before the Ctrl rule below, so Ctrl+Backspace still gives 0x08, not
    // 0.
    switch (keyval) {
        case GDK_KEY_BackSpace:
            return 0x08;
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
        case GDK_KEY_KP_Tab:
            return 0x09;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            return 0x0D;
        case GDK_KEY_Escape:
            return 0x1B;
        default:
            break;
    }
    const std::uint32_t c = gdk_keyval_to_unicode(keyval);
    // Upper and lower case give the same code, so Ctrl+C is 3 with or without Shift. With Ctrl
    // held, anything but a letter types nothing.
    if ((gdkState & GDK_CONTROL_MASK) != 0) {
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 1;
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 1;
        return 0;
    }
    // Control characters that the switch did not choose are dropped, as is 0x7F.
    if (c < 0x20 || c == 0x7F)
        return 0;
    return c;
}

// With scan code 0x1E, a first press gives 0x001E0001, a repeat 0x401E0001 and a release
// 0xC01E0001. Scan code bits above the low eight are cut off so that they cannot spill into the
// flags.
LParam KeyLParam(unsigned scanCode, bool release, bool wasDown) {
    std::uint32_t v = 1u | ((scanCode & 0xFFu) << 16);
    if (wasDown || release)
        v |= 1u << 30;
    if (release)
        v |= 1u << 31;
    return static_cast<LParam>(v);
}

}  // namespace gtkbackend
