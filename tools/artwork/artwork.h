// The skin pictures of the client, painted in code: the login screen (the backdrop and the
// buttons that sit on it), the game and QQ-login windows' title bars, frames and buttons,
// the scan-to-pay pop-up's pieces, and the application icon.
#pragma once

#include <map>
#include <string>

#include "canvas.h"
#include "glyphs.h"

namespace art {

struct Fonts {
    const Font& cjk;    // captions
    const Font& latin;  // the logo
};

// A picture to write: its pixels and whether its PNG has an alpha channel.
struct Picture {
    Canvas canvas;
    bool withAlpha = false;
};

using PictureSet = std::map<int, Picture>;  // by resource id

// The backdrop and the login form's buttons.
void PaintLoginScreen(const Fonts& fonts, PictureSet& out);
// The game window's, the QQ login window's and the scan-to-pay pop-up's pictures, and the
// login form's key-colour background.
void PaintWindowChrome(const Fonts& fonts, PictureSet& out);
// The upgrade progress window's background, its cancel button and its progress bar's
// track and fill.
void PaintUpgradeProgress(const Fonts& fonts, PictureSet& out);
// Row y (0 to 26) of the game window's title bar, which the progress window shares.
Color GameTitleRow(int y);
// The application icon (picture::AppIcon: the group icon on Windows, a PNG on Linux).
Canvas PaintAppIcon(int size);
// The emblem of the icon, drawn at (cx, cy) with the given height.
void DrawEmblem(Canvas& c, float cx, float cy, float height);

}  // namespace art
