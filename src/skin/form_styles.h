// The style bits the skinned windows change right after they are created: they draw their
// own frame, so the system's goes, and they keep a system menu and a minimise box so that
// the taskbar can minimise and restore them.
#pragma once

#include <cstdint>

#include "platform/win_constants.h"

// Removed by the game, QQ-login, scan-to-pay and upgrade progress windows: WS_CAPTION (the
// border and the dialog frame), WS_THICKFRAME and WS_MAXIMIZEBOX.
inline constexpr std::uint32_t kSystemFrameStyles =
    platform::ws::Caption | platform::ws::ThickFrame | platform::ws::MaximizeBox;
static_assert(~kSystemFrameStyles == 0xFF3AFFFF);

// Bit 0x80 of the style, which has no window-style name; the login pair clears it.
inline constexpr std::uint32_t kUnnamedStyleBit = 0x00000080;

// Removed by the backdrop, the login window and the login tool window: WS_POPUP, the
// system frame, WS_SYSMENU, WS_MINIMIZEBOX and bit 0x80 (the system menu and the minimise
// box come back with kMinimisableStyles).
inline constexpr std::uint32_t kPopupFrameStyles = platform::ws::Popup | kSystemFrameStyles |
                                                   platform::ws::SysMenu |
                                                   platform::ws::MinimizeBox | kUnnamedStyleBit;
static_assert(~kPopupFrameStyles == 0x7F30FF7F);

// Added by every skinned window: WS_SYSMENU and WS_MINIMIZEBOX.
inline constexpr std::uint32_t kMinimisableStyles =
    platform::ws::SysMenu | platform::ws::MinimizeBox;
static_assert(kMinimisableStyles == 0x000A0000);

// Removed from the extended style of the backdrop and the login window:
// WS_EX_DLGMODALFRAME, WS_EX_TOOLWINDOW and WS_EX_WINDOWEDGE.
inline constexpr std::uint32_t kDialogFrameExStyles =
    platform::wsx::DlgModalFrame | platform::wsx::ToolWindow | platform::wsx::WindowEdge;
static_assert(kDialogFrameExStyles == 0x181);
