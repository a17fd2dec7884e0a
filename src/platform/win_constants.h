// The system's numeric constants, with the values Win32 gives them. The Windows backend
// passes them through; the Linux and headless backends interpret the bits they can honour.
// The names avoid the windows.h macros (WM_PAINT, SW_HIDE, ...) so this header can be
// included next to windows.h.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

namespace wm {  // window messages
inline constexpr std::uint32_t Null = 0x0000;
inline constexpr std::uint32_t Create = 0x0001;
inline constexpr std::uint32_t Destroy = 0x0002;
inline constexpr std::uint32_t Move = 0x0003;
inline constexpr std::uint32_t Size = 0x0005;
inline constexpr std::uint32_t Activate = 0x0006;
inline constexpr std::uint32_t SetFocus = 0x0007;
inline constexpr std::uint32_t KillFocus = 0x0008;
inline constexpr std::uint32_t Paint = 0x000F;
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Quit = 0x0012;
inline constexpr std::uint32_t EraseBkgnd = 0x0014;
inline constexpr std::uint32_t ShowWindow = 0x0018;
inline constexpr std::uint32_t SetCursor = 0x0020;
inline constexpr std::uint32_t NcDestroy = 0x0082;
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t Char = 0x0102;
inline constexpr std::uint32_t SysKeyDown = 0x0104;
inline constexpr std::uint32_t SysKeyUp = 0x0105;
inline constexpr std::uint32_t Command = 0x0111;
inline constexpr std::uint32_t SysCommand = 0x0112;
inline constexpr std::uint32_t MouseMove = 0x0200;
inline constexpr std::uint32_t LButtonDown = 0x0201;
inline constexpr std::uint32_t LButtonUp = 0x0202;
inline constexpr std::uint32_t LButtonDblClk = 0x0203;
inline constexpr std::uint32_t RButtonDown = 0x0204;
inline constexpr std::uint32_t RButtonUp = 0x0205;
inline constexpr std::uint32_t MouseWheel = 0x020A;
inline constexpr std::uint32_t MouseHover = 0x02A1;
inline constexpr std::uint32_t MouseLeave = 0x02A3;
inline constexpr std::uint32_t User = 0x0400;
// The ranges of the keyboard messages (WM_KEYFIRST to WM_KEYLAST, WM_UNICHAR the last) and
// of the mouse messages (WM_MOUSEFIRST to WM_MOUSELAST, WM_MOUSEHWHEEL the last).
inline constexpr std::uint32_t KeyFirst = 0x0100;
inline constexpr std::uint32_t KeyLast = 0x0109;
inline constexpr std::uint32_t MouseFirst = 0x0200;
inline constexpr std::uint32_t MouseLast = 0x020E;
}  // namespace wm

inline constexpr bool IsKeyMessage(std::uint32_t message) {
    return message >= wm::KeyFirst && message <= wm::KeyLast;
}
inline constexpr bool IsMouseMessage(std::uint32_t message) {
    return message >= wm::MouseFirst && message <= wm::MouseLast;
}

namespace sc {  // WM_SYSCOMMAND commands
inline constexpr WParam Size = 0xF000;
inline constexpr WParam Move = 0xF010;
inline constexpr WParam DragMove = 0xF012;  // SC_MOVE | HTCAPTION: move by the caption
inline constexpr WParam Minimize = 0xF020;
inline constexpr WParam Maximize = 0xF030;
inline constexpr WParam Close = 0xF060;
inline constexpr WParam Restore = 0xF120;
}  // namespace sc

namespace sw {  // ShowWindow commands
inline constexpr int Hide = 0;
inline constexpr int ShowNormal = 1;
inline constexpr int ShowMinimized = 2;
inline constexpr int ShowMaximized = 3;
inline constexpr int ShowNoActivate = 4;
inline constexpr int Show = 5;
inline constexpr int Minimize = 6;
inline constexpr int ShowMinNoActive = 7;
inline constexpr int ShowNa = 8;
inline constexpr int Restore = 9;
}  // namespace sw

namespace swp {  // SetWindowPos flags
inline constexpr std::uint32_t NoSize = 0x0001;
inline constexpr std::uint32_t NoMove = 0x0002;
inline constexpr std::uint32_t NoZOrder = 0x0004;
inline constexpr std::uint32_t NoRedraw = 0x0008;
inline constexpr std::uint32_t NoActivate = 0x0010;
inline constexpr std::uint32_t FrameChanged = 0x0020;
inline constexpr std::uint32_t ShowWindow = 0x0040;
inline constexpr std::uint32_t HideWindow = 0x0080;
}  // namespace swp

