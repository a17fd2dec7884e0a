/*
 * Translates GDK key and mouse button events into messages with Win32 numbering and wParam and
 * lParam packing. Keys go through a virtual key lookup and button events through a table of base
 * numbers plus an offset for down, up or double click. Both translators return false for an event
 * they have no message for and write to out only on success, so a caller must check the result
 * before using it. Nothing is kept between calls: each message comes from its event alone.
 */
#include "platform/gtk/webkit_input.h"

#include <gdk/gdkkeysyms.h>

#include <cstdint>

namespace gtkbackend {
using platform::LParam;
using platform::WParam;

namespace {

// Message numbers and flags, with the values Win32 gives them.
constexpr std::uint32_t kKeyDown = 0x0100;
constexpr std::uint32_t kKeyUp = 0x0101;
constexpr std::uint32_t kSysKeyDown = 0x0104;
constexpr std::uint32_t kSysKeyUp = 0x0105;
constexpr std::uint32_t kLButtonDown = 0x0201;
constexpr std::uint32_t kRButtonDown = 0x0204;
constexpr std::uint32_t kMButtonDown = 0x0207;
// Both side buttons share this message; the high word of wParam tells them apart.
constexpr std::uint32_t kXButtonDown = 0x020B;
// Within each button's group: down, up, double click.
constexpr std::uint32_t kUpOffset = 1;
// Added to a group's first number: 0x0201 + 2 = 0x0203 is the left double click.
constexpr std::uint32_t kDblClkOffset = 2;

constexpr WParam kMkLButton = 0x0001;
constexpr WParam kMkRButton = 0x0002;
constexpr WParam kMkShift = 0x0004;
constexpr WParam kMkControl = 0x0008;
constexpr WParam kMkMButton = 0x0010;
constexpr WParam kMkXButton1 = 0x0020;
constexpr WParam kMkXButton2 = 0x0040;

// X11 reports hardware key codes as evdev codes plus 8; evdev codes are the PC set-1
// scan codes for the keys a form cares about.
constexpr guint kEvdevOffset = 8;

// GDK numbers the middle button 2 and the right one 3, so the masks cross over here. Side buttons
// are not read from the state; their flags come only from ButtonEventMessage, for the button that
// caused the event.
WParam MouseKeyFlags(guint state) {
    WParam flags = 0;
    if ((state & GDK_BUTTON1_MASK) != 0)
        flags |= kMkLButton;
    if ((state & GDK_BUTTON3_MASK) != 0)
        flags |= kMkRButton;
    if ((state & GDK_BUTTON2_MASK) != 0)
        flags |= kMkMButton;
    if ((state & GDK_SHIFT_MASK) != 0)
        flags |= kMkShift;
    if ((state & GDK_CONTROL_MASK) != 0)
        flags |= kMkControl;
    return flags;
}

// Tells apart keys that share a virtual key: the keypad's Enter and the main one both map to 0x0D,
// as both Ctrl keys map to 0x11, and only the extended bit differs.
bool IsExtendedKey(guint keyval) {
    switch (keyval) {
        case GDK_KEY_Insert:
        case GDK_KEY_Delete:
        case GDK_KEY_Home:
        case GDK_KEY_End:
        case GDK_KEY_Page_Up:
        case GDK_KEY_Page_Down:
        case GDK_KEY_Left:
        case GDK_KEY_Right:
        case GDK_KEY_Up:
        case GDK_KEY_Down:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_Control_R:
        case GDK_KEY_Alt_R:
            return true;
        default:
            return false;
    }
}

// The Windows virtual key of a GDK key value, 0 when it has none.
WParam WebViewVirtualKey(guint keyval) {
    // Windows has one virtual key per letter, numbered as its capital, so 'q' and 'Q' both give
    // 0x51.
    const guint upper = gdk_keyval_to_upper(keyval);
    if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z)
        return 'A' + (upper - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return '0' + (keyval - GDK_KEY_0);
    // Function keys run on from 0x70, so F5 is 0x74.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return 0x70 + (keyval - GDK_KEY_F1);
    // Keypad digits have their own range from 0x60, so keypad 7 is 0x67, not the 0x37 of the top
    // row.
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return 0x60 + (keyval - GDK_KEY_KP_0);
    switch (keyval) {
        case GDK_KEY_BackSpace:
            return 0x08;
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:  // Shift+Tab
        case GDK_KEY_KP_Tab:
            return 0x09;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            return 0x0D;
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
        case GDK_KEY_Escape:
            return 0x1B;
        case GDK_KEY_space:
            return 0x20;
        case GDK_KEY_Page_Up:
            return 0x21;
        case GDK_KEY_Page_Down:
            return 0x22;
        case GDK_KEY_End:
            return 0x23;
        case GDK_KEY_Home:
            return 0x24;
        case GDK_KEY_Left:
            return 0x25;
        case GDK_KEY_Up:
            return 0x26;
        case GDK_KEY_Right:
            return 0x27;
        case GDK_KEY_Down:
            return 0x28;
        case GDK_KEY_Insert:
            return 0x2D;
        case GDK_KEY_Delete:
        case GDK_KEY_KP_Delete:
            return 0x2E;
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
        // Zero makes KeyEventMessage return false, so a key outside this table produces no
        // message.
        default:
            return 0;
    }
}

}  // namespace

bool KeyEventMessage(const GdkEventKey& event, platform::Hwnd target, platform::Message& out) {
    const bool down = event.type == GDK_KEY_PRESS;
    if (!down && event.type != GDK_KEY_RELEASE)
        return false;
    const WParam vk = WebViewVirtualKey(event.keyval);
    if (vk == 0)
        return false;
    // Alt makes it a system key, as Windows reports Alt+key.
    const bool alt = (event.state & GDK_MOD1_MASK) != 0 || vk == 0x12;
    // Fields are packed into one 32-bit value. Enter has hardware code 36, so its scan code is 28
    // (0x1C): a press gives 0x001C0001 and a release 0xC01C0001.
    std::uint32_t lparam = 1;  // repeat count
    if (event.hardware_keycode >= kEvdevOffset)
        lparam |= ((event.hardware_keycode - kEvdevOffset) & 0xFF) << 16;
    if (IsExtendedKey(event.keyval))
        lparam |= 1u << 24;
    if (alt)
        lparam |= 1u << 29;
    if (!down)
        lparam |= (1u << 30) | (1u << 31);  // previous state down, transition up
    out.hwnd = target;
    // Pressing Alt itself also counts as a system key: the event's state is the one before the
    // press and lacks Alt, so the 0x12 test is what catches it.
    out.message = alt ? (down ? kSysKeyDown : kSysKeyUp) : (down ? kKeyDown : kKeyUp);
    out.wParam = vk;
    // Passing through a signed 32-bit value extends bit 31, set on release, as the sign where
    // LParam is wider.
    out.lParam = static_cast<LParam>(static_cast<std::int32_t>(lparam));
    return true;
}

bool ButtonEventMessage(const GdkEventButton& event, platform::Hwnd target,
                        platform::Message& out) {
    std::uint32_t offset = 0;
    switch (event.type) {
        case GDK_BUTTON_PRESS:
            break;
        case GDK_2BUTTON_PRESS:
            offset = kDblClkOffset;
            break;
        case GDK_BUTTON_RELEASE:
            offset = kUpOffset;
            break;
        // Triple clicks, among others, end here without a message.
        default:
            return false;
    }
    WParam flags = MouseKeyFlags(event.state);
    WParam xbutton = 0;
    std::uint32_t base = 0;
    WParam own = 0;
    switch (event.button) {
        case 1:
            base = kLButtonDown;
            own = kMkLButton;
            break;
        case 2:
            base = kMButtonDown;
            own = kMkMButton;
            break;
        case 3:
            base = kRButtonDown;
            own = kMkRButton;
            break;
        // GDK's buttons 8 and 9 become X buttons 1 and 2. Numbers not listed, such as 4 to 7, give
        // no message.
        case 8:
        case 9:
            base = kXButtonDown;
            xbutton = event.button == 8 ? 1 : 2;
            own = event.button == 8 ? kMkXButton1 : kMkXButton2;
            break;
        default:
            return false;
    }
    // GDK's state is the one before the event; Windows reports the one after it.
    if (offset == kUpOffset)
        flags &= ~own;
    else
        flags |= own;
    out.hwnd = target;
    // Releasing the left button with nothing else held gives 0x0202 with wParam 0, since its own
    // flag was just removed.
    out.message = base + offset;
    // Pressing button 9 alone gives 0x00020040: X button 2 in the high word, its held flag in the
    // low one.
    out.wParam = flags | (xbutton << 16);
    // The fraction is dropped and each coordinate kept as a signed 16-bit value, so a position
    // left of the origin survives: -5.7 becomes -5, stored as 0xFFFB.
    out.lParam =
        platform::MakeLParam(static_cast<std::uint16_t>(static_cast<std::int16_t>(event.x)),
                             static_cast<std::uint16_t>(static_cast<std::int16_t>(event.y)));
    return true;
}

}  // namespace gtkbackend
