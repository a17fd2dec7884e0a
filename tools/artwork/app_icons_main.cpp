// quentessal-app-icons: paints the application icon at each given size, for the desktop's
// icon theme, as <out>/<size>x<size>/apps/<name>.png. The 128 px one is the picture that
// resources/icon/151.png holds; every size is drawn from the emblem, none is scaled.
//
//   quentessal-app-icons --out <folder> --name <icon name> <size>...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "artwork.h"

int main(int argc, char** argv) {
    std::string outDir, name;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--name") && i + 1 < argc) {
            (arg == "--out" ? outDir : name) = argv[++i];
        } else {
            const int size = std::atoi(arg.c_str());
            if (size < 16 || size > 1024) {
                std::fprintf(stderr, "app-icons: not an icon size: %s\n", arg.c_str());
                return 2;
            }
            sizes.push_back(size);
        }
    }
    if (outDir.empty() || name.empty() || sizes.empty()) {
        std::fprintf(stderr, "usage: %s --out DIR --name NAME SIZE...\n", argv[0]);
        return 2;
    }
    for (const int size : sizes) {
        const std::string folder =
            outDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!art::PaintAppIcon(size).WritePng(folder + "/" + name + ".png", true)) {
            std::fprintf(stderr, "app-icons: cannot write %s/%s.png\n", folder.c_str(),
                         name.c_str());
            return 1;
        }
    }
    return 0;
}