// Special "insert after" values of SetWindowPos, as the handles Win32 gives them.
inline const Hwnd kHwndTop = reinterpret_cast<Hwnd>(0);
inline const Hwnd kHwndBottom = reinterpret_cast<Hwnd>(1);
inline const Hwnd kHwndTopMost = reinterpret_cast<Hwnd>(-1);
inline const Hwnd kHwndNoTopMost = reinterpret_cast<Hwnd>(-2);

namespace ws {  // window styles
inline constexpr std::uint32_t Popup = 0x80000000;
inline constexpr std::uint32_t Child = 0x40000000;
inline constexpr std::uint32_t Minimize = 0x20000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t ClipSiblings = 0x04000000;
inline constexpr std::uint32_t ClipChildren = 0x02000000;
inline constexpr std::uint32_t Maximize = 0x01000000;
inline constexpr std::uint32_t Caption = 0x00C00000;
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t ThickFrame = 0x00040000;
inline constexpr std::uint32_t MinimizeBox = 0x00020000;
inline constexpr std::uint32_t MaximizeBox = 0x00010000;
}  // namespace ws

namespace wsx {  // extended window styles
inline constexpr std::uint32_t DlgModalFrame = 0x00000001;
inline constexpr std::uint32_t TopMost = 0x00000008;
inline constexpr std::uint32_t ToolWindow = 0x00000080;
inline constexpr std::uint32_t WindowEdge = 0x00000100;
inline constexpr std::uint32_t AppWindow = 0x00040000;
inline constexpr std::uint32_t Layered = 0x00080000;
}  // namespace wsx

namespace lwa {  // SetLayeredWindowAttributes flags
inline constexpr std::uint32_t ColorKey = 0x00000001;
inline constexpr std::uint32_t Alpha = 0x00000002;
}  // namespace lwa

namespace tme {  // TrackMouseEvent flags
inline constexpr std::uint32_t Hover = 0x00000001;
inline constexpr std::uint32_t Leave = 0x00000002;
inline constexpr std::uint32_t Cancel = 0x80000000;
}  // namespace tme

namespace mk {  // mouse key flags in wParam
inline constexpr WParam LButton = 0x0001;
inline constexpr WParam RButton = 0x0002;
inline constexpr WParam Shift = 0x0004;
inline constexpr WParam Control = 0x0008;
}  // namespace mk

namespace mb {  // MessageBox styles and answers
inline constexpr std::uint32_t Ok = 0x00000000;
inline constexpr std::uint32_t OkCancel = 0x00000001;
inline constexpr std::uint32_t YesNo = 0x00000004;
inline constexpr std::uint32_t IconInformation = 0x00000040;
inline constexpr std::uint32_t IconQuestion = 0x00000020;
inline constexpr std::uint32_t IconWarning = 0x00000030;
inline constexpr std::uint32_t DefButton2 = 0x00000100;
inline constexpr std::uint32_t TopMost = 0x00040000;
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;
}  // namespace mb

namespace tpm {  // TrackPopupMenu flags
inline constexpr std::uint32_t LeftAlign = 0x0000;
inline constexpr std::uint32_t RightButton = 0x0002;
inline constexpr std::uint32_t ReturnCmd = 0x0100;
}  // namespace tpm

namespace vk {  // virtual keys
inline constexpr WParam Back = 0x08;
inline constexpr WParam Tab = 0x09;
inline constexpr WParam Return = 0x0D;
inline constexpr WParam Shift = 0x10;
inline constexpr WParam Control = 0x11;
inline constexpr WParam Menu = 0x12;  // Alt
inline constexpr WParam Escape = 0x1B;
inline constexpr WParam Space = 0x20;
inline constexpr WParam F5 = 0x74;
inline constexpr WParam Key0 = 0x30;
inline constexpr WParam Numpad0 = 0x60;
inline constexpr WParam Add = 0x6B;       // the keypad's plus
inline constexpr WParam Subtract = 0x6D;  // the keypad's minus
inline constexpr WParam OemPlus = 0xBB;   // the "=" / "+" key
inline constexpr WParam OemMinus = 0xBD;  // the "-" / "_" key
}  // namespace vk

}  // namespace platform
