// How GDK input becomes the Win32 mouse and keyboard messages the system expects. Pure
// functions of the event's values (no display needed), so they are tested alone.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace gtkbackend {

namespace wmx {  // messages the shared constants do not name
inline constexpr std::uint32_t RButtonDblClk = 0x0206;
inline constexpr std::uint32_t MButtonDown = 0x0207;
inline constexpr std::uint32_t MButtonUp = 0x0208;
inline constexpr std::uint32_t MButtonDblClk = 0x0209;
inline constexpr std::uint32_t XButtonDown = 0x020B;
inline constexpr std::uint32_t XButtonUp = 0x020C;
inline constexpr std::uint32_t XButtonDblClk = 0x020D;
inline constexpr std::uint32_t SysChar = 0x0106;
inline constexpr platform::WParam MkMButton = 0x0010;
}  // namespace wmx

inline constexpr int kWheelDelta = 120;

// The MK_* flags of a mouse message. X reports the modifier state from before the event;
// Windows reports it after: a press includes its own button, a release no longer does.
// button is the GDK button of a press or release, 0 for motion and wheel.
platform::WParam MouseKeyFlags(unsigned gdkState, unsigned button, bool pressed);

// The message of a GDK button press or release: 1 left, 3 right, 2 middle, 8 and 9 the
// X buttons. 0 for buttons Windows has no message for.
std::uint32_t ButtonMessage(unsigned button, bool pressed, bool doubleClick);

// lParam of a client-area mouse message: x and y as 16-bit values (negative ones wrap,
// as GET_X_LPARAM would read them back).
platform::LParam PointLParam(int x, int y);

// wParam of WM_MOUSEWHEEL: the signed wheel delta in the high word, the key flags low.
platform::WParam WheelWParam(int delta, platform::WParam keyFlags);

// Windows' double-click rule: a press is a double click when it follows a press of the same
// button on the same window that was not itself a double click, within the double-click
// time and inside the double-click distance (in screen pixels, each axis). The press after
// a double click starts over.
class DoubleClickRule {
  public:
    DoubleClickRule(std::uint32_t timeMs, int distance) : timeMs_(timeMs), distance_(distance) {}
    // Answers whether this press is a double click, and remembers it. Times are the X
    // server's milliseconds and may wrap.
    bool OnPress(const void* window, unsigned button, std::uint32_t time, int x, int y);
    void Forget() { armed_ = false; }

  private:
    std::uint32_t timeMs_;
    int distance_;
    bool armed_ = false;
    const void* window_ = nullptr;
    unsigned button_ = 0;
    std::uint32_t time_ = 0;
    int x_ = 0;
    int y_ = 0;
};

// The Win32 virtual key of a GDK keyval taken at the key's base level (unshifted, so
// Shift+1 is still '1' and Ctrl+c is 'C'); 0 for keys the system has no code for.
platform::WParam VirtualKeyOf(unsigned keyval);

// The character WM_CHAR carries for a key press: the control characters Windows gives for
// Backspace, Tab, Return and Escape, Ctrl+letter as 1 to 26, otherwise the key's Unicode
// character (0 when it types none).
std::uint32_t TypedCharOf(unsigned keyval, unsigned gdkState);

// lParam of WM_KEYDOWN / WM_KEYUP: repeat count 1, the scan code in bits 16-23, bit 30
// set when the key was already down (or for a release), bit 31 set for a release.
platform::LParam KeyLParam(unsigned scanCode, bool release, bool wasDown);

}  // namespace gtkbackend
