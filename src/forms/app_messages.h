// The application's own window messages (WM_USER + 200 and up). All are sent or posted
// with wParam 0 and lParam 0 unless a comment says otherwise.
#pragma once

#include <cstdint>

// Login form -> its own window, when the login page navigates to the enter-game URL (kept
// as the game URL): the window procedure opens the game form.
inline constexpr std::uint32_t UM_OPEN_GAME = 1224;
// Posted to the login window by the show-desktop start path, after an install or
// uninstall report has ended, and after the downloaded installer was started: the login
// form destroys its window, which ends the message loop.
inline constexpr std::uint32_t UM_EXIT_APP = 1225;
// The tray icon's callback to the game window; wParam is the icon id (156), lParam the
// mouse message.
inline constexpr std::uint32_t UM_TRAY_NOTIFY = 1228;
// Accepted by the login window from any sender: ask the player, then quit on Yes.
inline constexpr std::uint32_t UM_CONFIRM_EXIT = 1230;
// Login form -> its own window, when a diverted navigation targets the QQ-login gateway
// (kept as the QQ-login URL): the window procedure opens the QQ-login form.
inline constexpr std::uint32_t UM_OPEN_QQ_LOGIN = 1231;
// The game form's cache-cleaning thread -> the game window, when the cache is clean.
inline constexpr std::uint32_t UM_CACHE_CLEANED = 1232;
// -> the scan-to-pay window: it destroys itself. Sent by the window procedure before a new
// scan form opens; posted by the game form when it closes, hides to the tray or exits.
inline constexpr std::uint32_t UM_CLOSE_SCAN = 1233;
// Game form -> its own window, when its scan-to-pay button is clicked: the window
// procedure opens the scan-to-pay form.
inline constexpr std::uint32_t UM_OPEN_SCAN = 1234;
// The window procedure -> the QQ-login window, before a new QQ-login form opens: it
// destroys itself.
inline constexpr std::uint32_t UM_CLOSE_QQ_LOGIN = 1235;
// The request worker -> the login window, while the installer downloads: the window
// procedure opens the upgrade progress window when needed and shows the latest reading.
// Not posted more often than every 100 ms.
inline constexpr std::uint32_t UM_UPGRADE_PROGRESS = 1236;
// The request worker -> the login window, when the installer download has ended (done,
// failed or cancelled): the upgrade progress window closes.
inline constexpr std::uint32_t UM_UPGRADE_ENDED = 1237;

// One normal run per user: the knock of a later normal start (Linux: relayed by the backend from
// its socket, posted to the login window; Windows: posted by the later start itself to every window
// of the class). Accepted by every window of the class: the running client brings the window the
// player uses to the front (the login pair, restored when minimised); a process with no visible
// window (a report path) does nothing.
inline constexpr std::uint32_t UM_BRING_FORWARD = 1240;  // 0x4D8, WM_USER + 216
