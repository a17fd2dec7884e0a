// quentessal-artwork: paints every skin picture and the application icon and writes them
// as resources/png/<id>.png, the 2x set (drawn at twice the size, for HiDPI screens) as
// resources/png/2x/<id>.png, and resources/icon/151.png.
//
//   quentessal-artwork --out <resources folder> --cjk-font <file> --latin-font <file>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "artwork.h"
#include "common/picture_ids.h"

int main(int argc, char** argv) {
    std::string outDir, cjkPath, latinPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--out") {
            outDir = argv[i + 1];
        } else if (flag == "--cjk-font") {
            cjkPath = argv[i + 1];
        } else if (flag == "--latin-font") {
            latinPath = argv[i + 1];
        }
    }
    if (outDir.empty() || cjkPath.empty() || latinPath.empty()) {
        std::fprintf(stderr, "usage: %s --out DIR --cjk-font FILE --latin-font FILE\n", argv[0]);
        return 2;
    }
    const art::Font cjk(cjkPath);
    const art::Font latin(latinPath);
    if (!cjk.Ok() || !latin.Ok()) {
        std::fprintf(stderr, "artwork: cannot load the fonts %s and %s\n", cjkPath.c_str(),
                     latinPath.c_str());
        return 1;
    }
    const art::Fonts fonts{cjk, latin};
    // The 1x set, then the same pictures painted at twice the size for HiDPI screens.
    bool ok = true;
    std::size_t count = 0;
    for (const auto& [scale, folder] : {std::pair{1, "/png/"}, std::pair{2, "/png/2x/"}}) {
        art::SetPixelScale(scale);
        art::PictureSet pictures;
        art::PaintLoginScreen(fonts, pictures);
        art::PaintWindowChrome(fonts, pictures);
        art::PaintUpgradeProgress(fonts, pictures);
        std::filesystem::create_directories(outDir + folder);
        for (const auto& [id, picture] : pictures) {
            ok = picture.canvas.WritePng(outDir + folder + std::to_string(id) + ".png",
                                         picture.withAlpha) &&
                 ok;
        }
        count = pictures.size();
    }
    art::SetPixelScale(1);
    ok = art::PaintAppIcon(128).WritePng(
             outDir + "/icon/" + std::to_string(picture::AppIcon) + ".png", true) &&
         ok;
    std::printf("artwork: %zu pictures at 1x and 2x and the icon written to %s\n", count,
                outDir.c_str());
    return ok ? 0 : 1;
}
