// The ids of the client's pictures: the "PNG" skin pictures (resources/png/<id>.png and the
// 2x set resources/png/2x/<id>.png) and the application icon (resources/icon/<id>.png, the
// group icon on Windows). The numbers are the resource ids the pictures are stored under;
// the forms, the backdrop, the artwork generator and the tests name them only here.
// A button's pair is its normal picture, then its hover picture, which the forms also use
// as the pressed one unless a pressed picture of its own is named.
#pragma once

namespace picture {

// The backdrop's artwork, 1200 x 800 with alpha.
inline constexpr int BackdropArtwork = 170;

// The login form.
inline constexpr int LoginBackground = 183;  // 29 x 30 of the key colour, stretched
inline constexpr int LoginClose = 188;
inline constexpr int LoginCloseHover = 189;
inline constexpr int LoginForum = 190;
inline constexpr int LoginForumHover = 191;
inline constexpr int LoginMinimise = 192;
inline constexpr int LoginMinimiseHover = 193;
inline constexpr int LoginHomePage = 194;
inline constexpr int LoginHomePageHover = 195;
inline constexpr int LoginTopUp = 198;
inline constexpr int LoginTopUpHover = 199;
inline constexpr int LoginCustomerService = 200;
inline constexpr int LoginCustomerServiceHover = 201;

// The game form.
inline constexpr int GameTitleBar = 219;
inline constexpr int GameIcon = 204;  // also the upgrade progress window's icon
inline constexpr int GameClose = 186;
inline constexpr int GameCloseHover = 187;
inline constexpr int GameRestore = 205;  // the maximise / restore button, restore symbol
inline constexpr int GameRestoreHover = 206;
inline constexpr int GameMaximise = 209;  // the same button's checked set, maximise symbol
inline constexpr int GameMaximiseHover = 210;
inline constexpr int GameMinimise = 207;
inline constexpr int GameMinimiseHover = 208;
inline constexpr int GameToTray = 184;
inline constexpr int GameToTrayHover = 185;
inline constexpr int GameSettings = 217;
inline constexpr int GameSettingsHover = 218;
inline constexpr int GameForum = 202;
inline constexpr int GameForumHover = 203;
inline constexpr int GameOfficialSite = 211;
inline constexpr int GameOfficialSiteHover = 212;
inline constexpr int GameScanToPay = 213;
inline constexpr int GameScanToPayHover = 214;
inline constexpr int GameCustomerService = 215;
inline constexpr int GameCustomerServiceHover = 216;

// The QQ login form.
inline constexpr int QqLoginTitleBar = 221;
inline constexpr int QqLoginSideBorder = 222;  // the left and the right frame edge
inline constexpr int QqLoginBottomBorder = 223;
inline constexpr int QqLoginClose = 224;
inline constexpr int QqLoginCloseHover = 225;

// The scan-to-pay form.
inline constexpr int ScanBackground = 228;
inline constexpr int ScanClose = 229;
inline constexpr int ScanCloseHover = 230;
inline constexpr int ScanClosePressed = 231;

// The upgrade progress window.
inline constexpr int UpgradeBackground = 240;
inline constexpr int UpgradeCancel = 241;
inline constexpr int UpgradeCancelHover = 242;
inline constexpr int UpgradeCancelPressed = 243;
inline constexpr int UpgradeTrack = 244;  // the progress bar's track
inline constexpr int UpgradeFill = 245;   // and its fill

// The application icon: the window class's icon and the tray icon.
inline constexpr int AppIcon = 151;

}  // namespace picture
