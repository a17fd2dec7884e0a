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

// Pictures 170 (the backdrop) and 188 to 201 (the login form's buttons).
void PaintLoginScreen(const Fonts& fonts, PictureSet& out);
// Pictures 184 to 187, 202 to 219 (game window), 221 to 225 (QQ login window), 228 to 231
// (scan-to-pay pop-up) and 183 (the login form's key-colour background).
void PaintWindowChrome(const Fonts& fonts, PictureSet& out);
// Pictures 240 to 245: the upgrade progress window's background, its cancel button and
// its progress bar's track and fill.
void PaintUpgradeProgress(const Fonts& fonts, PictureSet& out);
// Row y (0 to 26) of the game window's title bar, which the progress window shares.
Color GameTitleRow(int y);
// The application icon (group icon 151 on Windows, a PNG on Linux).
Canvas PaintAppIcon(int size);
// The emblem of the icon, drawn at (cx, cy) with the given height.
void DrawEmblem(Canvas& c, float cx, float cy, float height);

}  // namespace art
